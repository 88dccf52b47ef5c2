#include "presentation/report_writers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/case_report.h"
#include "presentation/program_version.h"
#include "results/run_calculation.h"
#include "results/yield_summaries.h"

namespace fission {
namespace {

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};

// One calculation per test process, shared by every test that reads it:
// the single calculation's tables only.
const Case_Outcome& Thermal_U235_Outcome() {
    static const Case_Outcome o = [] {
        Case_Settings calculation_only;
        calculation_only.prompt_neutrons = false;
        return Calculate_Case_Outcome(Thermal_U235, calculation_only);
    }();
    return o;
}

// The outcome with its result changed by `change`.
template <typename Change>
Case_Outcome Changed(Change change) {
    auto result = std::make_shared<Case_Result>(*Thermal_U235_Outcome().result);
    change(*result);
    return {result, ""};
}

// What every written number should read back as, straight from the result.
class Reference {
public:
    explicit Reference(const Calculation_Result& r)
        : r_(r), excitation_(Mean_Excitation(r)), spin_(Rms_Spin(r)), means_(Fragment_Group_Means(r)) {
        by_A_[All_Channels] = Mass_Yields(r);
        by_Z_[All_Channels] = Element_Yields(r);
        for (int k = 0; k < Channels; ++k) {
            by_A_[k] = Mass_Yields(r, k);
            by_Z_[k] = Element_Yields(r, k);
        }
        summary_ = {{"excitation_energy", r.excitation_energy},
                    {"fission_barrier", r.fission_barrier},
                    {"energy_above_barrier", r.energy_above_barrier},
                    {"separation_energy", r.separation_energy},
                    {"mean_A_light", static_cast<float>(means_.light_A)},
                    {"mean_A_heavy", static_cast<float>(means_.heavy_A)},
                    {"mean_Z_light", static_cast<float>(means_.light_Z)},
                    {"mean_Z_heavy", static_cast<float>(means_.heavy_Z)},
                    {"even_odd_effect_Z", static_cast<float>(Even_Odd_Effect(Element_Yields(r)))},
                    {"even_odd_effect_N", static_cast<float>(Even_Odd_Effect(Neutron_Number_Yields(r)))}};
    }

    // The value of a quantity at a channel (All_Channels) and nuclide, mass or charge (-1 where none).
    float Value(const std::string& quantity, int channel, int Z, int N, int A) const {
        if (summary_.count(quantity)) return summary_.at(quantity);
        if (quantity.rfind("channel_", 0) == 0) return Channel_Value(quantity, r_.channels.at(channel));
        if (quantity == "pre_neutron_yield_A") return static_cast<float>(by_A_.at(channel).at(A));
        if (quantity == "pre_neutron_yield_Z") return static_cast<float>(by_Z_.at(channel).at(Z));
        EXPECT_EQ(A, N + Z);
        const std::size_t i = r_.box.Index(N, Z);
        if (quantity == "pre_neutron_yield_NZ")
            return channel == All_Channels ? r_.yield.at(i) : r_.channel_yield.at(channel).at(i);
        if (quantity == "fragment_excitation_energy") return excitation_.at(i);
        if (quantity == "fragment_rms_spin") return spin_.at(i);
        ADD_FAILURE() << "unknown quantity " << quantity;
        return NAN;
    }

    // How many values a full report holds: the rows of every table times its columns.
    std::size_t Count() const {
        std::size_t nuclides = 0;
        for (float y : r_.yield) nuclides += y > 0;
        return summary_.size() + 7 * 6 + Rows(by_A_.at(All_Channels)) * 8 + Rows(by_Z_.at(All_Channels)) * 8 +
               nuclides * 10;
    }

private:
    static float Channel_Value(const std::string& quantity, const Channel_Summary& ch) {
        if (quantity == "channel_barrier") return ch.barrier;
        if (quantity == "channel_energy_above_barrier") return ch.energy_above;
        if (quantity == "channel_yield") return ch.yield;
        if (quantity == "channel_position") return ch.position;
        if (quantity == "channel_mass_width") return ch.mass_width;
        if (quantity == "channel_closed") return ch.closed ? 1.0f : 0.0f;
        ADD_FAILURE() << "unknown channel quantity " << quantity;
        return NAN;
    }
    // From the first value above 0 to the last.
    static std::size_t Rows(const std::vector<double>& values) {
        std::size_t first = values.size(), last = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] > 0) {
                first = std::min(first, i);
                last = i;
            }
        return last - first + 1;
    }

    const Calculation_Result& r_;
    std::vector<float> excitation_, spin_;
    Group_Means means_;
    std::map<int, std::vector<double>> by_A_, by_Z_;
    std::map<std::string, float> summary_;
};

Case_Report Report_Of(const Case_Outcome& o, const Report_Settings& settings = {}, std::size_t number = 1) {
    return Build_Case_Report(number, Thermal_U235, o, settings);
}

std::string Document(Output_Format format, const std::vector<Case_Report>& reports, const Run_Description& run = {}) {
    const std::unique_ptr<Report_Writer> w = Make_Report_Writer(format);
    std::string text = w->Document_Start(run);
    for (std::size_t i = 0; i < reports.size(); ++i) text += w->Case_Section(reports[i], i == 0);
    return text + w->Document_End();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

int Integer_Or_None(const std::string& field) { return field.empty() ? -1 : std::stoi(field); }

float Read_Back(const std::string& written) { return static_cast<float>(std::strtod(written.c_str(), nullptr)); }

const char* const Csv_Header =
    "case,system,projectile,energy_MeV,spin_hbar,compound,quantity,channel,Z,N,A,FPS,nu,value,unit";

TEST(CsvWriter, EveryNumberReadsBackToTheResultExactly) {
    const Case_Outcome& o = Thermal_U235_Outcome();
    ASSERT_TRUE(o.result) << o.error;
    const Reference reference(o.result->calculation);
    std::istringstream csv(Document(Output_Format::csv, {Report_Of(o)}));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "# " + std::string(Program_Name()) + " " + std::string(Program_Version()));
    std::getline(csv, line);
    EXPECT_NE(line.find("Pre-neutron fragment yields"), std::string::npos) << line;
    EXPECT_NE(line.find("sums to 2"), std::string::npos) << line;
    std::getline(csv, line);
    EXPECT_EQ(line, "# Model parameters changed: none");
    std::getline(csv, line);
    EXPECT_EQ(line, Csv_Header);
    std::size_t values = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = Split(line, ',');
        ASSERT_EQ(f.size(), 15u) << line;
        EXPECT_EQ(f[11], "") << line;  // no states: the pre-neutron fragments
        EXPECT_EQ(f[12], "") << line;
        ASSERT_EQ(f[0] + "," + f[1] + "," + f[2] + "," + f[3] + "," + f[4] + "," + f[5],
                  "1,U-235,neutron,2.53e-08,0,U-236");
        const float expected = reference.Value(f[6], Integer_Or_None(f[7]), Integer_Or_None(f[8]),
                                               Integer_Or_None(f[9]), Integer_Or_None(f[10]));
        ASSERT_EQ(Read_Back(f[13]), expected) << line;
        ++values;
    }
    EXPECT_EQ(values, reference.Count());
}

TEST(JsonWriter, EveryNumberReadsBackToTheResultExactly) {
    const Case_Outcome& o = Thermal_U235_Outcome();
    ASSERT_TRUE(o.result) << o.error;
    const Reference reference(o.result->calculation);
    const Run_Description run{{{"P_Curv_1", 1.5f, 1.25f}}, false};
    const nlohmann::json doc = nlohmann::json::parse(Document(Output_Format::json, {Report_Of(o)}, run));
    EXPECT_EQ(doc["program"], Program_Name());
    EXPECT_EQ(doc["version"], Program_Version());
    EXPECT_EQ(doc["yield_unit"], "per fission");
    EXPECT_EQ(doc["parameters_changed"][0]["name"], "P_Curv_1");
    EXPECT_EQ(doc["parameters_changed"][0]["value"].get<double>(), 1.5);
    EXPECT_EQ(doc["parameters_changed"][0]["built_in"].get<double>(), 1.25);
    ASSERT_EQ(doc["cases"].size(), 1u);
    const nlohmann::json& c = doc["cases"][0];
    EXPECT_EQ(c["system"], "U-235");
    EXPECT_EQ(c["projectile"], "neutron");
    EXPECT_EQ(c["compound"], "U-236");
    EXPECT_EQ(static_cast<float>(c["energy_MeV"].get<double>()), static_cast<float>(Thermal_U235.energy_MeV));

    std::size_t values = 0;
    for (const auto& [name, table] : c["tables"].items()) {
        const std::vector<std::string> keys = table["keys"].get<std::vector<std::string>>();
        for (const nlohmann::json& row : table["rows"]) {
            ASSERT_EQ(row.size(), keys.size() + table["columns"].size()) << name;
            std::map<std::string, int> at{{"channel", All_Channels}, {"Z", -1}, {"N", -1}, {"A", -1}};
            for (std::size_t k = 0; k < keys.size(); ++k) at[keys[k]] = row[k].get<int>();
            for (std::size_t col = 0; col < table["columns"].size(); ++col) {
                const nlohmann::json& column = table["columns"][col];
                const int channel = column["channel"].is_null() ? at["channel"] : column["channel"].get<int>();
                const float expected = reference.Value(column["quantity"], channel, at["Z"], at["N"], at["A"]);
                ASSERT_EQ(static_cast<float>(row[keys.size() + col].get<double>()), expected)
                    << name << " " << column.dump() << " " << row.dump();
                ++values;
            }
        }
    }
    EXPECT_EQ(values, reference.Count());
}

TEST(CaseReport, PercentScalesTheYieldsAndNothingElse) {
    const Case_Outcome& o = Thermal_U235_Outcome();
    ASSERT_TRUE(o.result) << o.error;
    Report_Settings percent;
    percent.percent = true;
    const Case_Report report = Report_Of(o, percent);
    const Table* mass = Find_Table(report, "mass_yields");
    ASSERT_NE(mass, nullptr);
    EXPECT_EQ(mass->columns[0].unit, "percent");
    const std::vector<double> A = Mass_Yields(o.result->calculation);
    double total = 0;
    for (const Row& row : mass->rows) {
        EXPECT_EQ(row.values[0], static_cast<float>(100.0 * A[static_cast<std::size_t>(row.keys[0])]));
        total += row.values[0];
    }
    EXPECT_NEAR(total, 200.0, 1e-3);
    const Table* channels = Find_Table(report, "channels");
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->columns[2].unit, "percent");
    EXPECT_EQ(channels->rows[2].values[2], static_cast<float>(100.0 * o.result->calculation.channels[2].yield));
    EXPECT_EQ(channels->rows[2].values[0], o.result->calculation.channels[2].barrier);
    EXPECT_EQ(Find_Table(report, "summary")->rows[0].values[0], o.result->calculation.excitation_energy);
}

TEST(CaseReport, TheSmallestYieldTrimsRowsNotValues) {
    const Case_Outcome& o = Thermal_U235_Outcome();
    ASSERT_TRUE(o.result) << o.error;
    Report_Settings trimmed;
    trimmed.smallest_yield = 1e-7;
    const Case_Report all = Report_Of(o), some = Report_Of(o, trimmed);
    for (const char* name : {"mass_yields", "element_yields", "nuclide_yields"}) {
        const Table& full = *Find_Table(all, name);
        const Table& part = *Find_Table(some, name);
        EXPECT_LT(part.rows.size(), full.rows.size()) << name;
        EXPECT_GE(part.rows.front().values[0], 1e-7f) << name;
        EXPECT_GE(part.rows.back().values[0], 1e-7f) << name;
    }
    for (const Row& row : Find_Table(some, "nuclide_yields")->rows) ASSERT_GE(row.values[0], 1e-7f);
}

// Whichever tables the report keeps: all, others than the one with the
// value, or none (an ENDF-6 run).
TEST(CaseReport, AValueThatIsNotFiniteMakesTheCaseAnError) {
    ASSERT_TRUE(Thermal_U235_Outcome().result) << Thermal_U235_Outcome().error;
    const Case_Outcome broken = Changed([](Case_Result& r) {
        r.calculation.channels[3].mass_width = std::numeric_limits<float>::quiet_NaN();
    });
    Report_Settings others;
    others.tables = {"mass_yields"};
    for (const Report_Settings& settings : {Report_Settings{}, others, Report_Settings_Of(Output_Format::endf6)}) {
        const Case_Report report = Report_Of(broken, settings);
        EXPECT_TRUE(report.tables.empty());
        EXPECT_NE(report.error.find("channel_mass_width in the table channels"), std::string::npos) << report.error;
        EXPECT_EQ(Document(Output_Format::csv, {report}).find("nan"), std::string::npos);
    }
}

TEST(CaseReport, AReportKeepsOnlyTheTablesAskedFor) {
    Report_Settings two;
    two.tables = {"element_yields", "mass_yields"};
    const Case_Report some = Report_Of(Thermal_U235_Outcome(), two);
    ASSERT_EQ(some.tables.size(), 2u);
    EXPECT_EQ(some.tables[0].name, "mass_yields");  // in the report's order
    EXPECT_EQ(some.tables[1].name, "element_yields");
    const Case_Report none = Report_Of(Thermal_U235_Outcome(), Report_Settings_Of(Output_Format::endf6));
    EXPECT_TRUE(none.error.empty()) << none.error;
    EXPECT_TRUE(none.tables.empty());
    EXPECT_EQ(none.description, "U-235 + n 0.0253 eV");
}

TEST(ReportWriters, ACaseWithoutResultIsAnErrorInEveryFormat) {
    const Case_Outcome failed{nullptr, "every fission channel is closed"};
    const Case_Report good = Report_Of(Thermal_U235_Outcome(), {}, 1);
    const Case_Report bad = Report_Of(failed, {}, 2);
    const std::string csv = Document(Output_Format::csv, {good, bad});
    EXPECT_NE(csv.find("\n# case 2 (U-235 + n 0.0253 eV): error: every fission channel is closed\n"),
              std::string::npos);
    EXPECT_EQ(csv.find("\n2,"), std::string::npos);

    const nlohmann::json doc = nlohmann::json::parse(Document(Output_Format::json, {bad, good}));
    ASSERT_EQ(doc["cases"].size(), 2u);
    EXPECT_EQ(doc["cases"][0]["error"], "every fission channel is closed");
    EXPECT_FALSE(doc["cases"][0].contains("tables"));
    EXPECT_TRUE(doc["cases"][1].contains("tables"));

    const std::string text = Document(Output_Format::text, {bad});
    EXPECT_NE(text.find("=== Case 2: U-235 + n 0.0253 eV: error: every fission channel is closed\n"),
              std::string::npos)
        << text;
}

TEST(ReportWriters, EveryTableOfAReportAppearsInEveryFormat) {
    Case_Report report = Report_Of(Thermal_U235_Outcome(), {}, 1);
    report.tables.push_back({"post_neutron_yields",
                             "Post-neutron mass yields (test)",
                             {Key::A},
                             {{"post_neutron_yield_A", All_Channels, "per fission", "Y(A)"}},
                             {{{95}, {0.25f}}}});
    EXPECT_NE(Document(Output_Format::csv, {report})
                  .find("\n1,U-235,neutron,2.53e-08,0,U-236,post_neutron_yield_A,,,,95,,,0.25,per fission\n"),
              std::string::npos);
    const nlohmann::json doc = nlohmann::json::parse(Document(Output_Format::json, {report}));
    EXPECT_EQ(doc["cases"][0]["tables"]["post_neutron_yields"]["rows"][0], nlohmann::json::parse("[95, 0.25]"));
    EXPECT_NE(Document(Output_Format::text, {report}).find("Post-neutron mass yields (test)\n"), std::string::npos);
}

TEST(ReportWriters, TheRunsStatementsComeFirst) {
    Run_Description run;
    run.post_neutron = true;
    run.comparison = "Compared with u235.endf";
    const std::string text = Document(Output_Format::text, {}, run);
    EXPECT_NE(text.find("\nCompared with u235.endf.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pre-neutron yields (fragments at scission) or post-neutron"), std::string::npos) << text;
    EXPECT_EQ(text.find("combined over the chances"), std::string::npos) << text;
    EXPECT_NE(Document(Output_Format::csv, {}, run).find("\n# Compared with u235.endf.\ncase,"), std::string::npos);
    const nlohmann::json doc = nlohmann::json::parse(Document(Output_Format::json, {}, run));
    EXPECT_EQ(doc["comparison"], "Compared with u235.endf");
    EXPECT_FALSE(nlohmann::json::parse(Document(Output_Format::json, {})).contains("comparison"));
}

TEST(TextWriter, TableColumnsAreAligned) {
    const std::string text = Document(Output_Format::text, {Report_Of(Thermal_U235_Outcome())});
    const std::size_t title = text.find("Pre-neutron mass yields Y(A)");
    ASSERT_NE(title, std::string::npos);
    const std::size_t end = text.find("\n\n", title);
    std::vector<std::string> lines = Split(text.substr(title, end - title), '\n');
    ASSERT_GT(lines.size(), 10u);
    lines.erase(lines.begin(), lines.begin() + 2);  // the title and the unit
    EXPECT_NE(lines[0].find("Y(A)"), std::string::npos) << lines[0];
    for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
}

TEST(TextWriter, AClosedChannelReadsClosedAndTheOtherFormatsMarkIt) {
    const Case_Outcome closed = Changed([](Case_Result& r) {
        r.calculation.channels[4].closed = true;
        r.calculation.channels[4].barrier = 10007.5f;
    });
    const Case_Report report = Report_Of(closed);
    const std::string text = Document(Output_Format::text, {report});
    const std::size_t row = text.find("\n        4 ");
    ASSERT_NE(row, std::string::npos) << text;
    EXPECT_NE(text.substr(row, text.find('\n', row + 1) - row).find("closed          closed"), std::string::npos);
    EXPECT_EQ(text.find("10007.5"), std::string::npos);
    const std::string csv = Document(Output_Format::csv, {report});
    EXPECT_NE(csv.find(",channel_closed,4,,,,,,1,\n"), std::string::npos);
    EXPECT_NE(csv.find(",channel_barrier,4,,,,,,10007.5,MeV\n"), std::string::npos);  // the number stays
}

TEST(DumpWriter, TheRawStateFollowsTheCaseHeading) {
    const Case_Outcome with_state = Changed([](Case_Result& r) { r.raw_state = "Z_CN 92\nA_CN 236\n"; });
    const std::string dump = Document(Output_Format::dump, {Report_Of(with_state)});
    EXPECT_EQ(dump, "# case 1 (U-235 + n 0.0253 eV)\nZ_CN 92\nA_CN 236\n");
}

}  // namespace
}  // namespace fission
