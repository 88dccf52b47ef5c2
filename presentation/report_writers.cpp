#include "presentation/report_writers.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "input/case_file.h"
#include "input/energies.h"
#include "input/input_error.h"
#include "numeric/number_text.h"
#include "presentation/comparison_tables.h"
#include "presentation/document_text.h"
#include "presentation/program_version.h"

namespace fission {

namespace {

// The part of a file name that says what the energy means.
std::string Projectile_Tag(Projectile p) {
    switch (p) {
        case Projectile::neutron:
            return "n";
        case Projectile::proton:
            return "p";
        case Projectile::alpha:
            return "alpha";
        case Projectile::photon:
            return "g";
        case Projectile::excitation:
            return "Estar";
        case Projectile::above_barrier:
            return "EaboveBf";
        case Projectile::spontaneous:
            break;
    }
    return "sf";
}

std::string Yield_Unit(bool percent) { return percent ? "percent" : "per fission"; }

// What the yields of a run are, for the JSON document.
std::string Yields_Kind(const Run_Description& run) {
    if (!run.post_neutron) return "pre-neutron fragment yields (before prompt-neutron emission)";
    return std::string(
               "pre-neutron fragment yields (before prompt-neutron emission) and post-neutron independent "
               "yields (after it, before beta decay); each table's title says which") +
           (run.combined ? ", and whether of the single calculation (first chance) or combined over the chances of "
                           "multiple-chance fission"
                         : "; all of the single calculation (first chance)");
}

// ---- Text: aligned tables for reading ----

// The unit all columns share, or "" when they differ.
std::string Shared_Unit(const Table& t) {
    if (t.columns.empty()) return "";
    for (const Column& c : t.columns)
        if (c.unit != t.columns.front().unit) return "";
    return t.columns.front().unit;
}

// A table without keys: one line per quantity, "  label  value unit".
std::string Text_List(const Table& t) {
    std::size_t width = 0;
    for (const Column& c : t.columns) width = std::max(width, c.label.size());
    std::string text;
    for (const Row& row : t.rows)
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const std::string unit = t.columns[c].unit.empty() ? "" : " " + t.columns[c].unit;
            text += "  " + Pad_Right(t.columns[c].label, width) + "  " + Number_Text(row.values[c]) + unit + "\n";
        }
    return text;
}

// A table with keys: a heading line, then one right-aligned line per row.
// The column of the table named `quantity`, or none.
std::optional<std::size_t> Column_Named(const Table& t, std::string_view quantity) {
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].quantity == quantity) return c;
    return std::nullopt;
}

std::string Text_Grid(const Table& t) {
    const std::string shared_unit = Shared_Unit(t);
    // A closed channel's barrier and the energy above it read "closed"; the
    // marking column itself is not shown.
    const std::optional<std::size_t> closed = Column_Named(t, Channel_Closed);
    const auto shows_closed = [&](std::size_t c) {
        return t.columns[c].quantity == "channel_barrier" || t.columns[c].quantity == "channel_energy_above_barrier";
    };
    std::vector<std::vector<std::string>> cells(1);
    for (Key k : t.keys) cells[0].emplace_back(Key_Name(k));
    // A per-channel column has the unit of the total before it.
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Column& column = t.columns[c];
        if (c == closed) continue;
        cells[0].push_back(column.unit.empty() || !shared_unit.empty() || column.channel != All_Channels
                               ? column.label
                               : column.label + " [" + column.unit + "]");
    }
    for (const Row& row : t.rows) {
        std::vector<std::string> line;
        for (int32_t key : row.keys) line.push_back(std::to_string(key));
        const bool is_closed = closed && row.values[*closed] != 0;
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            if (c == closed) continue;
            line.push_back(is_closed && shows_closed(c) ? "closed" : Number_Text(row.values[c]));
        }
        cells.push_back(std::move(line));
    }
    std::vector<std::size_t> width(cells[0].size(), 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i) width[i] = std::max(width[i], line[i].size());
    std::string text = shared_unit.empty() ? "" : "  [" + shared_unit + "]\n";
    for (const auto& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i) text += "  " + Pad_Left(line[i], width[i]);
        text += "\n";
    }
    return text;
}

class Text_Writer : public Report_Writer {
public:
    std::string Document_Start(const Run_Description& run) const override {
        return Program_Line() + "\n" + Yield_Statement(run) + "\nModel parameters changed: " + Parameter_List(run) +
               "\n" + (run.comparison.empty() ? "" : run.comparison + ".\n");
    }
    std::string Case_Section(const Case_Report& report, bool) const override {
        std::string text = "\n=== Case " + std::to_string(report.number) + ": " + report.description;
        if (!report.error.empty()) return text + ": error: " + report.error + "\n";
        text += " (compound nucleus " + report.compound + ", spin " + Number_Text(report.input.spin) + " hbar" +
                (report.first_chance_only.empty() ? "" : "; first chance only: " + report.first_chance_only) + ")\n";
        for (const std::string& w : report.warnings) text += "Warning: " + w + "\n";
        for (const Table& t : report.tables)
            text += "\n" + t.title + "\n" + (t.keys.empty() ? Text_List(t) : Text_Grid(t));
        return text;
    }
    std::string Document_End() const override { return ""; }
    std::string_view Extension() const override { return "txt"; }
};

// ---- CSV: one row per case and quantity ----

class Csv_Writer : public Report_Writer {
public:
    std::string Document_Start(const Run_Description& run) const override {
        return "# " + Program_Line() + "\n# " + Yield_Statement(run) +
               "\n# Model parameters changed: " + Parameter_List(run) + "\n" +
               (run.comparison.empty() ? "" : "# " + run.comparison + ".\n") +
               "case,system,projectile,energy_MeV,spin_hbar,compound,quantity,channel,Z,N,A,FPS,nu,value,unit\n";
    }
    std::string Case_Section(const Case_Report& report, bool) const override {
        if (!report.error.empty()) return "# " + Case_Heading(report) + ": error: " + report.error + "\n";
        const std::string prefix = std::to_string(report.number) + "," + report.system + "," +
                                   std::string(Projectile_Name(report.input.projectile)) + "," +
                                   Number_Text(report.input.energy_MeV) + "," + Number_Text(report.input.spin) + "," +
                                   report.compound + ",";
        // One allocation for the whole section: rows are the prefix and some 50 characters.
        std::size_t values = 0;
        for (const Table& t : report.tables) values += t.rows.size() * t.columns.size();
        std::string text;
        text.reserve(values * (prefix.size() + 56));
        if (!report.first_chance_only.empty())
            text += "# " + Case_Heading(report) + ": first chance only: " + report.first_chance_only + "\n";
        for (const std::string& w : report.warnings) text += "# " + Case_Heading(report) + ": warning: " + w + "\n";
        for (const Table& t : report.tables) Append_Table(t, prefix, text);
        return text;
    }
    std::string Document_End() const override { return ""; }
    std::string_view Extension() const override { return "csv"; }

private:
    static void Append_Table(const Table& t, const std::string& prefix, std::string& text) {
        for (const Row& row : t.rows) {
            // channel, Z, N, A, FPS, nu: from the row's keys, the channel also from a per-channel column.
            std::string coordinate[Key_Count];
            for (std::size_t k = 0; k < t.keys.size(); ++k)
                coordinate[static_cast<std::size_t>(t.keys[k])] = std::to_string(row.keys[k]);
            std::string keys = ",";
            for (std::size_t k = 1; k < Key_Count; ++k) keys += coordinate[k] + ",";
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                const Column& column = t.columns[c];
                text += prefix;
                text += column.quantity;
                text += ',';
                text += column.channel == All_Channels ? coordinate[0] : std::to_string(column.channel);
                text += keys;
                Append_Number(text, row.values[c]);
                text += ',';
                text += column.unit;
                text += '\n';
            }
        }
    }
};

// ---- JSON: one document a run ----

std::string Json_Table(const Table& t) {
    std::string text = "{\"title\": " + Json_String(t.title) + ", \"keys\": [";
    for (std::size_t k = 0; k < t.keys.size(); ++k)
        text += (k ? ", " : "") + Json_String(std::string(Key_Name(t.keys[k])));
    text += "],\n      \"columns\": [";
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Column& column = t.columns[c];
        text += std::string(c ? ",\n        " : "") + "{\"quantity\": " + Json_String(column.quantity) +
                ", \"channel\": " + (column.channel == All_Channels ? "null" : std::to_string(column.channel)) +
                ", \"unit\": " + Json_String(column.unit) + ", \"label\": " + Json_String(column.label) + "}";
    }
    text += "],\n      \"rows\": [";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        text += r ? ",\n        [" : "\n        [";
        std::string cells;
        for (int32_t key : t.rows[r].keys) cells += (cells.empty() ? "" : ", ") + std::to_string(key);
        for (float value : t.rows[r].values) cells += (cells.empty() ? "" : ", ") + Number_Text(value);
        text += cells + "]";
    }
    return text + "]}";
}

class Json_Writer : public Report_Writer {
public:
    std::string Document_Start(const Run_Description& run) const override {
        std::string text = "{\"program\": " + Json_String(std::string(Program_Name())) +
                           ",\n\"version\": " + Json_String(std::string(Program_Version())) +
                           ",\n\"yields\": " + Json_String(Yields_Kind(run)) +
                           ",\n\"normalisation\": " + Json_String(Normalisation_Statement(run.percent)) +
                           ",\n\"yield_unit\": " + Json_String(Yield_Unit(run.percent)) +
                           ",\n\"parameters_changed\": " + Json_Parameters(run);
        if (!run.comparison.empty()) text += ",\n\"comparison\": " + Json_String(run.comparison);
        return text + ",\n\"cases\": [\n";
    }
    std::string Case_Section(const Case_Report& report, bool first) const override {
        std::string text = std::string(first ? "" : ",\n") + "  {\"case\": " + std::to_string(report.number) +
                           ", \"system\": " + Json_String(report.system) +
                           ", \"projectile\": " + Json_String(std::string(Projectile_Name(report.input.projectile))) +
                           ", \"energy_MeV\": " + Number_Text(report.input.energy_MeV) +
                           ", \"spin_hbar\": " + Number_Text(report.input.spin) +
                           ", \"compound\": " + Json_String(report.compound) +
                           ", \"description\": " + Json_String(report.description);
        if (!report.error.empty()) return text + ",\n   \"error\": " + Json_String(report.error) + "}";
        if (!report.first_chance_only.empty())
            text += ",\n   \"first_chance_only\": " + Json_String(report.first_chance_only);
        text += ",\n   \"warnings\": [";
        for (std::size_t i = 0; i < report.warnings.size(); ++i)
            text += (i ? ", " : "") + Json_String(report.warnings[i]);
        text += "],\n   \"tables\": {";
        for (std::size_t i = 0; i < report.tables.size(); ++i)
            text += std::string(i ? ",\n    " : "\n    ") + Json_String(report.tables[i].name) + ": " +
                    Json_Table(report.tables[i]);
        return text + "}}";
    }
    std::string Document_End() const override { return "\n]}\n"; }
    std::string_view Extension() const override { return "json"; }
};

// ---- The raw state, as the dump tool writes it ----

class Dump_Writer : public Report_Writer {
public:
    std::string Document_Start(const Run_Description&) const override { return ""; }
    std::string Case_Section(const Case_Report& report, bool) const override {
        if (!report.error.empty()) return "# " + Case_Heading(report) + ": error: " + report.error + "\n";
        std::string text = "# " + Case_Heading(report) + "\n";
        for (const std::string& w : report.warnings) text += "# warning: " + w + "\n";
        text += report.raw_state;
        if (!text.empty() && text.back() != '\n') text += '\n';
        return text;
    }
    std::string Document_End() const override { return ""; }
    std::string_view Extension() const override { return "dump"; }
};

}  // namespace

std::string Normalisation_Statement(bool percent) {
    return std::string(percent ? "in percent (per 100 fissions)" : "per fission") +
           ", both fragments counted: every yield distribution sums to " + (percent ? "200" : "2") +
           "; channel yields are shares of fission summing to " + (percent ? "100" : "1");
}

std::string Yield_Statement(bool percent) {
    return "Pre-neutron fragment yields (before prompt-neutron emission), " + Normalisation_Statement(percent) + ".";
}

std::string Yield_Statement(const Run_Description& run) {
    if (!run.post_neutron) return Yield_Statement(run.percent);
    return "Fragment yields " + Normalisation_Statement(run.percent) +
           ". Each table's title says what it holds: pre-neutron yields (fragments at scission) or post-neutron "
           "yields (after prompt-neutron emission, before beta decay: independent yields as evaluated files give "
           "them); of the single calculation (first chance: the compound nucleus fissions at its full excitation)" +
           (run.combined ? " or combined over the chances of multiple-chance fission (neutron-induced cases)" : "") +
           ".";
}

std::unique_ptr<Report_Writer> Make_Report_Writer(Output_Format format) {
    switch (format) {
        case Output_Format::text:
            return std::make_unique<Text_Writer>();
        case Output_Format::csv:
            return std::make_unique<Csv_Writer>();
        case Output_Format::json:
            return std::make_unique<Json_Writer>();
        case Output_Format::dump:
            return std::make_unique<Dump_Writer>();
        case Output_Format::endf6:
            break;
    }
    throw std::invalid_argument("ENDF-6 files are not written by a report writer");
}

std::string Case_File_Name(const Case& c, std::string_view extension) {
    // The energy as it reads naturally, without its blank: "0.0253eV", "14MeV".
    std::string energy = c.projectile == Projectile::spontaneous ? "" : "_" + Energy_Text(c.energy_MeV);
    energy.erase(std::remove(energy.begin(), energy.end(), ' '), energy.end());
    return Nuclide_Name(c.nucleus) + "_" + Projectile_Tag(c.projectile) + energy + "_J" + Number_Text(c.spin) + "." +
           std::string(extension);
}

Report_Settings Report_Settings_Of(Output_Format format, bool percent, bool nuclides_in_text) {
    Report_Settings settings;
    settings.percent = percent;
    settings.nuclides = nuclides_in_text || format != Output_Format::text;
    if (format == Output_Format::text) settings.smallest_yield = Smallest_Text_Yield;
    settings.keep_tables = format != Output_Format::endf6;
    return settings;
}

Run_Description Describe_Run(const std::vector<Case>& cases, const Case_Settings& settings,
                             const Report_Settings& report, std::vector<Parameter_Change> changes,
                             const Reference_Yields* comparison) {
    Run_Description run;
    run.parameters = std::move(changes);
    run.percent = report.percent;
    run.post_neutron = settings.prompt_neutrons;
    run.combined = std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return Has_Chances(c, settings); });
    if (comparison) run.comparison = Comparison_Statement(*comparison, cases);
    return run;
}

}  // namespace fission
