#pragma once
// Deformed liquid-drop energy (Lysekil parameters of the Myers-Swiatecki
// formula) and the Coulomb interaction of two touching deformed fragments.

// Binding energy (MeV, negative when bound) of a nucleus of proton number Z
// and mass number A (both may be fractional) at quadrupole deformation beta.
float LYMASS(float Z, float A, float beta);

// Coulomb interaction energy (MeV) of two deformed fragments whose tips are
// d fm apart.
float U_Coulomb_Frag(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d);
