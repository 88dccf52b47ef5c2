#pragma once
// The light charged particles of ternary fission: in a few fissions per
// thousand a light particle (mostly a long-range alpha) leaves the neck at
// scission beside the two fragments.  Their yields per fission come from
// published systematics, not from the calculation, and stand apart from the
// binary fragment yields: the fragments of every fission still count twice
// (their yields sum to 2), and no sum of binary yields holds a light
// particle.
//
// The long-range alphas rise with the fissility Z^2/A of the fissioning
// nucleus and fall with its excitation:
//
//   Y(4He) = max(0, Y_ref + s (Z^2/A - x_ref)) exp(-E* / E_T),
//
// Y_ref = 3.27e-3 per fission at x_ref = 98^2/252 (Cf-252, spontaneous
// fission: S. L. Whetstone and T. D. Thomas, Phys. Rev. 154 (1967) 1174);
// s = 0.5e-3, the rise of the measured probabilities from about 2e-3 to
// 4e-3 over Z^2/A = 35 to 39 (I. Halpern, Annu. Rev. Nucl. Sci. 21 (1971)
// 245; J. Khuyagbaatar, arXiv:2408.01719 (2024)); E_T such that spontaneous
// fission has 25 % more than thermal-neutron fission of the same compound
// nucleus, at E* = 6.5 MeV (C. Wagemans, in The Nuclear Fission Process,
// CRC Press 1991, ch. 12).  The other particles keep their measured ratios
// to the alphas in Cf-252 (Whetstone and Thomas: 1H 5.1e-5, 2H 2.0e-5,
// 3H 1.90e-4, 6He 7.8e-5, 8He 5.9e-6 per fission; lithium and beryllium
// were measured by element only and are left out).  Each carries the mean
// kinetic energy measured for it, which in a ternary fission comes out of
// the kinetic energy of the fragments.

#include <cstdint>
#include <vector>

#include "input/nuclides.h"
#include "neutrons/multi_chance.h"
#include "results/calculation_result.h"

namespace fission {

struct Ternary_Parameters {
    double alpha_reference = 3.27e-3;         // 4He per fission at the reference fissility, E* = 0
    double reference_fissility = 98.0 * 98.0 / 252.0;  // Z^2/A of Cf-252
    double alpha_slope = 0.5e-3;              // per unit of Z^2/A
    double spontaneous_over_thermal = 1.25;   // 4He of spontaneous over thermal-neutron fission
    double thermal_excitation = 6.5;          // MeV: E* of thermal-neutron fission of an actinide
};

// One light particle: its charge and mass numbers, yield per fission and
// mean kinetic energy (MeV).
struct Ternary_Particle {
    int32_t Z = 0, A = 0;
    double yield = 0;
    double mean_kinetic_energy = 0;
};

// The particles of a nucleus fissioning at the excitation E* (MeV), in the
// order 1H, 2H, 3H, 4He, 6He, 8He.
std::vector<Ternary_Particle> Ternary_Particles(Nuclide fissioning, double excitation,
                                                const Ternary_Parameters& parameters = {});

// Those of the single calculation: its compound nucleus at its excitation.
std::vector<Ternary_Particle> Ternary_Particles(const Calculation_Result& calculation);

// Those of multiple-chance fission: every chance's nucleus at its own
// excitation, weighted by its share.
std::vector<Ternary_Particle> Ternary_Particles(const Multi_Chance_Result& chances);

// Per fission: the particles together, and the kinetic energy they take.
double Ternary_Yield(const std::vector<Ternary_Particle>& particles);
double Ternary_Kinetic_Energy(const std::vector<Ternary_Particle>& particles);

}  // namespace fission
