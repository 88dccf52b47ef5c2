#pragma once
// Fission barriers and stiffness of the compound nucleus.

#include <cstdint>

// Fission barrier (MeV) from the Thomas-Fermi fit of macroscopic barriers;
// option 0: macroscopic; 1..3: with empirical proton-number terms and
// ground-state corrections; 4: macroscopic less the smoothed shell term.
float BFTF(float Z, float A, int32_t option);
// BFTF plus an empirical correction in Z^3/A that can only lower the barrier.
float U_Barrier(float Z, float A, int32_t option);
// Rising and falling branches of the stiffness fit in the effective fissility x.
float U_Stiff_Rise(float x);
float U_Stiff_Fall(float x);
// Stiffness (MeV) of the macroscopic potential against mass asymmetry; L is
// the angular momentum, kappa the isospin coefficient.
float U_Stiffness(float Z, float A, float L, float kappa);
// Rising branch of the stiffness alone.
float U_Stiffness_Rise(float Z, float A, float L, float kappa);
// Per-nucleus correction (MeV) of the barrier of the symmetric channel.
float U_Sym_Barrier_Corr(int32_t Z, int32_t A);
