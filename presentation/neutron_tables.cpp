#include "presentation/neutron_tables.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "presentation/energy_tables.h"
#include "presentation/report_tables.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

constexpr const char* Neutrons_Per_Fission = "neutrons per fission";
constexpr const char* Neutrons_Per_Fragment = "neutrons per fragment";

std::string Single() { return std::string(Single_Calculation); }


std::string Post_Neutron() { return "after prompt-neutron emission, before beta decay"; }

// The elementwise sum of two distributions of any lengths.
std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> sum(std::max(a.size(), b.size()), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i) sum[i] += b[i];
    return sum;
}

std::function<double(int32_t, int32_t)> Values_Of(const Nuclide_Table& t) {
    return [&t](int32_t N, int32_t Z) { return t.At(N, Z); };
}

// ---- The single calculation ----

Table First_Chance_Summary(const Post_Neutron_Result& post) {
    Value_List list{{"prompt_neutrons",
                     "Prompt neutrons from the fragments, " + Single() +
                         ": neutrons per fission and their mean kinetic energy in the frame of their fragment",
                     {},
                     {},
                     {}}};
    list.Add("prompt_nu_bar", Neutrons_Per_Fission, "nu-bar", post.nu_bar);
    list.Add("prompt_mean_neutron_energy", "MeV", "mean neutron energy (fragment frame)", post.mean_neutron_energy);
    return std::move(list.table);
}

Table Post_Neutron_Mass_Table(const Post_Neutron_Result& post, int32_t A_CN, const Yield_Scale& scale) {
    const std::vector<Column> columns = Total_And_Channels("post_neutron_yield_A", "Y(A)", scale.Unit());
    const std::vector<double> total = post.yield.By_Mass(A_CN);
    std::vector<Series> series{{columns[0], total}};
    for (int k = 0; k < Channels; ++k)
        series.push_back(
            {columns[static_cast<std::size_t>(k) + 1], post.channel_yield[static_cast<std::size_t>(k)].By_Mass(A_CN)});
    return Series_Table("post_neutron_mass_yields",
                        "Post-neutron mass yields Y(A) (" + Post_Neutron() + "), " + Single() + ", " +
                            scale.Normalisation() + ", and per channel",
                        Key::A, series, total, scale);
}

Table Neutrons_By_Mass_Table(std::string name, std::string title, const char* quantity,
                             const std::vector<double>& nu_by_mass, const std::vector<double>& pre_neutron_yield,
                             const Yield_Scale& scale) {
    return Series_Table(std::move(name), std::move(title), Key::A,
                        {{{quantity, All_Channels, Neutrons_Per_Fragment, "nu(A)"}, nu_by_mass, false}},
                        pre_neutron_yield, scale);
}

Table Multiplicity_Table(std::string name, std::string title, const char* quantity,
                         const std::vector<double>& multiplicity, const Yield_Scale& scale) {
    return Series_Table(std::move(name), std::move(title), Key::nu,
                        {{{quantity, All_Channels, scale.Share_Unit(), "P(nu)"}, multiplicity}}, multiplicity, scale);
}

Table Post_Neutron_Nuclides(const Post_Neutron_Result& post, const Yield_Scale& scale) {
    const std::vector<Column> yields = Total_And_Channels(std::string(Post_Neutron_Yield), "Y(Z,A)", scale.Unit());
    std::vector<Nuclide_Column> columns{{yields[0], Values_Of(post.yield)}};
    for (int k = 0; k < Channels; ++k)
        columns.push_back(
            {yields[static_cast<std::size_t>(k) + 1], Values_Of(post.channel_yield[static_cast<std::size_t>(k)])});
    return Nuclide_Series_Table(std::string(Post_Neutron_Nuclide_Table),
                                "Post-neutron independent yields Y(Z,A) (" + Post_Neutron() + "), " + Single() + ", " +
                                    scale.Normalisation() + ", and per channel",
                                columns, post.yield.Box(), Values_Of(post.yield), scale);
}

Table Fragment_Neutron_Table(const Calculation_Result& r, const Post_Neutron_Result& post, const Yield_Scale& scale) {
    const std::vector<Nuclide_Column> columns = {
        {{"fragment_nu", All_Channels, Neutrons_Per_Fragment, "nu"}, Values_Of(post.nu), false},
        {{"fragment_initial_excitation", All_Channels, "MeV", "E* initial"}, Values_Of(post.excitation), false}};
    const Nuclide_Box& box = r.box;
    return Nuclide_Series_Table(
        "fragment_neutrons",
        "Prompt neutrons nu of every pre-neutron fragment Y(N,Z) and its mean initial excitation (relaxed to its "
        "ground-state shape), yield-weighted over the channels, " +
            Single(),
        columns, box, [&](int32_t N, int32_t Z) { return static_cast<double>(r.yield[box.Index(N, Z)]); }, scale);
}

void Add_First_Chance_Tables(const Calculation_Result& r, const Post_Neutron_Result& post, const Yield_Scale& scale,
                             bool nuclides, Case_Report& report) {
    const int32_t A_CN = r.compound.A;
    report.tables.push_back(First_Chance_Summary(post));
    report.tables.push_back(Post_Neutron_Mass_Table(post, A_CN, scale));
    report.tables.push_back(Neutrons_By_Mass_Table(
        "neutrons_by_mass",
        "Prompt neutrons nu-bar(A) of the fragments of pre-neutron mass A (the saw-tooth), " + Single(), "prompt_nu_A",
        post.nu_by_mass, Mass_Yields(r), scale));
    report.tables.push_back(Multiplicity_Table(
        "neutron_multiplicity",
        "Prompt-neutron multiplicity P(nu): the probability that the two fragments of a fission emit nu "
        "neutrons together, " +
            Single(),
        "prompt_P_nu", post.multiplicity, scale));
    if (!nuclides) return;
    report.tables.push_back(Post_Neutron_Nuclides(post, scale));
    report.tables.push_back(Fragment_Neutron_Table(r, post, scale));
}

// ---- Combined over the chances ----

// Whether protons compete in the chain of the chances: then a chance is
// named by its neutrons and the charge of the nucleus that fissions.
bool Has_Proton_Chances(const Multi_Chance_Result& m) {
    return std::any_of(m.chances.begin(), m.chances.end(), [](const Fission_Chance& c) { return c.protons_before > 0; });
}

Table Chance_Table(const Multi_Chance_Result& m, const Yield_Scale& scale) {
    const bool protons = Has_Proton_Chances(m);
    Table t{"fission_chances",
            "Multiple-chance fission of " + Nuclide_Name(m.compound) + " at E* = " + Number_Text(m.excitation_energy) +
                " MeV: the chance after nu neutrons emitted before fission (the nucleus Z, A - nu fissions), its "
                "share of fission, the mean excitation of the nuclei that fission there, the kinetic energy of its "
                "nu pre-fission neutrons together, and the prompt neutrons of its fragments",
            {Key::nu},
            {{"chance_probability", All_Channels, scale.Share_Unit(), "share"},
             {"chance_excitation_energy", All_Channels, "MeV", "E* at fission"},
             {"chance_pre_fission_neutron_energy", All_Channels, "MeV", "pre-fission n energy"},
             {"chance_prompt_nu_bar", All_Channels, Neutrons_Per_Fission, "prompt nu-bar"}},
            {}};
    if (protons) {
        t.title = "Multiple-chance fission of " + Nuclide_Name(m.compound) + " at E* = " +
                  Number_Text(m.excitation_energy) +
                  " MeV, neutrons and protons competing: the chance after nu neutrons and Z_CN - Z protons emitted "
                  "before fission (the nucleus Z, A_CN - nu - (Z_CN - Z) fissions), its share of fission, the mean "
                  "excitation of the nuclei that fission there, the kinetic energy of its pre-fission neutrons and "
                  "of its pre-fission protons together, and the prompt neutrons of its fragments";
        t.keys.push_back(Key::Z);
        t.columns.insert(t.columns.begin() + 3,
                         {"chance_pre_fission_proton_energy", All_Channels, "MeV", "pre-fission p energy"});
    }
    for (const Fission_Chance& c : m.chances) {
        Row row{{c.neutrons_before},
                {scale(c.probability), c.result.excitation_energy, static_cast<float>(c.pre_fission_kinetic_energy),
                 static_cast<float>(c.post_neutron.nu_bar)}};
        if (protons) {
            row.keys.push_back(c.result.compound.Z);
            row.values.insert(row.values.begin() + 3, static_cast<float>(c.pre_fission_proton_kinetic_energy));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table Combined_Summary(const Multi_Chance_Result& m) {
    Value_List list{{"combined_neutrons",
                     "Neutrons per fission " + Combined_Kind() +
                         ": emitted before fission, by the fragments, in all; their mean kinetic energy (the "
                         "fragments' neutrons in the frame of their fragment)",
                     {},
                     {},
                     {}}};
    list.Add("pre_fission_nu_bar", Neutrons_Per_Fission, "pre-fission neutrons", m.pre_fission_neutrons);
    if (Has_Proton_Chances(m))
        list.Add("pre_fission_protons", "protons per fission", "pre-fission protons", m.pre_fission_protons);
    list.Add("combined_prompt_nu_bar", Neutrons_Per_Fission, "neutrons from the fragments", m.prompt_neutrons);
    list.Add("total_nu_bar", Neutrons_Per_Fission, "total nu-bar", m.nu_bar);
    list.Add("combined_mean_neutron_energy", "MeV", "mean neutron energy", m.mean_neutron_energy);
    return std::move(list.table);
}

Table Combined_Nuclide_Yield_Table(const Multi_Chance_Result& m, const Yield_Scale& scale) {
    const Nuclide_Table& pre = m.pre_neutron_yield;
    const Nuclide_Table& post = m.post_neutron_yield;
    const std::vector<Nuclide_Column> columns = {
        {{"combined_pre_neutron_yield_NZ", All_Channels, scale.Unit(), "Y pre(Z,A)"}, Values_Of(pre)},
        {{std::string(Combined_Post_Neutron_Yield), All_Channels, scale.Unit(), "Y post(Z,A)"}, Values_Of(post)}};
    return Nuclide_Series_Table(
        std::string(Combined_Nuclide_Table),
        "Independent yields Y(Z,A) " + Combined_Kind() + ", before (pre) and after (post) prompt-neutron emission, " +
            scale.Normalisation(),
        columns, Enclosing_Box(pre.Box(), post.Box()),
        [&](int32_t N, int32_t Z) { return std::max(pre.At(N, Z), post.At(N, Z)); }, scale);
}

void Add_Combined_Tables(const Multi_Chance_Result& m, const Yield_Scale& scale, bool nuclides, Case_Report& report) {
    const int32_t A_CN = m.compound.A;
    const std::vector<double> pre = m.pre_neutron_yield.By_Mass(A_CN), post = m.post_neutron_yield.By_Mass(A_CN);
    const std::vector<double> elements = m.pre_neutron_yield.By_Element(m.compound.Z);
    report.tables.push_back(Chance_Table(m, scale));
    report.tables.push_back(Combined_Summary(m));
    report.tables.push_back(
        Series_Table("combined_mass_yields",
                     "Mass yields Y(A) " + Combined_Kind() + ", before (pre) and after (post) prompt-neutron emission, " +
                         scale.Normalisation(),
                     Key::A,
                     {{{"combined_pre_neutron_yield_A", All_Channels, scale.Unit(), "Y pre(A)"}, pre},
                      {{"combined_post_neutron_yield_A", All_Channels, scale.Unit(), "Y post(A)"}, post}},
                     Sum(pre, post), scale));
    report.tables.push_back(
        Series_Table("combined_element_yields",
                     "Element yields Y(Z) " + Combined_Kind() + ", the same before and after prompt-neutron emission, " +
                         scale.Normalisation(),
                     Key::Z, {{{"combined_yield_Z", All_Channels, scale.Unit(), "Y(Z)"}, elements}}, elements, scale));
    report.tables.push_back(Neutrons_By_Mass_Table(
        "combined_neutrons_by_mass", "Prompt neutrons nu-bar(A) of the fragments of pre-neutron mass A, " + Combined_Kind(),
        "combined_prompt_nu_A", m.nu_by_mass, pre, scale));
    report.tables.push_back(Multiplicity_Table(
        "combined_neutron_multiplicity",
        "Neutron multiplicity P(nu) " + Combined_Kind() + ", the pre-fission neutrons counted with the fragments'",
        "combined_P_nu", m.multiplicity, scale));
    if (nuclides) report.tables.push_back(Combined_Nuclide_Yield_Table(m, scale));
}

}  // namespace

std::string Combined_Kind() { return "combined over the chances (weighted by their shares)"; }

void Add_Neutron_Tables(const Calculation_Result& r, const Case_Neutrons& neutrons, const Report_Settings& settings,
                        Case_Report& report) {
    const Yield_Scale scale(settings);
    Add_First_Chance_Tables(r, neutrons.first_chance, scale, settings.nuclides, report);
    if (neutrons.chances) Add_Combined_Tables(*neutrons.chances, scale, settings.nuclides, report);
    Add_Energy_Tables(r, neutrons, settings, report);
}

}  // namespace fission
