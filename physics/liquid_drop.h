#pragma once
// Deformed liquid-drop energy (Lysekil parameters of the Myers-Swiatecki
// formula) and the Coulomb interaction of two touching deformed fragments.

#include <cstdint>

#include "numeric/float32.h"

// Binding energy (MeV, negative when bound) of a nucleus of proton number Z
// and mass number A (both may be fractional) at quadrupole deformation beta.
float LYMASS(float Z, float A, float beta);

// Coulomb interaction energy (MeV) of two deformed fragments whose tips are
// d fm apart.
float U_Coulomb_Frag(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d);

// The terms of a nucleus' liquid-drop energy and of its half-length that do
// not depend on its deformation, for searches that deform one nucleus many
// times.  Each holds exactly the value the full formula forms on its way, so
// the energies below equal LYMASS and U_Coulomb_Frag bit for bit.
struct Drop_Mass_Terms {
    wide a;            // mass number
    wide surface;      // 17.9439 A^(2/3): surface energy of the sphere before the isospin factor
    wide cube_root;    // A^(1/3), the Coulomb radius
    wide diffuseness;  // 1.1529 / A
    wide half_length;  // A^0.3333333, half-length of the undeformed fragment in units of r0
    double half_length_double;  // the same double value, for the evaluation in double
};
struct Drop_Terms {
    Drop_Mass_Terms mass;
    wide z;         // proton number
    wide z_sq;      // its square
    float isospin_factor;  // K = 1 - 1.7826 I^2
};

// The deformation-independent terms of a nucleus of mass number A, and of
// proton number Z on top of them.
Drop_Mass_Terms U_Drop_Mass_Terms(float A);
Drop_Terms U_Drop_Terms(float Z, const Drop_Mass_Terms& mass);
Drop_Terms U_Drop_Terms(float Z, float A);

// LYMASS of that nucleus at deformation beta.
float LYMASS_Of(const Drop_Terms& nucleus, float beta);
// Half-length of a fragment at deformation beta, A^0.3333333 (1 + 0.6666667 beta), in units of r0.
wide U_Half_Length(const Drop_Mass_Terms& fragment, float beta);
// The charge factor 1.44 Z1 Z2 (MeV fm) of the Coulomb interaction.
wide U_Coulomb_Charge(float Z1, float Z2);
// U_Coulomb_Frag from the charge factor and the two half-lengths.
float U_Coulomb_Of(wide charge, wide half_1, wide half_2, float d);

// U_Half_Length and U_Coulomb_Charge in double, and U_Coulomb_Of from them:
// the float of the wide formula where the evaluation in double is sure of
// it (numeric/certain_float.h), false otherwise.  The half-length in double
// is not a number for a deformation below -0.75 (or none), where its error
// bound does not hold, and U_Coulomb_In_Double then declines.
double U_Half_Length_Double(const Drop_Mass_Terms& fragment, float beta);
double U_Coulomb_Charge_Double(float Z1, float Z2);
bool U_Coulomb_In_Double(double charge, double half_1, double half_2, float d, float& coulomb);
// U_Coulomb_In_Double for the n pairs (half_1[i], half_2[i]): coulomb[i]
// where certain[i] is true.
void U_Coulomb_Row_In_Double(double charge, const double* half_1, const double* half_2, int32_t n, float d,
                             float* coulomb, bool* certain);
