#include "presentation/case_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "input/nuclides.h"
#include "presentation/comparison_tables.h"
#include "presentation/isomer_tables.h"
#include "presentation/neutron_tables.h"
#include "presentation/report_tables.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

using Per_Channel = std::array<std::vector<double>, Channels>;

std::string Single() { return std::string(Single_Calculation); }

Table Summary_Table(const Calculation_Result& r) {
    Value_List list{{"summary", "Compound nucleus and mean pre-neutron fragment properties, " + Single(), {}, {}, {}}};
    list.Add("excitation_energy", "MeV", "excitation energy E*", r.excitation_energy);
    list.Add("fission_barrier", "MeV", "fission barrier Bf", r.fission_barrier);
    list.Add("energy_above_barrier", "MeV", "E* - Bf", r.energy_above_barrier);
    if (Strikes_Target(r.input.projectile))
        list.Add("separation_energy", "MeV", "projectile separation energy", r.separation_energy);
    const Group_Means means = Fragment_Group_Means(r);
    list.Add("mean_A_light", "u", "mean A, light fragments", means.light_A);
    list.Add("mean_A_heavy", "u", "mean A, heavy fragments", means.heavy_A);
    list.Add("mean_Z_light", "", "mean Z, light fragments", means.light_Z);
    list.Add("mean_Z_heavy", "", "mean Z, heavy fragments", means.heavy_Z);
    list.Add("even_odd_effect_Z", "", "even-odd effect of Y(Z)", Even_Odd_Effect(Element_Yields(r)));
    list.Add("even_odd_effect_N", "", "even-odd effect of Y(N)", Even_Odd_Effect(Neutron_Number_Yields(r)));
    return std::move(list.table);
}

Table Channel_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Table t{"channels",
            "Fission channels of the " + Single() +
                ": barrier above the ground state, excitation energy above it, share of fission, "
                "position (mass number of the shell fragment; of the light fragment in channel 4), mass width; "
                "closed 1 where the model closes the channel (its barrier then 9999 MeV above)",
            {Key::channel},
            {{"channel_barrier", All_Channels, "MeV", "barrier"},
             {"channel_energy_above_barrier", All_Channels, "MeV", "E* above"},
             {"channel_yield", All_Channels, scale.Share_Unit(), "yield"},
             {"channel_position", All_Channels, "u", "position"},
             {"channel_mass_width", All_Channels, "u", "mass width"},
             {std::string(Channel_Closed), All_Channels, "", "closed"}},
            {}};
    for (int k = 0; k < Channels; ++k) {
        const Channel_Summary& ch = r.channels[static_cast<std::size_t>(k)];
        t.rows.push_back({{k},
                          {ch.barrier, ch.energy_above, scale(ch.yield), ch.position, ch.mass_width,
                           ch.closed ? 1.0f : 0.0f}});
    }
    return t;
}

// A yield distribution over one key, summed and per channel, over the
// range of keys where the sum is shown.
Table Distribution_Table(std::string name, std::string title, Key key, const std::string& quantity,
                         const std::string& label, const std::vector<double>& total, const Per_Channel& channels,
                         const Yield_Scale& scale) {
    const std::vector<Column> columns = Total_And_Channels(quantity, label, scale.Unit());
    std::vector<Series> series{{columns[0], total}};
    for (int k = 0; k < Channels; ++k)
        series.push_back({columns[static_cast<std::size_t>(k) + 1], channels[static_cast<std::size_t>(k)]});
    return Series_Table(std::move(name), std::move(title), key, series, total, scale);
}

Table Mass_Yield_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Per_Channel channels;
    for (int k = 0; k < Channels; ++k) channels[static_cast<std::size_t>(k)] = Mass_Yields(r, k);
    return Distribution_Table(
        "mass_yields", "Pre-neutron mass yields Y(A), " + Single() + ", " + scale.Normalisation() + ", and per channel",
        Key::A, "pre_neutron_yield_A", "Y(A)", Mass_Yields(r), channels, scale);
}

Table Element_Yield_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    Per_Channel channels;
    for (int k = 0; k < Channels; ++k) channels[static_cast<std::size_t>(k)] = Element_Yields(r, k);
    return Distribution_Table(
        "element_yields",
        "Pre-neutron element yields Y(Z), " + Single() + ", " + scale.Normalisation() + ", and per channel", Key::Z,
        "pre_neutron_yield_Z", "Y(Z)", Element_Yields(r), channels, scale);
}

// Every nuclide whose yield is shown, in the order of Z, then N.
Table Nuclide_Yield_Table(const Calculation_Result& r, const Yield_Scale& scale) {
    const Nuclide_Box& box = r.box;
    const auto per_nuclide = [&box](const std::vector<float>& values) {
        return [&box, &values](int32_t N, int32_t Z) { return static_cast<double>(values[box.Index(N, Z)]); };
    };
    const std::vector<Column> yields = Total_And_Channels("pre_neutron_yield_NZ", "Y(N,Z)", scale.Unit());
    std::vector<Nuclide_Column> columns{{yields[0], per_nuclide(r.yield)}};
    for (int k = 0; k < Channels; ++k)
        columns.push_back(
            {yields[static_cast<std::size_t>(k) + 1], per_nuclide(r.channel_yield[static_cast<std::size_t>(k)])});
    const std::vector<float> excitation = Mean_Excitation(r);
    const std::vector<float> spin = Rms_Spin(r);
    columns.push_back({{"fragment_excitation_energy", All_Channels, "MeV", "E*"}, per_nuclide(excitation), false});
    columns.push_back({{"fragment_rms_spin", All_Channels, "hbar", "J rms"}, per_nuclide(spin), false});
    return Nuclide_Series_Table("nuclide_yields",
                                "Pre-neutron independent yields Y(N,Z), " + Single() + ", " + scale.Normalisation() +
                                    ", and per channel; excitation energy at scission and rms spin, yield-weighted "
                                    "over the channels",
                                columns, box, per_nuclide(r.yield), scale);
}

// The light charged particles of ternary fission that stand for the case,
// one row each, apart from every binary table.
Table Ternary_Table(const Case_Result& result, const Yield_Scale& scale) {
    const Case_Neutrons* neutrons = result.neutrons ? &*result.neutrons : nullptr;
    const bool combined = neutrons && neutrons->chances;
    Table t{"ternary_particles",
            "Light charged particles of ternary fission (long-range alphas and others), " +
                (combined ? Combined_Kind() : Single()) + ", " + scale.Unit() +
                ", each with its mean kinetic energy (taken from the fragments' TKE): a third body beside the two "
                "fragments, in no binary yield and no sum of 2",
            {Key::Z, Key::N, Key::A},
            {{"ternary_yield", All_Channels, scale.Unit(), "Y"},
             {"ternary_mean_kinetic_energy", All_Channels, "MeV", "mean E"}},
            {}};
    for (const Ternary_Particle& p : Ternary_Particles_Of(result.calculation, neutrons))
        if (scale.Shown(p.yield))
            t.rows.push_back({{p.Z, p.A - p.Z, p.A}, {scale(p.yield), static_cast<float>(p.mean_kinetic_energy)}});
    return t;
}

// Why the case's post-neutron yields are those of the first chance only,
// or "" where it has chances or no prompt neutrons (its tables are then the
// single calculation's alone, as their titles say).
std::string First_Chance_Only(const Case& c, const Case_Result& result) {
    if (!result.neutrons) return "";
    Case_Settings had;
    had.multi_chance = result.neutrons->chances.has_value();
    return First_Chance_Only_Reason(c, had);
}

// The tables of a report as they are made, group by group: each checked for
// a value that is not finite, then kept only where the settings ask for it,
// so that the report never holds tables it will not write.
class Table_Keeper {
public:
    Table_Keeper(const Report_Settings& settings, Case_Report& report) : settings_(settings), report_(report) {}

    // Checks the tables added since the last call and drops those not asked for.
    void Settle() {
        std::vector<Table>& tables = report_.tables;
        for (auto t = tables.begin() + static_cast<std::ptrdiff_t>(settled_); t != tables.end() && not_finite_.empty(); ++t)
            not_finite_ = First_Value_Not_Finite(*t);
        const auto not_asked = [&](const Table& t) { return !Asked_For(t); };
        tables.erase(std::remove_if(tables.begin() + static_cast<std::ptrdiff_t>(settled_), tables.end(), not_asked),
                     tables.end());
        settled_ = tables.size();
    }

    // The first value that was not finite, as "quantity in table", or "".
    const std::string& Not_Finite() const { return not_finite_; }

private:
    static std::string First_Value_Not_Finite(const Table& t) {
        for (const Row& row : t.rows)
            for (std::size_t c = 0; c < row.values.size(); ++c)
                if (!std::isfinite(row.values[c])) return t.columns[c].quantity + " in the table " + t.name;
        return "";
    }
    bool Asked_For(const Table& t) const {
        const std::vector<std::string>& names = settings_.tables;
        return settings_.keep_tables && (names.empty() || std::find(names.begin(), names.end(), t.name) != names.end());
    }

    const Report_Settings& settings_;
    Case_Report& report_;
    std::size_t settled_ = 0;
    std::string not_finite_;
};

// The tables of the case's prompt neutrons and chances, of its comparison
// with the reference at the case's energy, and of its isomers.
void Add_Beyond_The_Calculation(const Case_Result& result, const Report_Settings& settings,
                                const Reference_Yields* reference, Case_Report& report, Table_Keeper& keeper) {
    if (!result.neutrons) return;
    const Calculation_Result& r = result.calculation;
    const Case_Neutrons& neutrons = *result.neutrons;
    Add_Neutron_Tables(r, neutrons, settings, report);
    keeper.Settle();
    report.tables.push_back(Ternary_Table(result, Yield_Scale(settings)));
    keeper.Settle();
    const std::string kind = neutrons.chances ? Combined_Kind() : std::string(Single_Calculation);
    const std::optional<std::size_t> energy = reference ? Matching_Energy(*reference, r.input) : std::nullopt;
    if (energy)
        Add_Comparison_Tables(*reference, *energy, neutrons.Post_Neutron_Yields(), Ternary_Particles_Of(r, &neutrons),
                              r.compound, kind, settings, report);
    keeper.Settle();
    if (result.isomers)
        Add_Isomer_Tables(*result.decay->decay_data, *result.isomers, kind,
                          energy ? &reference->material.independent[*energy] : nullptr, settings, report);
    keeper.Settle();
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
            return "A";
        case Key::FPS:
            return "FPS";
        case Key::nu:
            break;
    }
    return "nu";
}

Case_Report Build_Case_Report(std::size_t number, const Case& c, const Case_Outcome& outcome,
                              const Report_Settings& settings, const Reference_Yields* reference) {
    Case_Report report;
    report.number = number;
    report.input = c;
    report.system = Nuclide_Name(c.nucleus);
    report.compound = Nuclide_Name(Compound_Nucleus(c));
    report.description = Case_Description(c);
    if (!outcome.result) {
        report.error = outcome.error;
        return report;
    }
    report.raw_state = outcome.result->raw_state;
    report.warnings = outcome.result->warnings;
    report.first_chance_only = First_Chance_Only(c, *outcome.result);
    const Calculation_Result& r = outcome.result->calculation;
    const Yield_Scale scale(settings);
    Table_Keeper keeper(settings, report);
    report.tables.push_back(Summary_Table(r));
    report.tables.push_back(Channel_Table(r, scale));
    report.tables.push_back(Mass_Yield_Table(r, scale));
    report.tables.push_back(Element_Yield_Table(r, scale));
    keeper.Settle();
    if (settings.nuclides) report.tables.push_back(Nuclide_Yield_Table(r, scale));
    keeper.Settle();
    try {
        Add_Beyond_The_Calculation(*outcome.result, settings, reference, report, keeper);
    } catch (const std::exception& e) {
        report.tables.clear();
        report.raw_state.clear();
        report.error = e.what();
        return report;
    }
    if (!keeper.Not_Finite().empty()) {
        report.tables.clear();
        report.raw_state.clear();
        report.error = "the calculation gave a value that is not finite: " + keeper.Not_Finite();
    }
    return report;
}

const Table* Find_Table(const Case_Report& report, std::string_view name) {
    for (const Table& t : report.tables)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace fission
