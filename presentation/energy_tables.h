#pragma once
// The tables of what the energy of a fission becomes (neutrons/:
// Fission_Energies of prompt_neutrons.h, combined over the chances by
// multi_chance.h), in a case's report, so that every format carries them.
//
// Of the single calculation (first chance), for every case with prompt
// neutrons:
//   fission_energy          the balance per fission: E* + Q = TKE + TXE; TXE
//                           as deformation, rotation and intrinsic excitation
//                           and as what the neutrons and gamma rays take; the
//                           energy release as MF1/MT458 gives it
//                           (post_neutron_kinetic_energy, prompt_neutron_energy,
//                           prompt_gamma_energy); total_kinetic_energy and its
//                           width, total_excitation_energy,
//                           prompt_neutron_mean_energy_lab,
//                           prompt_gamma_multiplicity; ternary_kinetic_energy,
//                           the part of TKE the light particles of ternary
//                           fission take (neutrons/ternary_particles.h)
//   energy_by_mass          kinetic_energy_A (mean pre-neutron TKE by
//                           pre-neutron fragment mass), and the fragments'
//                           gamma rays: gamma_multiplicity_A, gamma_energy_A
//   prompt_spectra          prompt_neutron_spectrum chi(E) in the laboratory
//                           (per MeV, normalised to 1) and prompt_gamma_spectrum
//                           (per MeV per fission) at spectrum_energy, 1 keV to
//                           20 MeV on a logarithmic grid: a table without keys,
//                           one row per energy
// Combined over the chances where the case has them, the same tables and
// quantities with the prefix "combined_" (the pre-fission neutrons counted
// in the neutron spectrum, its mean and prompt_neutron_energy, and their
// separation and kinetic energy in combined_fission_energy; where protons
// are emitted before fission, their kinetic energy too, their separation
// with the neutrons').

#include "cases/case_result.h"
#include "presentation/case_report.h"
#include "results/calculation_result.h"

namespace fission {

// The tables above.
void Add_Energy_Tables(const Calculation_Result& r, const Case_Neutrons& neutrons, const Report_Settings& settings,
                       Case_Report& report);

}  // namespace fission
