#pragma once
// Deformations of the nascent fragments and their charge polarisation.

#include <cstdint>

#include "physics/liquid_drop.h"

// Energy (MeV) of a pair of touching fragments: Coulomb interaction plus
// their two liquid-drop energies.
float U_Pair_Energy(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d);

// Linear deformation law (Z - Z0) * slope / 20; law 1 and law 2 take different parameter pairs.
float U_Beta_Law1(int32_t Z, float Z0, float slope);
float U_Beta_Law2(int32_t Z, float Z0, float slope);

// Smooth bump 16 t^2 (1 - t)^2 between lo and hi (0 within 0.001 of a bound and outside).
float U_Bump(float x, float lo, float hi);

// Mean proton number of fragment 1 of the split A1 + A2 of a compound
// nucleus of proton number Z_CN, from the parabola through the pair energies
// at three charge divisions.
float U_Z_Pol(int32_t Z_CN, int32_t A1, int32_t A2, float beta1, float beta2, float d);

// What U_Z_Pol takes from the split alone: the charge z1 of fragment 1 at
// unchanged charge density and the deformation-independent terms of both
// fragments at the three charge divisions z1 - 1, z1, z1 + 1.
// U_Z_Pol(Z_CN, A1, A2, ...) is U_Z_Pol_Of(U_Z_Pol_Split(Z_CN, A1, A2), ...), bit for bit.
struct Z_Pol_Split {
    float z1;
    Drop_Terms fragment_1[3];
    Drop_Terms fragment_2[3];
};
Z_Pol_Split U_Z_Pol_Split(int32_t Z_CN, int32_t A1, int32_t A2);
float U_Z_Pol_Of(const Z_Pol_Split& split, float beta1, float beta2, float d);

// Deformation pair that minimises the energy of two touching fragments,
// searched from (s1, s2); o1 and o2 are written only when a lower point is
// found (callers pass the start pair in them).
void U_Beta_Opt(float A1, float A2, float Z1, float Z2, float d, float s1, float s2, float& o1, float& o2);
