#pragma once
// Prompt-neutron emission from the fragments of one calculation: the
// fragment yields after the neutrons have left (independent yields before
// beta decay, as evaluated libraries give them), the neutron multiplicity
// of every fragment, nu-bar(A), the total nu-bar, P(nu) and the mean
// neutron energy.
//
// Each fragment nuclide of each channel starts from the excitation it has
// once it has relaxed to its ground-state shape:
//
//   intrinsic excitation at scission (Calculation_Result::excitation)
//   + deformation energy of the fragment at scission (the calculation's
//     E_Defo of its channel, side and proton number; channels 5 and 6,
//     whose fragments take the deformation of fragment 2 of channel 1 and
//     of channel 2, that row's)
//   + neck_energy
//
// spread as a Gaussian of standard deviation excitation_width about that
// mean.  Its neutrons follow from the cascade of neutron_cascade.h, with
// the model's own separation energies and level-density parameter.

#include <array>
#include <string>
#include <vector>

#include "neutrons/nuclide_table.h"
#include "results/calculation_result.h"

namespace fission {

struct Prompt_Neutron_Parameters {
    // Standard deviation (MeV) of a fragment's initial excitation about its
    // mean: the spread of the energy at scission between fissions of the
    // same split (total kinetic energy and sharing fluctuate).
    double excitation_width = 5.0;
    // Excitation (MeV) each fragment gains beyond the intrinsic and
    // quadrupole deformation energy the calculation gives it: the surface
    // energy of its stub of the ruptured neck, set free as the stub is
    // drawn in.  The same for both fragments.
    double neck_energy = 4.21;
};

// Input_Error unless the width is positive and both values are finite numbers.
void Validate(const Prompt_Neutron_Parameters& parameters);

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
    // each split of each channel, their emissions independent.
    std::vector<double> multiplicity;
    double mean_neutron_energy = 0;    // mean kinetic energy of the neutrons in their fragment's frame (MeV)
    std::string diagnostics;           // how many fragment nuclei took the liquid-drop mass, if any
};

// Needs a result of the results layer's Calculate on the calling thread's
// prepared model.  Throws Input_Error for bad parameters.
Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& result,
                                         const Prompt_Neutron_Parameters& parameters = {});

}  // namespace fission
