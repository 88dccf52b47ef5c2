#include "server/comparison.h"

#include <cmath>
#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "input/nuclides.h"
#include "presentation/report_tables.h"
#include "results/yield_summaries.h"
#include "server/calculation_query.h"

namespace fission {

namespace {

using json = nlohmann::json;

// Yields and their one-sigma uncertainties, summed over product states.
struct Evaluated_Distribution {
    Yield_Map yield;
    Yield_Map uncertainty;  // added in quadrature: the library gives no correlations
};

struct Evaluated_Distributions {
    Evaluated_Distribution by_element, by_mass;
};

Evaluated_Distributions Evaluated_At(const Energy_Yields& energy) {
    const Yield_Maps maps = Yield_Maps_Of(energy.products);
    Yield_Map element_variance, mass_variance;
    for (const Product_Yield& p : energy.products) {
        if (Is_Ternary_Particle(p.ZAFP)) continue;
        element_variance[Charge_Number(p.ZAFP)] += p.DY * p.DY;
        mass_variance[Mass_Number(p.ZAFP)] += p.DY * p.DY;
    }
    auto root = [](Yield_Map variance) {
        for (auto& [key, value] : variance) value = std::sqrt(value);
        return variance;
    };
    return {{maps.by_element, root(element_variance)}, {maps.by_mass, root(mass_variance)}};
}

// The values from the first key where `shown_by` has a yield to the last,
// as the tables write them (32-bit floats).
Yield_Map Shown_Values(const std::vector<double>& values, const std::vector<double>& shown_by) {
    Yield_Map map;
    const Yield_Scale scale{Report_Settings{}};
    const auto keys = Shown_Keys(shown_by, scale);
    for (std::size_t i = keys ? keys->first : 1; keys && i <= keys->second; ++i)
        map[static_cast<int32_t>(i)] = scale(i < values.size() ? values[i] : 0.0);
    return map;
}

// The elementwise sum of two distributions of any lengths.
std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> sum(std::max(a.size(), b.size()), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) sum[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i) sum[i] += b[i];
    return sum;
}

// The yields that stand for the case after prompt-neutron emission, as the
// explorer compares them: combined over the chances where there are, else
// the single calculation's; pre-neutron ones only for a case without
// prompt neutrons.
Model_Distribution Model_Mass_Yields(const Case_Result& result) {
    const Calculation_Result& r = result.calculation;
    const int32_t A_CN = r.compound.A;
    if (result.neutrons && result.neutrons->chances) {
        const Multi_Chance_Result& m = *result.neutrons->chances;
        const std::vector<double> post = m.post_neutron_yield.By_Mass(A_CN);
        return {Shown_Values(post, Sum(m.pre_neutron_yield.By_Mass(A_CN), post)),
                "post-neutron, combined over the chances"};
    }
    if (result.neutrons) {
        const std::vector<double> post = result.neutrons->first_chance.yield.By_Mass(A_CN);
        return {Shown_Values(post, post), "post-neutron, single calculation (first chance)"};
    }
    const std::vector<double> pre = Mass_Yields(r);
    return {Shown_Values(pre, pre), "pre-neutron"};
}

Model_Distribution Model_Element_Yields(const Case_Result& result) {
    if (result.neutrons && result.neutrons->chances) {
        const std::vector<double> y =
            result.neutrons->chances->pre_neutron_yield.By_Element(result.calculation.compound.Z);
        return {Shown_Values(y, y), "combined over the chances"};
    }
    const std::vector<double> y = Element_Yields(result.calculation);
    return {Shown_Values(y, y), "single calculation (first chance)"};
}

Nuclide Material_Compound(const Fission_Yield_Material& material) {
    return {Compound_Charge_Number(material), Compound_Mass_Number(material)};
}

void Require_Same_Compound(const Fission_Yield_Material& material, std::string_view file_name, const Case& c) {
    const Nuclide file_compound = Material_Compound(material);
    const Nuclide case_compound = Compound_Nucleus(c);
    if (file_compound != case_compound)
        throw Parameter_Error("file", "the evaluated file " + Quoted(file_name) + " is for the compound nucleus " +
                                          Nuclide_Name(file_compound) + ", the case's is " +
                                          Nuclide_Name(case_compound));
}

double Log_Distance(double a_eV, double b_eV) {
    // Thermal energies are near 0.0253 eV; a spontaneous-fission file says 0.
    const double floor_eV = 1e-5;
    return std::fabs(std::log(std::max(a_eV, floor_eV)) - std::log(std::max(b_eV, floor_eV)));
}

json Figure_Json(const Log_Ratio_Figure& figure, double threshold) {
    return {{"mean_abs_log_ratio", figure.mean_abs_log_ratio ? json(*figure.mean_abs_log_ratio) : json(nullptr)},
            {"compared", figure.compared},
            {"missing", figure.missing},
            {"threshold", threshold}};
}

json Distribution_Json(const Evaluated_Distribution& evaluated, const Yield_Map& model, const Log_Ratio_Figure& figure,
                       double figure_threshold) {
    json points = json::array(), ratios = json::array();
    for (const auto& [key, yield] : evaluated.yield) {
        points.push_back({key, yield, evaluated.uncertainty.at(key)});
        const auto found = model.find(key);
        if (yield >= Ratio_Threshold && found != model.end() && found->second > 0)
            ratios.push_back({key, found->second / yield});
    }
    return {{"evaluated", points}, {"ratio", ratios}, {"figure", Figure_Json(figure, figure_threshold)}};
}

// <A_L> and <A_H>, or null when a group has no yield.
json Group_Json(const Yield_Map& masses, double compound_mass) {
    try {
        const Group_Masses means = Mean_Group_Masses(masses, compound_mass);
        return {{"light", means.light}, {"heavy", means.heavy}};
    } catch (const Input_Error&) {
        return nullptr;
    }
}

json Material_Json(const Fission_Yield_Material& material) {
    const Nuclide compound = Material_Compound(material);
    const auto za = static_cast<std::int32_t>(material.ZA);
    const char* sublibrary = material.NSUB == Neutron_Induced_Sublibrary    ? "neutron-induced"
                             : material.NSUB == Proton_Induced_Sublibrary ? "proton-induced"
                             : material.NSUB == Photon_Induced_Sublibrary ? "photo-induced"
                                                                          : "spontaneous fission";
    return {{"ZA", za},
            {"MAT", material.MAT},
            {"sublibrary", sublibrary},
            {"nucleus", Nuclide_Name({Charge_Number(za), Mass_Number(za)})},
            {"compound", Nuclide_Name(compound)},
            {"library", material.provenance.library},
            {"laboratory", material.provenance.laboratory},
            {"authors", material.provenance.authors},
            {"evaluation_date", material.provenance.evaluation_date}};
}

}  // namespace

double Comparison_Energy_eV(const Fission_Yield_Material& material, const Case& c, std::optional<double> wanted_eV) {
    if (material.independent.empty()) throw Input_Error("the evaluated file has no independent yields (MT454)");
    if (!wanted_eV && Strikes_Target(c.projectile)) wanted_eV = c.energy_MeV * 1e6;
    if (!wanted_eV) return material.independent.front().energy_eV;
    double best = material.independent.front().energy_eV;
    for (const Energy_Yields& e : material.independent)
        if (Log_Distance(e.energy_eV, *wanted_eV) < Log_Distance(best, *wanted_eV)) best = e.energy_eV;
    return best;
}

Comparison_Model Comparison_Model_Of(const Case_Result& result) {
    return {Model_Element_Yields(result), Model_Mass_Yields(result)};
}

std::string Comparison_Json(const Case& c, const std::string& description, const Comparison_Model& model,
                            const Fission_Yield_Material& material, std::string_view file_name,
                            std::optional<double> wanted_eV) {
    Require_Same_Compound(material, file_name, c);
    const double energy_eV = Comparison_Energy_eV(material, c, wanted_eV);
    json energies = json::array();
    const Energy_Yields* chosen = nullptr;
    for (const Energy_Yields& e : material.independent) {
        energies.push_back(e.energy_eV);
        if (e.energy_eV == energy_eV && !chosen) chosen = &e;
    }
    const Evaluated_Distributions evaluated = Evaluated_At(*chosen);
    const Yield_Comparison figures = Compare_Yields({model.elements.yields, model.masses.yields},
                                                    {evaluated.by_element.yield, evaluated.by_mass.yield});
    const double compound_mass = Compound_Nucleus(c).A;

    const json document = {
        {"file", std::string(file_name)},
        {"material", Material_Json(material)},
        {"energies_eV", energies},
        {"energy_eV", energy_eV},
        {"case", description},
        {"evaluated_yields", "independent yields (MT454): after prompt-neutron emission, before beta decay"},
        {"model_mass_yields", model.masses.kind},
        {"model_element_yields", model.elements.kind},
        {"ratio_threshold", Ratio_Threshold},
        {"element_yields",
         Distribution_Json(evaluated.by_element, model.elements.yields, figures.elements, Element_Yield_Threshold)},
        {"mass_yields",
         Distribution_Json(evaluated.by_mass, model.masses.yields, figures.masses, Mass_Yield_Threshold)},
        {"mean_masses",
         {{"evaluated", Group_Json(evaluated.by_mass.yield, compound_mass)},
          {"model", Group_Json(model.masses.yields, compound_mass)}}},
    };
    return document.dump() + "\n";
}

}  // namespace fission
