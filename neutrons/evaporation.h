#pragma once
// The energy a neutron carries away when it evaporates from a nucleus, and
// the temperature of the nucleus it leaves.
//
// A nucleus with U MeV of excitation above the neutron separation energy
// emits a neutron whose kinetic energy follows the evaporation spectrum
// eps * exp(-eps / T) of the daughter at its temperature T at U (the
// slope of its level density, V. F. Weisskopf, Phys. Rev. 52 (1937) 295),
// cut at eps = U, since the neutron cannot take more than there is.  The
// cascade of a fragment uses the mean of that spectrum as the energy of
// each of its neutrons.

#include <functional>

namespace fission {

// Mean kinetic energy (MeV) of the spectrum above at temperature T > 0 (MeV);
// 0 for U <= 0.  It lies between 2U/3 (U small against T: the cut
// dominates) and 2T (U large).
double Mean_Evaporation_Energy(double U, double T);

// Variance (MeV^2) of the neutron's kinetic energy over the same spectrum;
// 0 for U <= 0.  It tends to U^2/18 (U small) and 2 T^2 (U large).
double Evaporation_Energy_Variance(double U, double T);

// The temperature of a daughter as a function of its excitation U > 0.
using Temperature_Of = std::function<double(double U)>;

// Excitation left to the daughter, U - Mean_Evaporation_Energy(U, T(U)): at
// least U / 3, and rising strictly with U for a temperature that rises
// more slowly than U.
double Residual_Excitation(double U, const Temperature_Of& temperature);

// The U > 0 whose residual excitation is `residual`; 0 for residual <= 0
// (every U > 0 leaves more than that), infinity for infinity.
double Excitation_For_Residual(double residual, const Temperature_Of& temperature);

// The level-density parameter and the temperature of a nucleus of mass
// number A with ground-state shell correction `shell` (MeV, negative binds
// more) at excitation U > 0 (MeV): the Fermi gas with the level-density
// parameter of A. V. Ignatyuk, G. N. Smirenkin and A. S. Tishin, Sov. J.
// Nucl. Phys. 21 (1975) 255,
//   a(U) = a~ [1 + shell (1 - exp(-gamma U)) / U],
//   a~ = 0.154 A - 6.3e-5 A^2 (1/MeV), gamma = 0.054 / MeV,
// whose shell correction fades as the nucleus heats; and the temperature
// from the slope of the total level density of A. Gilbert and A. G. W.
// Cameron, Can. J. Phys. 43 (1965) 1446,
//   rho(U) ~ exp(2 sqrt(a(U) U)) / U^(3/2),   1/T = d ln rho / dU,
// taken no higher than twice the Fermi gas' leading sqrt(U / a) where the
// pre-exponential factor would take the slope below half its leading term
// (U below about 10 / a~, where the spectrum is its cut anyway).
double Ignatyuk_Level_Density(double A, double shell, double U);
double Fragment_Temperature(double A, double shell, double U);

}  // namespace fission
