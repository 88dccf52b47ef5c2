#pragma once
// One case of the calculation in the field's own words: a target struck by a
// projectile of some kinetic energy (a photon: its energy, all of which the
// target takes as excitation), or a compound nucleus at an excitation
// energy, at an energy above its fission barrier, or fissioning
// spontaneously; and the angular momentum of the compound nucleus.

#include <cstdint>
#include <string>

#include "input/case_file.h"
#include "input/nuclides.h"

namespace fission {

struct Case {
    Nuclide nucleus;        // the target for neutron, proton, alpha and photon; else the compound nucleus itself
    Projectile projectile;  // what the energy means
    double energy_MeV;      // kinetic energy in the laboratory, excitation energy, or energy above the barrier
    double spin;            // angular momentum of the compound nucleus (hbar)
};

// Highest excitation energy of the compound nucleus (MeV) where this
// low-energy model is taken to hold.
constexpr double Highest_Excitation_MeV = 100.0;
// Highest angular momentum of the compound nucleus (hbar) accepted.
constexpr double Highest_Spin = 100.0;

// Whether the projectile strikes a target (neutron, proton, alpha, photon):
// the case's nucleus is then the target, and its energy the projectile's
// kinetic energy in the laboratory (the photon's energy).  A photon brings
// no nucleons: the compound nucleus is the target, at the photon's energy.
bool Strikes_Target(Projectile projectile);

// The compound nucleus that fissions: target plus projectile.
Nuclide Compound_Nucleus(const Case& c);

// The calculation's entrance kind for the projectile: 2 neutron, 12 proton,
// 22 alpha, 1 excitation energy (a photon's energy; spontaneous fission:
// 0 MeV), 0 energy above the fission barrier.
int32_t Entrance_Kind(Projectile projectile);

// Refuses, with an Input_Error naming the problem, a case the calculation
// cannot treat: a compound nucleus outside the supported range, a value that
// is not finite, a negative kinetic or excitation energy, an excitation
// energy above Highest_Excitation_MeV, a spin outside 0..Highest_Spin, or an
// energy given with spontaneous fission.
void Validate_Case(const Case& c);

// The least angular momentum (hbar) the compound nucleus of the case can
// have: 0 for an even mass number, 1/2 for an odd one.  The spin of a case
// the user does not give.
double Lowest_Spin(const Case& c);

// Refuses, with an Input_Error, a spin the compound nucleus cannot have: a
// nucleus of even mass number has whole spins (0, 1, 2, ...), one of odd
// mass number half-whole spins (1/2, 3/2, ...).  For the cases users ask
// for; the calculation itself takes any spin (the chances of
// multiple-chance fission keep the case's).
void Check_Spin_Of_Compound(const Case& c);

// "U-235 + n 0.0253 eV", "U-238 + gamma 12 MeV", "U-236 E*=6.5 MeV", "Cf-252 spontaneous", ...
std::string Case_Description(const Case& c);

}  // namespace fission
