#include "presentation/comparison_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <ios>
#include <system_error>

#include "endf/endf_reader.h"
#include "endf/yield_comparison.h"
#include "presentation/report_tables.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"

namespace fission {

namespace {

// Cases and energies listed by name in the statement; the rest are counted.
constexpr std::size_t Most_Listed = 20;

Nuclide Material_Nuclide(const Fission_Yield_Material& m) {
    const auto za = static_cast<int32_t>(m.ZA);
    return {Charge_Number(za), Mass_Number(za)};
}

// How far apart two incident energies are, on a logarithmic scale; 0 for
// two spontaneous-fission "energies" of 0.
double Log_Distance(double a_eV, double b_eV) {
    if (a_eV == b_eV) return 0.0;
    if (!(a_eV > 0) || !(b_eV > 0)) return INFINITY;
    return std::fabs(std::log(a_eV / b_eV));
}

// Whether the case is of the file's material.
bool Of_Material(const Fission_Yield_Material& m, const Case& c) {
    const bool sublibrary = (m.NSUB == Neutron_Induced_Sublibrary && c.projectile == Projectile::neutron) ||
                            (m.NSUB == Proton_Induced_Sublibrary && c.projectile == Projectile::proton) ||
                            (m.NSUB == Photon_Induced_Sublibrary && c.projectile == Projectile::photon) ||
                            (m.NSUB == Spontaneous_Fission_Sublibrary && c.projectile == Projectile::spontaneous);
    return sublibrary && m.header.LISO == 0 && c.nucleus == Material_Nuclide(m);
}

std::string Material_Description(const Fission_Yield_Material& m) {
    const std::string nuclide = Nuclide_Name(Material_Nuclide(m));
    switch (m.NSUB) {
        case Spontaneous_Fission_Sublibrary: return nuclide + " spontaneous fission";
        case Proton_Induced_Sublibrary: return nuclide + " + p";
        case Photon_Induced_Sublibrary: return nuclide + " + gamma";
        default: break;
    }
    return nuclide + " + n";
}

std::string Energy_Text(double energy_eV) { return Number_Text(energy_eV) + " eV"; }

// "a, b, c" of at most Most_Listed items, "and N more" after them.
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < Most_Listed; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > Most_Listed) text += " and " + std::to_string(items.size() - Most_Listed) + " more";
    return text;
}

std::vector<double> As_Vector(const Yield_Map& map, std::size_t size) {
    std::vector<double> values(size, 0.0);
    for (const auto& [key, yield] : map)
        if (key >= 0 && static_cast<std::size_t>(key) < size) values[static_cast<std::size_t>(key)] = yield;
    return values;
}

// The model's and the file's yields over one key, side by side.
Table Side_By_Side(std::string name, std::string title, Key key, const std::string& symbol, const Yield_Map& model,
                   const Yield_Map& file, const Yield_Scale& scale) {
    const auto last_key = [](const Yield_Map& m) { return m.empty() ? -1 : m.rbegin()->first; };
    const std::size_t size = static_cast<std::size_t>(std::max({last_key(model), last_key(file), -1}) + 1);
    const std::vector<double> by_model = As_Vector(model, size), by_file = As_Vector(file, size);
    std::vector<double> either(size);
    for (std::size_t i = 0; i < size; ++i) either[i] = std::max(by_model[i], by_file[i]);
    const std::string suffix = symbol == "Z" ? "Z" : "A";
    return Series_Table(
        std::move(name), std::move(title), key,
        {{{"compared_model_yield_" + suffix, All_Channels, scale.Unit(), "model Y(" + symbol + ")"}, by_model},
         {{"compared_file_yield_" + suffix, All_Channels, scale.Unit(), "file Y(" + symbol + ")"}, by_file}},
        either, scale);
}

std::optional<Group_Masses> Group_Masses_Of(const Yield_Map& mass_yields, int32_t A_CN) {
    try {
        return Mean_Group_Masses(mass_yields, A_CN);
    } catch (const Input_Error&) {
        return std::nullopt;  // a group without yield has no mean mass
    }
}

// The summary's values: the mean masses of a side, the figures of a key.
void Add_Masses(Value_List& list, const std::string& side, const Yield_Map& masses, int32_t A_CN) {
    const std::optional<Group_Masses> g = Group_Masses_Of(masses, A_CN);
    if (!g) return;
    list.Add(side + "_mean_A_light", "u", side + " mean A, light group", g->light);
    list.Add(side + "_mean_A_heavy", "u", side + " mean A, heavy group", g->heavy);
    list.Add(side + "_mass_balance_nu", "neutrons per fission", side + " A_CN - 2 <A>",
             Neutrons_From_Masses(masses, A_CN));
}

// The light particles of ternary fission, the model's beside the file's
// (its states of one ZAFP summed), each that either gives.
Table Ternary_Comparison(const std::vector<Ternary_Particle>& model, const std::vector<Product_Yield>& file,
                         const std::string& title, const Yield_Scale& scale) {
    std::map<std::pair<int32_t, int32_t>, std::pair<double, double>> yields;
    for (const Ternary_Particle& t : model) yields[{t.Z, t.A}].first += t.yield;
    for (const Product_Yield& p : file) yields[{Charge_Number(p.ZAFP), Mass_Number(p.ZAFP)}].second += p.Y;
    Table t{"comparison_ternary_particles",
            title,
            {Key::Z, Key::N, Key::A},
            {{"compared_model_ternary_yield", All_Channels, scale.Unit(), "model"},
             {"compared_file_ternary_yield", All_Channels, scale.Unit(), "file"},
             {"compared_ternary_ratio", All_Channels, "", "model/file"}},
            {}};
    for (const auto& [particle, y] : yields) {
        if (!(y.first > 0) && !(y.second > 0)) continue;
        const float ratio = y.second > 0 ? static_cast<float>(y.first / y.second) : 0.0f;
        t.rows.push_back({{particle.first, particle.second - particle.first, particle.second},
                          {scale(y.first), scale(y.second), ratio}});
    }
    return t;
}

void Add_Figure(Value_List& list, const std::string& key, const std::string& threshold, const Log_Ratio_Figure& f) {
    if (f.mean_abs_log_ratio)
        list.Add("mean_abs_ln_ratio_" + key, "", "mean |ln ratio| Y(" + key + "), file > " + threshold,
                 *f.mean_abs_log_ratio);
    list.Add("compared_" + key, "", "Y(" + key + ") compared", f.compared);
    list.Add("missing_" + key, "", "Y(" + key + ") the model misses", f.missing);
}

}  // namespace

Reference_Yields Read_Reference_Yields(const std::string& path) {
    Reference_Yields r{path, Read_Endf6_File(path)};
    if (r.material.independent.empty())
        throw Input_Error(Printable(path) + ": no independent yields (MF8/MT454) to compare with");
    return r;
}

std::optional<std::size_t> Matching_Energy(const Reference_Yields& reference, const Case& c) {
    const Fission_Yield_Material& m = reference.material;
    if (!Of_Material(m, c)) return std::nullopt;
    const double energy_eV = Strikes_Target(c.projectile) ? c.energy_MeV * 1e6 : 0.0;
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < m.independent.size(); ++i)
        if (!nearest || Log_Distance(energy_eV, m.independent[i].energy_eV) <
                            Log_Distance(energy_eV, m.independent[*nearest].energy_eV))
            nearest = i;
    if (!nearest || Log_Distance(energy_eV, m.independent[*nearest].energy_eV) > std::log1p(Energy_Match_Tolerance))
        return std::nullopt;
    return nearest;
}

std::string Comparison_Statement(const Reference_Yields& reference, const std::vector<Case>& cases) {
    const Fission_Yield_Material& m = reference.material;
    std::vector<std::string> energies, matched, unmatched;
    std::vector<bool> energy_used(m.independent.size(), false);
    for (const Energy_Yields& e : m.independent) energies.push_back(Number_Text(e.energy_eV));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::optional<std::size_t> energy = Matching_Energy(reference, cases[i]);
        const std::string number = std::to_string(i + 1);
        if (energy) {
            energy_used[*energy] = true;
            matched.push_back(number + " at " + Energy_Text(m.independent[*energy].energy_eV));
        } else {
            unmatched.push_back(number + " (" + Case_Description(cases[i]) + ": " +
                                (Of_Material(m, cases[i]) ? "no energy of the file within " +
                                                                Number_Text(100 * Energy_Match_Tolerance) + " %"
                                                          : "not " + Material_Description(m)) +
                                ")");
        }
    }
    std::vector<std::string> unused;
    for (std::size_t i = 0; i < energy_used.size(); ++i)
        if (!energy_used[i]) unused.push_back(Energy_Text(m.independent[i].energy_eV));
    std::string text = "Compared with " + Printable(reference.name) + " (ENDF-6 MAT " + std::to_string(m.MAT) + ", " +
                       Material_Description(m) + ", MT454 at " + Listed(energies) + " eV" +
                       (m.cumulative.empty() ? "" : "; its MT459 is not compared") +
                       "): the model's post-neutron yields against MT454";
    text += matched.empty() ? "; no case matches an energy of the file" : "; cases " + Listed(matched);
    if (!unused.empty()) text += "; the file's energies without a case: " + Listed(unused);
    if (!unmatched.empty()) text += "; cases without an energy of the file: " + Listed(unmatched);
    return text;
}

Yield_Maps Model_Yield_Maps(const Nuclide_Table& model, Nuclide compound) {
    return {Positive_Map(model.By_Element(compound.Z)), Positive_Map(model.By_Mass(compound.A))};
}

void Add_Comparison_Tables(const Reference_Yields& reference, std::size_t energy, const Nuclide_Table& model,
                           const std::vector<Ternary_Particle>& model_ternary, Nuclide compound, const std::string& kind,
                           const Report_Settings& settings, Case_Report& report) {
    const Energy_Yields& e = reference.material.independent.at(energy);
    const Yield_Scale scale(settings);
    const Yield_Maps file = Yield_Maps_Of(e.products);
    const Yield_Maps model_maps = Model_Yield_Maps(model, compound);
    const std::string against = " beside the file's (" + Printable(reference.name) + ", MT454 at " +
                                Energy_Text(e.energy_eV) + "): the model's after prompt-neutron emission, " + kind +
                                ", " + scale.Normalisation();
    report.tables.push_back(Side_By_Side("comparison_element_yields", "Element yields Y(Z)" + against, Key::Z, "Z",
                                         model_maps.by_element, file.by_element, scale));
    report.tables.push_back(Side_By_Side("comparison_mass_yields", "Mass yields Y(A)" + against, Key::A, "A",
                                         model_maps.by_mass, file.by_mass, scale));

    Value_List summary{{"comparison_summary",
                        "The model against " + Printable(reference.name) + " at " + Energy_Text(e.energy_eV) +
                            ": mean masses of the light and heavy groups and the neutrons the mass balance gives "
                            "(A_CN - 2 <A>); mean "
                            "|ln(model/file)| of Y(Z) over the elements the file has above 0.5 % and of Y(A) over "
                            "the masses above 0.1 %, with the number compared and of those the model misses; the "
                            "light ternary particles the file lists apart are counted, kept out of these figures, "
                            "and compared one by one in comparison_ternary_particles",
                        {},
                        {},
                        {}}};
    Add_Masses(summary, "model", model_maps.by_mass, compound.A);
    Add_Masses(summary, "file", file.by_mass, compound.A);
    const Yield_Comparison figures = Compare_Yields(model_maps, file);
    Add_Figure(summary, "Z", "0.5 %", figures.elements);
    Add_Figure(summary, "A", "0.1 %", figures.masses);
    double ternary = 0;
    for (const Product_Yield& p : e.ternary) ternary += p.Y;
    summary.Add("file_ternary_particles", "", "file's ternary particles", static_cast<double>(e.ternary.size()));
    summary.Add("file_ternary_yield", scale.Unit(), "their yield", scale(ternary));
    summary.Add("model_ternary_yield", scale.Unit(), "model's ternary particles' yield", scale(Ternary_Yield(model_ternary)));
    report.tables.push_back(std::move(summary.table));
    if (!e.ternary.empty())
        report.tables.push_back(Ternary_Comparison(
            model_ternary, e.ternary,
            "Light charged particles of ternary fission, per particle: the model's (" + kind +
                ") beside those the file lists (" + Printable(reference.name) + ", MT454 at " +
                Energy_Text(e.energy_eV) + ", its states summed), and their ratio; apart from the binary yields",
            scale));
}

}  // namespace fission
