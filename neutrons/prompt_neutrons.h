#pragma once
// Prompt-neutron and prompt-gamma emission from the fragments of one
// calculation, with the energy of every split balanced: the fragment
// yields after the neutrons have left (independent yields before beta
// decay, as evaluated libraries give them), the neutron multiplicity of
// every fragment, nu-bar(A), the total nu-bar, P(nu), the kinetic energy of
// the fragments before and after emission, the neutrons' spectrum in the
// laboratory, and the gamma rays' multiplicity, energy and spectrum.
//
// Each split of each channel (scission_energy.h): E* + Q = TKE + TXE, TKE
// the Coulomb repulsion at scission plus the pre-scission kinetic energy,
// spread as a Gaussian; the fragments share TXE by their rotational
// energy, the calculation's intrinsic excitation and their deformation
// energy at scission; each fragment's deformation fluctuates on its own by
// its share of the kinetic energy's fluctuation.  The neutrons of each
// fragment follow from the cascade of neutron_cascade.h on its excitation
// above the yrast line (the rotational energy is left for gamma rays),
// with the model's own separation energies and level-density parameter
// and temperatures and the spread of the neutrons' own kinetic energies;
// the two fragments' counts are independent, and followed without sampling.

#include <array>
#include <string>
#include <vector>

#include "neutrons/neutron_cascade.h"
#include "neutrons/nuclide_table.h"
#include "results/calculation_result.h"

namespace fission {

struct Prompt_Neutron_Parameters {
    // Distance (fm) between the tips of the two fragments when the neck
    // ruptures, in the Coulomb repulsion of the fragments at their
    // scission deformations (the calculation's, whose compact
    // configuration has the tips 1 fm apart): the stubs of the ruptured
    // neck hold the fragments further apart.  Fixed by the mean
    // pre-neutron TKE of U-235 + thermal neutrons.
    double tip_distance = 4.0096;
    // Share of the potential energy gained from saddle to scission (the
    // calculation's descent energy, less what a channel entered below its
    // barrier lacks) that the fragments carry as kinetic energy of their
    // relative motion at scission; the calculation dissipates its own share
    // into heat.  Fixed by the prompt nu-bar of Cf-252 spontaneous fission.
    double pre_scission_kinetic_fraction = 0.1914;
    // Standard deviation of the TKE of one split over its mean: the
    // fragments' deformations at scission fluctuate between fissions of
    // the same split, each by its share of the deformation energy.
    double kinetic_energy_width = 0.04;
    // Range (in beta) over which deformation destroys a fragment's ground-
    // state shell correction, (1 - 2 t^2) exp(-t^2) with t = beta / range
    // (W. D. Myers and W. J. Swiatecki, Nucl. Phys. 81 (1966) 1).
    double shell_deformation_range = 0.3;
    // Least deformation energy (MeV) in the compact configuration with which
    // a fragment takes its share of the deformation energy at scission:
    // the stub of the ruptured neck that even a fragment spherical in the
    // compact configuration keeps.  It keeps every fragment's excitation
    // spread with the kinetic energy; the saw-tooth's minimum rises with
    // it, and the light fragments' share of the neutrons falls.  Fixed by
    // the mean laboratory energy of the prompt neutrons of U-235 + thermal
    // neutrons.
    double least_deformation_energy = 3.9018;
    // Moment of inertia of a cold fragment on its yrast line over that of
    // the rigid sphere: about one half for deformed nuclei at low spin
    // (A. Bohr and B. R. Mottelson, Nuclear Structure II, 1975).  Fixed
    // within that by the prompt nu-bar of U-235 + thermal neutrons: the
    // rotational energy is what the neutrons cannot take.
    double yrast_inertia_fraction = 0.4428;
};

// Input_Error unless every value is a finite number in its range: the tip
// distance 0..20 fm, the pre-scission kinetic fraction 0..1, the width
// above 0 and below 0.5, the range above 0 and at most 2, the inertia
// fraction above 0 and at most 2.
void Validate(const Prompt_Neutron_Parameters& parameters);

// Where the energy of a fission goes, per fission (MeV).  Exactly
//   compound_excitation + q_value = total_kinetic_energy + total_excitation_energy
//   total_excitation_energy = separation_energy + neutron_kinetic_energy + gamma_energy
//   total_kinetic_energy + neutron_kinetic_energy = post_neutron_kinetic_energy + neutron_lab_energy
// (the recoil of a fragment on emitting a neutron, 1/A of the neutron's
// energy, is left out of the last line).
struct Energy_Balance {
    double compound_excitation = 0;
    double q_value = 0;                   // from the ground-state masses
    double total_kinetic_energy = 0;      // of the fragments before neutron emission
    double total_excitation_energy = 0;   // of the fragments at scission
    double deformation_energy = 0;        // of it: above the ground states
    double rotational_energy = 0;         // of it: of the fragments' spins
    double intrinsic_excitation = 0;      // of it: the calculation's intrinsic excitation
    double separation_energy = 0;         // spent on unbinding the prompt neutrons
    double neutron_kinetic_energy = 0;    // of the prompt neutrons in their fragments' frames
    double gamma_energy = 0;              // of the prompt gamma rays
    double post_neutron_kinetic_energy = 0;  // of the fragments after neutron emission
    double neutron_lab_energy = 0;        // of the prompt neutrons in the laboratory
};

// What the energy of a fission becomes, per fission.  Evaluated files give
// the energy release (MF1/MT458) as post_neutron_kinetic_energy (EFR),
// prompt_neutron_energy (ENP) and prompt_gamma_energy (EGP).
struct Fission_Energies {
    Energy_Balance balance;
    double total_kinetic_energy = 0;        // mean pre-neutron TKE (MeV)
    double total_kinetic_energy_width = 0;  // its standard deviation over all fissions (MeV)
    std::vector<double> kinetic_energy_A;   // mean pre-neutron TKE of the fissions giving a fragment of mass 0..A_CN (MeV; 0 without yield)
    double post_neutron_kinetic_energy = 0; // mean total kinetic energy of the fragments after the neutrons (MeV)
    double total_excitation_energy = 0;     // mean TXE (MeV)
    // Prompt neutrons in the laboratory: the spectrum chi(E) per MeV on
    // spectrum_energy (MeV, Spectrum_Energies of laboratory_emission.h), normalised to
    // 1 over it, and the mean energy (MeV) of the neutrons themselves.
    std::vector<double> spectrum_energy;
    std::vector<double> prompt_neutron_spectrum;
    double prompt_neutron_mean_energy_lab = 0;
    double prompt_neutron_energy = 0;       // kinetic energy of all prompt neutrons per fission, lab (MeV)
    // Prompt gamma rays: per fission, their number and total energy (MeV),
    // their spectrum (gamma rays per fission per MeV on spectrum_energy,
    // its integral the multiplicity), and per fragment of pre-neutron mass
    // 0..A_CN their number and energy (0 without yield).
    double prompt_gamma_multiplicity = 0;
    double prompt_gamma_energy = 0;
    std::vector<double> prompt_gamma_spectrum;
    std::vector<double> gamma_multiplicity_by_mass;
    std::vector<double> gamma_energy_by_mass;
};

struct Post_Neutron_Result {
    Nuclide compound;  // the fissioning nucleus
    // Post-neutron yields per fission (both fragments counted, so they sum
    // to the pre-neutron total, 2), through each channel and summed, over a
    // box that reaches as many neutrons below the calculation's as the
    // fragments emit.
    std::array<Nuclide_Table, Channels> channel_yield;
    Nuclide_Table yield;
    // Over the calculation's box of pre-neutron fragments, the yield-weighted
    // mean over the channels (0 where there is no yield): neutrons the
    // fragment emits, and its mean initial excitation (MeV).
    Nuclide_Table nu;
    Nuclide_Table excitation;
    std::vector<double> nu_by_mass;    // mean neutrons of the fragments of pre-neutron mass 0..A_CN
    double nu_bar = 0;                 // neutrons per fission, both fragments: sum of yield times nu
    // P(nu) per fission, nu = 0, 1, ..., summing to 1: the two fragments of
    // each split of each channel, their counts correlated through the
    // split's kinetic energy.
    std::vector<double> multiplicity;
    double mean_neutron_energy = 0;    // mean kinetic energy of the neutrons in their fragment's frame (MeV)

    Fission_Energies energies;
    std::string diagnostics;           // how many fragment nuclei took the liquid-drop mass, if any
};

// Needs a result of the results layer's Calculate on the calling thread's
// prepared model.  Throws Input_Error for bad parameters.
Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& result,
                                         const Prompt_Neutron_Parameters& parameters = {});
// The same, bit for bit, for one of the chances of a case or a case after
// others: `thresholds` holds the neutron thresholds of the fragment nuclei
// that the earlier chances and cases worked out (empty: none), and
// afterwards this chance's too.
Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& result, const Prompt_Neutron_Parameters& parameters,
                                         Neutron_Cascade::Known_Thresholds& thresholds);

// Figures measurements give of the prompt neutrons.
// The standard deviation of P(nu) over nu = 0, 1, 2, ...
double Multiplicity_Width(const std::vector<double>& multiplicity);
// The mean neutrons of the light and of the heavy fragments of a compound
// nucleus of mass A_CN: nu(A) weighted by the pre-neutron yields Y(A), the
// symmetric split half to each group.
struct Group_Neutrons {
    double light, heavy;
};
Group_Neutrons Light_And_Heavy_Neutrons(const std::vector<double>& mass_yields, const std::vector<double>& nu_by_mass,
                                        int32_t A_CN);

}  // namespace fission
