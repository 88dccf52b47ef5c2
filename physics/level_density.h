#pragma once
// Level densities, nuclear temperatures and the descent energy from saddle to scission.

#include <cstdint>

#include "numeric/float32.h"

// Fermi-gas level-density parameter a (1/MeV).
float U_Level_Param(float A);
// Constant temperature (MeV) for shell correction S, times the factor y.
float U_Temp_Const(float A, float S, float y);
// Fermi-gas temperature (MeV) at excitation energy E.
float U_Temp_FG(float E, float A);
// Temperature (MeV) from the level density by a finite difference over
// 0.1 MeV, with damped shell and pairing terms when the flags are 1, never
// below the constant temperature.
float U_Temp(float Z, float A, float E, int32_t use_shell, int32_t use_pairing, float y, float d);
// Potential energy (MeV) gained from saddle to scission, never negative; c is an offset.
float U_E_Descent(float Z, float A, float c);

// ---- U_Temp in parts, for stages that take many temperatures ----
// U_Temp(Z, A, E, use_shell, use_pairing, y, d) is
// U_Temp_Of(U_Temp_Nucleus(Z, U_Mass_Power(A), use_shell, use_pairing, y), U_Temp_Energy(E), d):
// the terms of the nucleus and those of the energy are formed once and
// combined per temperature, with the same value bit for bit.

// A^0.6666667, the power of the mass number in the level-density parameter
// and in the constant temperature, in double; the wide power is formed only
// where a formula falls back to its wide evaluation.
struct Mass_Power {
    float A;
    double in_double;
};
Mass_Power U_Mass_Power(float A);
// U_Level_Param and U_Temp_Const from that power.
float U_Level_Param_Of(const Mass_Power& power);
float U_Temp_Const_Of(const Mass_Power& power, float S, float y);

// What U_Temp takes from the nucleus.
struct Temp_Nucleus {
    float a;      // level-density parameter, 0.95 U_Level_Param(A)
    float S;      // shell correction, 0 without the shell term
    float P;      // pairing term, 0 without it
    float T_min;  // constant temperature, the lower bound
};
Temp_Nucleus U_Temp_Nucleus(float Z, const Mass_Power& power, int32_t use_shell, int32_t use_pairing, float y);

// What U_Temp takes from the excitation energy E: the damping of the shell
// correction, 1 - exp(-Shell_Damping E), at E and at E + 0.1 MeV.
struct Temp_Energy {
    float E;
    float E2;      // E + 0.1
    wide fade;     // damping factor at E
    wide fade_2;   // damping factor at E2
};
Temp_Energy U_Temp_Energy(float E);

float U_Temp_Of(const Temp_Nucleus& nucleus, const Temp_Energy& energy, float d);

// ---- The formulas of U_Temp in double, each with its wide original ----
// The fast evaluation gives the float of the wide one (numeric/certain_float.h);
// In_Double returns false where it cannot be sure, and the public function
// then evaluates the wide formula.

// Fermi-gas level density exp(2 sqrt(a U)) / U^1.25, rounded to float.
float U_Level_Density(float a, float U);
float U_Level_Density_Wide(float a, float U);
bool U_Level_Density_In_Double(float a, float U, float& rho);
// The level-density parameter, and the constant temperature 1 / (A^0.6666667 s) before its factor y.
float U_Level_Param_Wide(float A);
bool U_Level_Param_In_Double(const Mass_Power& power, float& a);
float U_Const_Temperature_Wide(float A, double s);
bool U_Const_Temperature_In_Double(const Mass_Power& power, double s, float& T);
// Temperature 0.1 / (ln rho2 - ln rho1) of two level densities 0.1 MeV apart.
float U_Log_Slope_Temp(float rho1, float rho2);
float U_Log_Slope_Temp_Wide(float rho1, float rho2);
bool U_Log_Slope_Temp_In_Double(float rho1, float rho2, float& T);
