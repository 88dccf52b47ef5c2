#pragma once
// Multiple-chance fission: a compound nucleus with more excitation than its
// neutron separation energy may emit a neutron instead of fissioning; the
// lighter nucleus may then fission at its lower excitation (second chance),
// or emit again, and so on.
//
// At each excitation the competition follows the statistical ratio of the
// neutron width (Weisskopf) to the fission width (Bohr and Wheeler), with
// Fermi-gas level densities rho(U) = exp(2 sqrt(a U)) after emission and at
// the saddle, U the excitation above the pairing gap of that nucleus:
//
//   Gamma_n / Gamma_f = (2 A^(2/3) / K0) * I_n(U_n, a_n) / I_f(U_f, a_f)
//   I_n = int_0^U_n eps rho_n(U_n - eps) d eps,  U_n = E - S_n - gap(daughter)
//   I_f = int_0^U_f rho_f(x) dx,                 U_f = E - B_f - gap(nucleus)
//
// with A the daughter's mass number, a_n its level-density parameter and
// a_f = saddle_level_density_ratio * a of the fissioning nucleus.  A
// nucleus with neither width open (below both its barrier and its neutron
// threshold) decays by gamma rays and does not fission.
//
// A proton competes the same way (Weisskopf-Ewing), its inverse cross
// section pi R_b^2 (1 - V/eps) above the Coulomb barrier V of the proton and
// the daughter:
//
//   Gamma_p / Gamma_f = (4 m_p R_b^2 / hbar^2) * I_n(U_p, a_n) / I_f(U_f, a_f)
//   U_p = E - S_p - V - gap(daughter),  V = e^2 (Z - 1) / R_b,
//   R_b = r0 ((A - 1)^(1/3) + 1) + d,
//
// r0 and d the model's radius constant and distance of the tips of two
// touching nuclei in its Coulomb energy of two fragments, a_n that of the
// daughter's mass.  Where the proton width is below least_proton_width_ratio
// of the neutron width it is left out, and the chain of the neutrons alone is
// followed, as without protons.  A nucleus after p protons and n neutrons
// fissions as (Z - p, A - n - p); the nuclei after the same numbers reached in
// either order are one population.
//
// The nuclei that emit carry on with the spread of excitation the
// evaporation spectrum eps rho_n(U_n - eps) leaves them, followed on a grid
// of energies, so that the share of each chance changes smoothly with the
// incident energy: the nuclei of a grid cell that straddles the fission
// threshold fission in proportion to the part of the cell above it.

#include <cstdint>
#include <vector>

#include "input/nuclides.h"
#include "neutrons/nucleus_data.h"

namespace fission {

struct Chance_Parameters {
    // Ratio a_f / a_n of the level-density parameter at the saddle to that of
    // the nucleus after neutron emission.
    double saddle_level_density_ratio = 1.0;
    // K0 = hbar^2 / (2 m_n r0^2) (MeV), with which the neutron width scales
    // as 1 / K0 through the inverse cross-section pi (r0 A^(1/3))^2.
    double neutron_width_energy = 10.0;
    // Step (MeV) of the energy grid that carries the nuclei from one chance
    // to the next; a numerical setting, not physics.
    double energy_step = 0.01;
    // The proton's Coulomb barrier: the radius constant r0 (fm) and the
    // distance d (fm) of the surfaces, those of the model's Coulomb energy
    // of two touching fragments (1.16 fm and its tip distance, 1 fm).
    double coulomb_radius = 1.16;
    double coulomb_distance = 1.0;
    // The least ratio of the proton width to the neutron width at which
    // proton emission is followed: below it no share changes by more than
    // this ratio.
    double least_proton_width_ratio = 1e-6;
};

// Bounds of the energy step (MeV): finer costs time for nothing, coarser
// blurs the thresholds.
constexpr double Finest_Step = 0.001;
constexpr double Coarsest_Step = 1.0;

// Input_Error unless the ratio, the energy and the radius are positive
// finite numbers, the distance finite and not negative, the least width
// ratio not negative (infinity: no protons), and the step within its
// bounds.
void Validate(const Chance_Parameters& parameters);

// I_n and I_f above, in closed form (0 for U <= 0).
double Neutron_Phase_Space(double U, double a);
double Fission_Phase_Space(double U, double a);

// The Coulomb barrier (MeV) of a proton leaving (Z, A).
double Proton_Coulomb_Barrier(int32_t Z, int32_t A, const Chance_Parameters& parameters = {});

struct Chance {
    int32_t neutrons_before = 0;    // emitted before the fission: 0 for the first chance
    double probability = 0;         // share of all fissions
    double excitation_energy = 0;   // mean excitation of the nuclei that fission (MeV)
    int32_t protons_before = 0;     // protons emitted before the fission
    double proton_kinetic_energy = 0;  // of those protons together, mean over the nuclei that fission (MeV)
};

// The chances with a share above 0, their probabilities summing to 1, in
// order of the particles emitted before (then of the protons among them);
// a compound nucleus whose fission no chance reaches over a barrier (it
// fissions below its barrier, or is given too little energy) has the first
// chance alone.  `excitation` is that of `compound` (MeV).
std::vector<Chance> Fission_Chances(Nuclide compound, double excitation, const Nucleus_Data& data,
                                    const Chance_Parameters& parameters = {});

}  // namespace fission
