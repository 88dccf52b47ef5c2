#pragma once
// Figures that put one set of fission-product yields beside another (a
// model's beside an evaluation): element yields Y(Z), mass yields Y(A), the
// mean masses of the light and the heavy group, and the mean absolute
// logarithmic ratio of model to reference.
//
// Element yields compare directly before and after prompt-neutron
// emission; mass yields do not (the fragments lose about 1.2 neutrons each
// in thermal fission of U-235), so compare a model's post-neutron yields
// with MT454.  A_CN - <A_L> - <A_H> of post-neutron mass yields is the mean
// number of prompt neutrons.
//
// Where the reference is above the threshold and the model has no yield
// (0 or absent), ln(model/reference) is unbounded: such points are left out
// of the mean and counted apart in `missing`, so that the mean stays a
// measure of shape and a model that misses yields shows it as a count.
// Figures with different `missing` counts are not comparable.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "endf/fission_yield_data.h"

namespace fission {

// Yield per fission keyed by Z or by A.
using Yield_Map = std::map<std::int32_t, double>;

// The positive entries of yields indexed by Z or A (Nuclide_Table's
// By_Element and By_Mass), keyed by their index.
Yield_Map Positive_Map(const std::vector<double>& values);

struct Yield_Maps {
    Yield_Map by_element;  // Y(Z)
    Yield_Map by_mass;     // Y(A)
};

// Y(Z) and Y(A) summed over the product states (isomers, isotopes,
// isobars); ternary particles (Z <= 4) are left out.  Refuses (Input_Error)
// a yield that is negative or not finite.
Yield_Maps Yield_Maps_Of(const std::vector<Product_Yield>& products);

// A and Z of the fissioning compound nucleus: the target's and what the
// projectile brings (A + 1 for neutrons, A + 1 and Z + 1 for protons,
// nothing for photons); the nucleus itself for spontaneous fission.
// Input_Error for other sub-libraries.
std::int32_t Compound_Mass_Number(const Fission_Yield_Material& material);
std::int32_t Compound_Charge_Number(const Fission_Yield_Material& material);

struct Group_Masses {
    double light;  // <A_L>
    double heavy;  // <A_H>
};

// Yield-weighted mean masses below and above A_CN / 2; a mass exactly at
// A_CN / 2 (a symmetric split) counts half in each group.  Input_Error when
// a group has no yield, A_CN is not positive, or a yield is negative or not
// finite.
Group_Masses Mean_Group_Masses(const Yield_Map& mass_yields, double compound_mass);

// The mean number of prompt neutrons that post-neutron mass yields imply:
// A_CN - 2 <A>, <A> = sum A Y(A) / sum Y(A), since the two products of a
// fission carry A_CN less its neutrons.  Unlike A_CN - <A_L> - <A_H>, it
// does not split the yields at A_CN / 2, which biases it low where
// fissions are near symmetric.  Input_Error as Mean_Group_Masses, or when
// no yield is above 0.
double Neutrons_From_Masses(const Yield_Map& mass_yields, double compound_mass);

// Reference thresholds of the summary figures, per fission (yields sum to 2).
constexpr double Element_Yield_Threshold = 0.005;  // 0.5 %
constexpr double Mass_Yield_Threshold = 0.001;     // 0.1 %

struct Log_Ratio_Figure {
    // Mean of |ln(model / reference)| over the keys whose reference yield is
    // above the threshold and whose model yield is positive; empty when
    // there is no such key.
    std::optional<double> mean_abs_log_ratio;
    std::int32_t compared = 0;  // keys in the mean
    std::int32_t missing = 0;   // keys above the threshold where the model has no yield
};

// Input_Error for a negative or non-finite yield or threshold.
Log_Ratio_Figure Mean_Abs_Log_Ratio(const Yield_Map& model, const Yield_Map& reference, double threshold);

struct Yield_Comparison {
    Log_Ratio_Figure elements;  // Y(Z), reference above Element_Yield_Threshold
    Log_Ratio_Figure masses;    // Y(A), reference above Mass_Yield_Threshold
};

Yield_Comparison Compare_Yields(const Yield_Maps& model, const Yield_Maps& reference);

}  // namespace fission
