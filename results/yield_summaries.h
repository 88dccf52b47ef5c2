#pragma once
// Quantities people read off a calculation's nuclide yields: mass and
// element yields, the mean masses and charges of the light and heavy groups,
// the even-odd effects, and per nuclide the yield-weighted excitation energy
// and rms spin over the channels.

#include <cstddef>
#include <vector>

#include "results/calculation_result.h"

namespace fission {

// Yield per fission of every mass number 0..A_CN (all channels, or one).
std::vector<double> Mass_Yields(const Calculation_Result& r);
std::vector<double> Mass_Yields(const Calculation_Result& r, int channel);
// Yield per fission of every proton number 0..Z_CN (all channels, or one).
std::vector<double> Element_Yields(const Calculation_Result& r);
std::vector<double> Element_Yields(const Calculation_Result& r, int channel);
// The same for neutron numbers 0..N_CN.
std::vector<double> Neutron_Number_Yields(const Calculation_Result& r);

// Yield-weighted means of the light (A < A_CN/2) and heavy (A > A_CN/2)
// fragments; the symmetric split counts half to each group.
struct Group_Means {
    double light_A, heavy_A, light_Z, heavy_Z;
};
Group_Means Fragment_Group_Means(const Calculation_Result& r);

// Global even-odd effect of a yield distribution over Z (or N):
// (sum of even - sum of odd) / (sum of all).
double Even_Odd_Effect(const std::vector<double>& yields);

// Per nuclide of the box: excitation energy at scission (MeV), averaged over
// the channels with their yields as weights, and rms spin (hbar), the root of
// the yield-weighted mean square; 0 where the nuclide has no yield.
std::vector<float> Mean_Excitation(const Calculation_Result& r);
std::vector<float> Rms_Spin(const Calculation_Result& r);
// The same of one cell of the box (its index), unrounded.
double Mean_Excitation_At(const Calculation_Result& r, std::size_t cell);
double Rms_Spin_At(const Calculation_Result& r, std::size_t cell);

}  // namespace fission
