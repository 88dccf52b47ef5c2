#include "explorer/case_report.h"

#include <array>
#include <cmath>

#include "input/nuclides.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

using Per_Channel = std::array<std::vector<double>, Channels>;

// The unit of yields and the way they are scaled.
struct Yield_Scale {
    explicit Yield_Scale(const Report_Settings& s) : percent(s.percent), smallest(s.smallest_yield) {}
    bool Shown(double yield) const { return yield > 0 && yield >= smallest; }
    float operator()(double yield) const { return static_cast<float>(percent ? 100.0 * yield : yield); }
    std::string Unit() const { return percent ? "percent" : "per fission"; }
    std::string Share_Unit() const { return percent ? "percent" : "fraction"; }
    std::string Normalisation() const {
        return percent ? "in percent, both fragments counted (sum 200)" : "per fission, both fragments counted (sum 2)";
    }
    bool percent;
    double smallest;
};

bool Brings_Projectile(Projectile p) {
    return p == Projectile::neutron || p == Projectile::proton || p == Projectile::alpha;
}

std::string Channel_Label(int k) { return "ch " + std::to_string(k); }

// The total column of a quantity followed by one column per channel.
std::vector<Column> Total_And_Channels(const std::string& quantity, const std::string& label, const std::string& unit) {
    std::vector<Column> columns{{quantity, All_Channels, unit, label}};
    for (int k = 0; k < Channels; ++k) columns.push_back({quantity, k, unit, Channel_Label(k)});
    return columns;
}

Table Summary_Table(const Calculation_Result& r) {
    Table t{"summary", "Compound nucleus and mean fragment properties", {}, {}, {}};
    Row row;
    auto add = [&](const char* quantity, const char* unit, const char* label, double value) {
        t.columns.push_back({quantity, All_Channels, unit, label});
        row.values.push_back(static_cast<float>(value));
    };
    add("excitation_energy", "MeV", "excitation energy E*", r.excitation_energy);
    add("fission_barrier", "MeV", "fission barrier Bf", r.fission_barrier);
    add("energy_above_barrier", "MeV", "E* - Bf", r.energy_above_barrier);
    if (Brings_Projectile(r.input.projectile))
        add("separation_energy", "MeV", "projectile separation energy", r.separation_energy);
    const Group_Means means = Fragment_Group_Means(r);
    add("mean_A_light", "u", "mean A, light fragments", means.light_A);
    add("mean_A_heavy", "u", "mean A, heavy fragments", means.heavy_A);
    add("mean_Z_light", "", "mean Z, light fragments", means.light_Z);
    add("mean_Z_heavy", "", "mean Z, heavy fragments", means.heavy_Z);
    add("even_odd_effect_Z", "", "even-odd effect of Y(Z)", Even_Odd_Effect(Element_Yields(r)));
    add("even_odd_effect_N", "", "even-odd effect of Y(N)", Even_Odd_Effect(Neutron_Number_Yields(r)));
    t.rows.push_back(std::move(row));
    return t;
}

Table Channel_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Table t{"channels",
            "Fission channels: barrier above the ground state, excitation energy above it, share of fission, "
            "position (mass number of the shell fragment; of the light fragment in channel 4), mass width",
            {Key::channel},
            {{"channel_barrier", All_Channels, "MeV", "barrier"},
             {"channel_energy_above_barrier", All_Channels, "MeV", "E* above"},
             {"channel_yield", All_Channels, scale.Share_Unit(), "yield"},
             {"channel_position", All_Channels, "u", "position"},
             {"channel_mass_width", All_Channels, "u", "mass width"}},
            {}};
    for (int k = 0; k < Channels; ++k) {
        const Channel_Summary& ch = r.channels[static_cast<std::size_t>(k)];
        t.rows.push_back({{k}, {ch.barrier, ch.energy_above, scale(ch.yield), ch.position, ch.mass_width}});
    }
    return t;
}

// A yield distribution over one key, summed and per channel, over the
// range of keys where the sum is shown.
Table Distribution_Table(std::string name, std::string title, Key key, const std::string& quantity,
                         const std::string& label, const std::vector<double>& total, const Per_Channel& channels,
                         const Yield_Scale& scale) {
    Table t{std::move(name), std::move(title), {key}, Total_And_Channels(quantity, label, scale.Unit()), {}};
    std::size_t first = total.size(), last = 0;
    for (std::size_t i = 0; i < total.size(); ++i)
        if (scale.Shown(total[i])) {
            if (first == total.size()) first = i;
            last = i;
        }
    for (std::size_t i = first; i <= last && first < total.size(); ++i) {
        Row row{{static_cast<int32_t>(i)}, {scale(total[i])}};
        for (const std::vector<double>& part : channels) row.values.push_back(scale(part[i]));
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table Mass_Yield_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Per_Channel channels;
    for (int k = 0; k < Channels; ++k) channels[static_cast<std::size_t>(k)] = Mass_Yields(r, k);
    return Distribution_Table("mass_yields",
                              "Pre-neutron mass yields Y(A), " + scale.Normalisation() + ", and per channel", Key::A,
                              "pre_neutron_yield_A", "Y(A)", Mass_Yields(r), channels, scale);
}

Table Element_Yield_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Per_Channel channels;
    for (int k = 0; k < Channels; ++k) channels[static_cast<std::size_t>(k)] = Element_Yields(r, k);
    return Distribution_Table("element_yields",
                              "Pre-neutron element yields Y(Z), " + scale.Normalisation() + ", and per channel", Key::Z,
                              "pre_neutron_yield_Z", "Y(Z)", Element_Yields(r), channels, scale);
}

// Every nuclide whose yield is shown, in the order of Z, then N.
Table Nuclide_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Table t{"nuclide_yields",
            "Pre-neutron independent yields Y(N,Z), " + scale.Normalisation() +
                ", and per channel; excitation energy at scission and rms spin, yield-weighted over the channels",
            {Key::Z, Key::N, Key::A},
            Total_And_Channels("pre_neutron_yield_NZ", "Y(N,Z)", scale.Unit()),
            {}};
    t.columns.push_back({"fragment_excitation_energy", All_Channels, "MeV", "E*"});
    t.columns.push_back({"fragment_rms_spin", All_Channels, "hbar", "J rms"});
    const std::vector<float> excitation = Mean_Excitation(r);
    const std::vector<float> spin = Rms_Spin(r);
    for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z)
        for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N) {
            const std::size_t i = r.box.Index(N, Z);
            if (!scale.Shown(r.yield[i])) continue;
            Row row{{Z, N, N + Z}, {scale(r.yield[i])}};
            for (const std::vector<float>& part : r.channel_yield) row.values.push_back(scale(part[i]));
            row.values.push_back(excitation[i]);
            row.values.push_back(spin[i]);
            t.rows.push_back(std::move(row));
        }
    return t;
}

// The first value that is not finite, as "quantity in table", or "".
std::string First_Value_Not_Finite(const Case_Report& report) {
    for (const Table& t : report.tables)
        for (const Row& row : t.rows)
            for (std::size_t c = 0; c < row.values.size(); ++c)
                if (!std::isfinite(row.values[c])) return t.columns[c].quantity + " in the table " + t.name;
    return "";
}

}  // namespace

std::string_view Key_Name(Key key) {
    switch (key) {
        case Key::channel:
            return "channel";
        case Key::Z:
            return "Z";
        case Key::N:
            return "N";
        case Key::A:
            break;
    }
    return "A";
}

Case_Report Build_Case_Report(std::size_t number, const Case& c, const Outcome& outcome,
                              const Report_Settings& settings, const std::vector<Report_Extension>& extensions) {
    Case_Report report;
    report.number = number;
    report.input = c;
    report.system = Nuclide_Name(c.nucleus);
    report.compound = Nuclide_Name(Compound_Nucleus(c));
    report.description = Case_Description(c);
    report.raw_state = outcome.raw_state;
    if (!outcome.result) {
        report.error = outcome.error;
        return report;
    }
    const Calculation_Result& r = *outcome.result;
    const Yield_Scale scale(settings);
    report.tables.push_back(Summary_Table(r));
    report.tables.push_back(Channel_Table(r, scale));
    report.tables.push_back(Mass_Yield_Table(r, scale));
    report.tables.push_back(Element_Yield_Table(r, scale));
    if (settings.nuclides) report.tables.push_back(Nuclide_Table(r, scale));
    for (const Report_Extension& extend : extensions) extend(r, settings, report);

    const std::string not_finite = First_Value_Not_Finite(report);
    if (!not_finite.empty()) {
        report.tables.clear();
        report.raw_state.clear();
        report.error = "the calculation gave a value that is not finite: " + not_finite;
    }
    return report;
}

const Table* Find_Table(const Case_Report& report, std::string_view name) {
    for (const Table& t : report.tables)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace fission
