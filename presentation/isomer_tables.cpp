#include "presentation/isomer_tables.h"

#include <cstdio>
#include <map>
#include <utility>

#include "decay/isomers.h"
#include "presentation/report_tables.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

double Isomer_Excitation_keV(const Decay_Table& decay_data, Isomer_Pair pair) {
    const Decay_Nuclide* nuclide = decay_data.Find_Nuclide(pair.Z, pair.A);
    const std::optional<int32_t> state = nuclide ? nuclide->State_Of_Fps(1) : std::nullopt;
    return state ? nuclide->Find(*state)->excitation_keV : 0.0;
}

Table Isomeric_Yield_Table_Of(const Isomer_Result& isomers, const std::string& kind, const Yield_Scale& scale) {
    Table t{std::string(Isomeric_Yield_Table),
            "Post-neutron independent yields by state (FPS 0 ground state, 1 and 2 long-lived isomers), " + kind +
                ", shared by the products' spin distributions, with each state's excitation energy; the states a "
                "nuclide has with a yield",
            {Key::Z, Key::N, Key::A, Key::FPS},
            {{"independent_yield", All_Channels, scale.Unit(), "Y"}, {"excitation_keV", All_Channels, "keV", "E*"}},
            {}};
    for (const Product_States& p : isomers.products)
        for (int32_t fps = 0; fps < p.states; ++fps) {
            const auto state = static_cast<std::size_t>(fps);
            if (!scale.Shown_As_Written(p.yield[state])) continue;
            t.rows.push_back({{p.Z, p.A - p.Z, p.A, fps},
                              {scale(p.yield[state]), static_cast<float>(p.excitation_keV[state])}});
        }
    return t;
}

Table Product_Spin_Table(const Isomer_Result& isomers, const std::string& kind, const Yield_Scale& scale) {
    Table t{std::string(Product_Spin_Table_Name),
            "The spin distributions that share the post-neutron independent yields " + kind +
                " over the states: J_rms and sigma of each product; flags: 1 a state of unknown spin, 2 a spin from "
                "systematics or uncertain, 4 a further isomer kept by FPS 0, 8 not in the decay data",
            {Key::Z, Key::N, Key::A},
            {{"rms_spin", All_Channels, "hbar", "J rms"},
             {"spin_width", All_Channels, "hbar", "sigma"},
             {"isomer_flags", All_Channels, "", "flags"}},
            {}};
    for (const Product_States& p : isomers.products) {
        double total = 0;
        for (double y : p.yield) total += y;
        if (!scale.Shown(total)) continue;
        t.rows.push_back({{p.Z, p.A - p.Z, p.A},
                          {static_cast<float>(p.rms_spin), static_cast<float>(p.sigma), static_cast<float>(p.flags)}});
    }
    return t;
}

Table Cumulative_Yield_Table_Of(const Decay_Table& decay_data, const Isomer_Result& isomers, const std::string& kind,
                                const Yield_Scale& scale) {
    Table t{std::string(Cumulative_Yield_Table),
            "Cumulative yields by state (FPS) after all beta decays, from the independent yields " + kind,
            {Key::Z, Key::N, Key::A, Key::FPS},
            {{"cumulative_yield", All_Channels, scale.Unit(), "CY"}},
            {}};
    for (const Nuclide_State_Yields& n : Cumulative_By_Nuclide(decay_data, isomers))
        for (int32_t fps = 0; fps <= Highest_Fps; ++fps) {
            const double y = n.yield[static_cast<std::size_t>(fps)];
            if (scale.Shown_As_Written(y)) t.rows.push_back({{n.Z, n.A - n.Z, n.A, fps}, {scale(y)}});
        }
    return t;
}

Table Chain_Yield_Table(const Isomer_Result& isomers, const std::string& kind, const Yield_Scale& scale) {
    const auto& chains = isomers.decay.chain_yields;
    std::vector<double> by_mass(chains.empty() ? 0 : static_cast<std::size_t>(chains.rbegin()->first) + 1, 0.0);
    for (const auto& [A, yield] : chains)
        if (A >= 0) by_mass[static_cast<std::size_t>(A)] = yield;
    return Series_Table("chain_yields", "Chain yields Y(A) after all beta decays, from the independent yields " + kind,
                        Key::A, {{{"chain_yield_A", All_Channels, scale.Unit(), "chain Y(A)"}, by_mass}}, by_mass,
                        scale);
}

Table Decay_Summary(const Isomer_Result& isomers, const Yield_Scale& scale) {
    Value_List list{{"decay_summary", "Beta decay of the post-neutron products", {}, {}, {}}};
    list.Add("delayed_neutrons", "neutrons per fission", "delayed nu", isomers.decay.delayed_neutrons);
    list.Add("lost_yield", scale.Unit(), "lost", scale(isomers.decay.lost_yield));
    return list.table;
}

// The precursors listed: those giving at least this share of nu_d.
constexpr double Smallest_Precursor_Share = 1e-3;

Table Precursor_Table(const Decay_Table& decay_data, const Delayed_Neutron_Data& delayed, const std::string& kind,
                      const Yield_Scale& scale) {
    Table t{std::string(Precursor_Table_Name),
            "Delayed-neutron precursors of the independent yields " + kind +
                ", most neutrons first, those giving 0.1 % of nu_d or more: the state (FPS), its cumulative yield, "
                "its neutrons per decay P_n (beta-2n counted twice), half-life, CY * P_n and its share of nu_d",
            {Key::Z, Key::N, Key::A, Key::FPS},
            {{"cumulative_yield", All_Channels, scale.Unit(), "CY"},
             {"neutrons_per_decay", All_Channels, "", "P_n"},
             {"half_life", All_Channels, "s", "T1/2"},
             {"delayed_neutrons", All_Channels, "neutrons per fission", "CY*P_n"},
             {"share_of_delayed_neutrons", All_Channels, "fraction", "share"}},
            {}};
    for (const Precursor& p : delayed.precursors) {
        const double share = p.neutrons / delayed.nu_d;
        if (share < Smallest_Precursor_Share) break;
        const Decay_Nuclide* nuclide = decay_data.Find_Nuclide(p.state.Z, p.state.A);
        const std::optional<int32_t> fps = nuclide ? nuclide->Fps_Of(p.state.state) : std::nullopt;
        t.rows.push_back({{p.state.Z, p.state.A - p.state.Z, p.state.A, fps.value_or(-1)},
                          {scale(p.cumulative_yield),
                           static_cast<float>(p.neutrons_per_decay), static_cast<float>(p.half_life_s),
                           static_cast<float>(p.neutrons), static_cast<float>(share)}});
    }
    return t;
}

void Add_Groups(Value_List& list, const std::string& word, const std::string& label, const Group_Fit& fit) {
    for (std::size_t i = 0; i < fit.groups.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        list.Add(word + "_group_abundance_" + n, "fraction", label + " a" + n, fit.groups[i].abundance);
        list.Add(word + "_group_half_life_" + n, "s", label + " T" + n, fit.groups[i].half_life_s);
        list.Add(word + "_group_decay_constant_" + n, "1/s", label + " lambda" + n, fit.groups[i].decay_constant);
    }
    list.Add(word + "_group_largest_deviation", "fraction", label + " largest deviation", fit.largest_deviation);
}

Table Delayed_Neutron_Group_Table(const Delayed_Neutron_Data& delayed, const std::string& kind) {
    char span[64];
    std::snprintf(span, sizeof span, "%g to %g s", Fit_Start_s, Fit_End_s);
    Value_List list{{std::string(Group_Table_Name),
                     "Delayed neutrons of the independent yields " + kind +
                         ": nu_d, and the group parameters fitted to the precursors' summed emission after a burst "
                         "of fissions from " + span +
                         " (six groups; eight of the fixed half-lives 55.6, 24.5, 16.3, 5.21, 2.37, 1.04, 0.424, "
                         "0.195 s), longest-lived first, with the fit's largest relative deviation there",
                     {}, {}, {}}};
    list.Add("delayed_neutrons", "neutrons per fission", "nu_d", delayed.nu_d);
    if (delayed.six_groups) Add_Groups(list, "six", "6 groups:", *delayed.six_groups);
    if (delayed.eight_groups) Add_Groups(list, "eight", "8 groups:", *delayed.eight_groups);
    return list.table;
}

Table Isomeric_Ratio_Table(const Decay_Table& decay_data, const Isomer_Result& isomers, const std::string& kind,
                           const Energy_Yields* reference) {
    Table t{
        "isomeric_ratios",
        "Isomeric ratios Y(m) / (Y(g) + Y(m)) of the independent yields " + kind +
            (reference ? ", beside the evaluated file's" : ""),
        {Key::Z, Key::N, Key::A},
        {{"isomeric_ratio", All_Channels, "fraction", "IR"}, {"isomer_excitation_keV", All_Channels, "keV", "E* m"}},
        {}};
    if (reference) t.columns.push_back({"file_isomeric_ratio", All_Channels, "fraction", "IR file"});
    const std::vector<Product_Yield> model = Products_By_Fps(isomers.products);
    for (const Isomer_Pair pair : Classic_Isomer_Pairs) {
        const std::optional<double> ours = Isomeric_Ratio(model, pair);
        const std::optional<double> theirs = reference ? Isomeric_Ratio(reference->products, pair) : std::nullopt;
        if (!ours || (reference && !theirs)) continue;
        Row row{{pair.Z, pair.A - pair.Z, pair.A},
                {static_cast<float>(*ours), static_cast<float>(Isomer_Excitation_keV(decay_data, pair))}};
        if (theirs) row.values.push_back(static_cast<float>(*theirs));
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace

void Add_Isomer_Tables(const Decay_Table& decay_data, const Isomer_Result& isomers, const std::string& kind,
                       const Energy_Yields* reference, const Report_Settings& settings, Case_Report& report) {
    const Yield_Scale scale(settings);
    report.tables.push_back(Isomeric_Yield_Table_Of(isomers, kind, scale));
    report.tables.push_back(Product_Spin_Table(isomers, kind, scale));
    report.tables.push_back(Isomeric_Ratio_Table(decay_data, isomers, kind, reference));
    report.tables.push_back(Cumulative_Yield_Table_Of(decay_data, isomers, kind, scale));
    report.tables.push_back(Chain_Yield_Table(isomers, kind, scale));
    report.tables.push_back(Decay_Summary(isomers, scale));
    report.tables.push_back(Delayed_Neutron_Group_Table(isomers.delayed_neutrons, kind));
    report.tables.push_back(Precursor_Table(decay_data, isomers.delayed_neutrons, kind, scale));
}


}  // namespace fission
