#pragma once
// Fission yields for a case in which the compound nucleus may emit neutrons
// before it fissions (multiple-chance fission, fission_chances.h): the
// calculation's yields of every chance, weighted by its probability, before
// and after prompt-neutron emission, with the neutrons emitted before
// fission counted in nu-bar.
//
// The first chance is the case itself, calculated as asked (its result is
// handed in, not calculated again), whatever the projectile.  The chance
// after k neutrons (and p protons, where proton emission competes) is one
// more calculation, an excitation-energy case of (Z - p, A - k - p) at the
// mean excitation of the nuclei that fission there, with the spin of the
// case (the particles carry little angular momentum away).  Its
// pre-fission particles carry what energy conservation leaves them: the
// compound nucleus' excitation less their separation energies and that
// mean excitation, the protons' part of it followed along the chain.  Where the share of the second chance is 0 (below its
// threshold) the result is the single calculation's.  The chain stops at
// a nucleus the calculation does not treat; the shares of the chances
// before it are scaled up to make 1.

#include <string>
#include <vector>

#include "neutrons/fission_chances.h"
#include "neutrons/nuclide_table.h"
#include "neutrons/prompt_neutrons.h"
#include "results/calculation_result.h"
#include "results/case.h"

namespace fission {

struct Multi_Chance_Parameters {
    Chance_Parameters chances;
    Prompt_Neutron_Parameters prompt;
};

struct Fission_Chance {
    int32_t neutrons_before = 0;            // emitted before the fission
    double probability = 0;                 // share of all fissions
    double pre_fission_kinetic_energy = 0;  // of those neutrons together (MeV)
    double pre_fission_separation_energy = 0;  // spent on unbinding them, and the protons (MeV)
    int32_t protons_before = 0;                      // protons emitted before the fission
    double pre_fission_proton_kinetic_energy = 0;    // of those protons together (MeV)
    Calculation_Result result;              // its calculation
    Post_Neutron_Result post_neutron;       // and the prompt neutrons of its fragments
};

struct Multi_Chance_Result {
    Nuclide compound;              // before any neutron is emitted
    double excitation_energy = 0;  // of the compound nucleus (MeV)
    std::vector<Fission_Chance> chances;
    // Per fission (sum 2), weighted over the chances: the calculation's
    // fragment yields, and the yields after prompt-neutron emission.
    Nuclide_Table pre_neutron_yield;
    Nuclide_Table post_neutron_yield;
    std::vector<double> nu_by_mass;    // prompt neutrons of the fragments of pre-neutron mass 0..A_CN
    double pre_fission_neutrons = 0;   // per fission
    double prompt_neutrons = 0;        // from the fragments, per fission
    double nu_bar = 0;                 // the two together
    std::vector<double> multiplicity;  // P(nu) per fission, pre-fission neutrons included
    double mean_neutron_energy = 0;    // over all the neutrons; the fragments' in their own frame (MeV)
    // Per fission, weighted over the chances: the pre-fission particles'
    // share of the compound nucleus' excitation, exactly
    //   excitation_energy = pre_fission_separation_energy + pre_fission_kinetic_energy
    //                       + pre_fission_proton_kinetic_energy + energies.balance.compound_excitation,
    // and what the chances' fissions make of the rest (each chance's
    // Fission_Energies weighted by its share; the TKE width over all of
    // them).  The neutron spectrum, its mean and prompt_neutron_energy count
    // the pre-fission neutrons, each with the evaporation spectrum of the
    // temperature that gives it its chance's mean energy, the compound
    // nucleus' recoil left out.
    double pre_fission_separation_energy = 0;  // of the neutrons and the protons
    double pre_fission_kinetic_energy = 0;     // of the neutrons
    double pre_fission_proton_kinetic_energy = 0;
    double pre_fission_protons = 0;            // per fission
    Fission_Energies energies;
    std::string diagnostics;           // the chances' and their fragments' notes on liquid-drop masses
};

// The chances of the case of `first`, the results layer's calculation of
// it as asked, which serves as the first chance.  Throws Input_Error for
// bad parameters, and Calculation_Error when a later chance's calculation
// has no finite result.
Multi_Chance_Result Calculate_Multi_Chance(const Calculation_Result& first,
                                           const Multi_Chance_Parameters& parameters = {});
// The same, bit for bit, starting from the neutron thresholds of fragment
// nuclei that earlier cases worked out (empty: none), to which the chances
// add theirs.
Multi_Chance_Result Calculate_Multi_Chance(const Calculation_Result& first, const Multi_Chance_Parameters& parameters,
                                           Neutron_Cascade::Known_Thresholds& thresholds);

}  // namespace fission
