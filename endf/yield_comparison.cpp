#include "endf/yield_comparison.h"

#include <cmath>
#include <string>
#include <utility>

#include "input/input_error.h"
#include "numeric/number_text.h"

namespace fission {

namespace {

void Check_Yield(double yield, const char* what, std::int32_t key) {
    if (!std::isfinite(yield) || yield < 0) {
        throw Input_Error(std::string(what) + " " + Number_Text(yield) + " at " + std::to_string(key) +
                          " is not a finite number >= 0");
    }
}

}  // namespace

Yield_Map Positive_Map(const std::vector<double>& values) {
    Yield_Map map;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0) map[static_cast<int32_t>(i)] = values[i];
    return map;
}

Yield_Maps Yield_Maps_Of(const std::vector<Product_Yield>& products) {
    Yield_Maps maps;
    for (const Product_Yield& p : products) {
        Check_Yield(p.Y, "the yield of ZAFP", p.ZAFP);
        if (Is_Ternary_Particle(p.ZAFP)) continue;
        maps.by_element[Charge_Number(p.ZAFP)] += p.Y;
        maps.by_mass[Mass_Number(p.ZAFP)] += p.Y;
    }
    return maps;
}

namespace {

// The charge and mass numbers the projectile of the material's sub-library
// brings to its nucleus.
std::pair<std::int32_t, std::int32_t> Brought_By_Projectile(const Fission_Yield_Material& material) {
    const double za = material.ZA;
    if (!(za == std::floor(za) && std::fabs(za) < 1e6 && Is_Nuclide_Code(static_cast<std::int32_t>(za))))
        throw Input_Error("ZA of the material is not a nuclide code 1000 Z + A");
    switch (material.NSUB) {
        case Neutron_Induced_Sublibrary: return {0, 1};
        case Proton_Induced_Sublibrary: return {1, 1};
        case Photon_Induced_Sublibrary:
        case Spontaneous_Fission_Sublibrary: return {0, 0};
        default: break;
    }
    throw Input_Error("sub-library NSUB " + std::to_string(material.NSUB) +
                      " is none of neutron-induced (11), proton-induced (10011), photo-induced (1) and spontaneous "
                      "fission (5): no compound nucleus");
}

}  // namespace

std::int32_t Compound_Mass_Number(const Fission_Yield_Material& material) {
    return Mass_Number(static_cast<std::int32_t>(material.ZA)) + Brought_By_Projectile(material).second;
}

std::int32_t Compound_Charge_Number(const Fission_Yield_Material& material) {
    return Charge_Number(static_cast<std::int32_t>(material.ZA)) + Brought_By_Projectile(material).first;
}

Group_Masses Mean_Group_Masses(const Yield_Map& mass_yields, double compound_mass) {
    if (!std::isfinite(compound_mass) || compound_mass <= 0)
        throw Input_Error("the compound-nucleus mass number is not a positive number");
    const double split = compound_mass / 2;
    double light_yield = 0, light_moment = 0, heavy_yield = 0, heavy_moment = 0;
    for (const auto& [A, yield] : mass_yields) {
        Check_Yield(yield, "the mass yield", A);
        const double light_share = A < split ? 1.0 : A > split ? 0.0 : 0.5;
        light_yield += light_share * yield;
        light_moment += light_share * yield * A;
        heavy_yield += (1 - light_share) * yield;
        heavy_moment += (1 - light_share) * yield * A;
    }
    if (!(light_yield > 0) || !(heavy_yield > 0)) throw Input_Error("no yield in the light or in the heavy group");
    return {light_moment / light_yield, heavy_moment / heavy_yield};
}

double Neutrons_From_Masses(const Yield_Map& mass_yields, double compound_mass) {
    if (!std::isfinite(compound_mass) || compound_mass <= 0)
        throw Input_Error("the compound-nucleus mass number is not a positive number");
    double yield = 0, moment = 0;
    for (const auto& [A, y] : mass_yields) {
        Check_Yield(y, "the mass yield", A);
        yield += y;
        moment += y * A;
    }
    if (!(yield > 0)) throw Input_Error("no mass yield above 0");
    return compound_mass - 2 * moment / yield;
}

Log_Ratio_Figure Mean_Abs_Log_Ratio(const Yield_Map& model, const Yield_Map& reference, double threshold) {
    if (!std::isfinite(threshold) || threshold < 0) throw Input_Error("the yield threshold is not a finite number >= 0");
    for (const auto& [key, yield] : model) Check_Yield(yield, "the model yield", key);
    Log_Ratio_Figure figure;
    double sum = 0;
    for (const auto& [key, expected] : reference) {
        Check_Yield(expected, "the reference yield", key);
        if (!(expected > threshold)) continue;
        const auto found = model.find(key);
        const double predicted = found == model.end() ? 0.0 : found->second;
        if (predicted > 0) {
            sum += std::fabs(std::log(predicted) - std::log(expected));  // finite where the quotient could overflow
            ++figure.compared;
        } else {
            ++figure.missing;
        }
    }
    if (figure.compared > 0) figure.mean_abs_log_ratio = sum / figure.compared;
    return figure;
}

Yield_Comparison Compare_Yields(const Yield_Maps& model, const Yield_Maps& reference) {
    return {Mean_Abs_Log_Ratio(model.by_element, reference.by_element, Element_Yield_Threshold),
            Mean_Abs_Log_Ratio(model.by_mass, reference.by_mass, Mass_Yield_Threshold)};
}

}  // namespace fission
