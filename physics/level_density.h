#pragma once
// Level densities, nuclear temperatures and the descent energy from saddle to scission.

#include <cstdint>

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
