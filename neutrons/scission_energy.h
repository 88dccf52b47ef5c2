#pragma once
// The energy balance of one split of the compound nucleus into two
// fragments, and how the fragments share the excitation.
//
//   E* + Q = TKE + TXE
//
// Q from the ground-state masses of the compound nucleus and of the two
// fragments; TKE, the total kinetic energy of the fragments before neutron
// emission, the Coulomb repulsion of the two deformed fragments at
// scission plus the kinetic energy of the motion towards scission; TXE,
// what the fragments keep as excitation, the rest.  Each fragment's share
// of TXE is the sum of
//   - the rotational energy of its spin;
//   - its intrinsic excitation at scission (the calculation's, with its
//     energy sorting between the two fragments);
//   - its deformation energy at scission above its ground state.  The
//     calculation's deformations describe a compact configuration (the
//     fragments' tips 1 fm apart); the neck stretches them further before
//     it ruptures, and the stretch deforms both alike, so that each
//     fragment's deformation energy grows in proportion to its compact
//     one: the liquid-drop energy of its deformation above the sphere,
//     plus, for a fragment whose ground state a shell holds spherical
//     (negative shell correction), the part of the shell correction the
//     deformation destroys.  The fragment that carries its channel's shell
//     (the heavy one of channels 1 to 3, the light one of channel 4, both
//     of channels 5 and 6) sits in that shell's minimum and is held there
//     (channel_shell 1): it does not stretch.  Beyond the shell's mass
//     range the hold fades (channel_shell below 1, prompt_neutrons.cpp),
//     and the fragment stretches with the part its shell no longer holds.
//     Every fragment counts at least a small
//     least_deformation_energy in that proportion (its neck stub).  What
//     the balance leaves after rotation and intrinsic excitation is the
//     deformation energy of both.
// TKE fluctuates about its mean with a Gaussian of width sigma (the
// scission distance fluctuates): each fragment's deformation at scission
// fluctuates on its own, by its stretch share s_f of the fluctuation's
// energy, and the kinetic energy takes what their excitations leave, so
// that per fission
//   E_1 = m_1 + sqrt(s_1) sigma X_1,  E_2 = m_2 + sqrt(s_2) sigma X_2,
//   TKE = TKE_0 - sqrt(s_1) sigma X_1 - sqrt(s_2) sigma X_2,
// X_1, X_2 independent unit normal variables (s_1 + s_2 = 1, so TKE has
// the width sigma), each cut below where its fragment's excitation would
// fall below 0.

#include <cstdint>

namespace fission {

// The physical constants of the energy balance, each documented in
// prompt_neutrons.h.
struct Scission_Parameters {
    double tip_distance;                // fm
    double pre_scission_kinetic_energy; // MeV
    double kinetic_energy_width;        // sigma_TKE / TKE of one split
    double shell_deformation_range;     // beta scale of the shell's decay with deformation
    double least_deformation_energy;    // MeV, the least compact deformation energy a fragment counts with
    double yrast_inertia_fraction;      // moment of inertia of the cold fragment over the rigid sphere's
};

// One fragment at scission, as the calculation leaves it.
struct Scission_Fragment {
    int32_t Z = 0, A = 0;
    double deformation = 0;          // quadrupole deformation beta at scission
    double drop_energy = 0;          // liquid-drop energy of that deformation above the sphere (MeV)
    double shell_correction = 0;     // of the ground state (MeV, negative binds more)
    double spin = 0;                 // root-mean-square angular momentum (hbar)
    double intrinsic_excitation = 0; // the calculation's, at scission (MeV)
    double channel_shell = 0;        // how firmly its channel's shell holds it: 1 fully, 0 not (1/2 each at symmetry)
};

// What the energy balance gives each fragment.
struct Fragment_Share {
    double compact_deformation_energy = 0;  // in the calculation's compact configuration (MeV)
    double deformation_energy = 0;  // at scission above the ground state, at X = 0 (MeV)
    double rotational_energy = 0;   // of its spin, on the yrast line (MeV)
    double share = 0;               // s: its share of the deformation energy and of its fluctuation
    double mean_excitation = 0;     // m: its excitation at X = 0 (MeV)
    double width = 0;               // sqrt(s) sigma: the standard deviation of its excitation (MeV)
    double lowest = 0;              // the cut in X: below it the fragment would have less than 0
};

struct Split_Energy {
    double q_value = 0;           // E(compound) - E(fragment 1) - E(fragment 2), ground states (MeV)
    double coulomb_energy = 0;    // of the fragments at scission (MeV)
    double kinetic_energy = 0;    // TKE_0: TKE at X = 0 (MeV)
    double width = 0;             // sigma (MeV)
    double excitation = 0;        // TXE at X = 0 (MeV)
    Fragment_Share fragment[2];
};

// Rotational energy J (J + 1) hbar^2 / (2 I) of a fragment of mass A with
// root-mean-square spin J, I the fraction of the rigid sphere's moment of
// inertia (radius 1.16 A^(1/3) fm).
double Rotational_Energy(int32_t A, double spin, double inertia_fraction);

// The Myers-Swiatecki dependence of a shell correction on the deformation,
// (1 - 2 t^2) exp(-t^2) with t = beta / range.
double Shell_Decay(double beta, double range);

// The mean and mean square of the TKE over the fissions of the split, the
// fragments' fluctuations cut where they are.
struct Kinetic_Moments {
    double mean, mean_square;
};
Kinetic_Moments Kinetic_Energy_Moments(const Split_Energy& split);

// The balance of the split of a compound nucleus with excitation E* (MeV)
// into the two fragments; Q from the ground-state masses and the Coulomb
// energy at the parameters' tip distance are given by the caller.
Split_Energy Balance_Split(const Scission_Fragment& one, const Scission_Fragment& two, double compound_excitation,
                           double q_value, double coulomb_energy, const Scission_Parameters& parameters);

}  // namespace fission
