#pragma once
// Ground-state masses and odd-even terms from the built-in nuclear tables.
// Binding energies are negative (more negative binds more); shell and
// pairing terms follow the same sign.

#include <cstdint>

// Odd-even term of the binding energy: -12/sqrt(A) per even nucleon number.
float U_Pairing(int32_t Z, int32_t A);
// Liquid-drop deformation energy: energy at beta minus that of the sphere.
float U_Def_Energy(float Z, float A, float beta);
// Computed binding energy of the nucleus deformed to beta, from the
// macroscopic table (liquid drop, with a warning, where the table has none).
float U_Binding_Macro(float Z, float A, float beta);
// Shell-correction energy as the model uses it (positive values damped by 0.3).
float U_Shell(int32_t Z, int32_t A);
// Ground-state binding energy: measured where known, computed otherwise.
float U_Binding(int32_t Z, int32_t A);
// Ground-state shell-plus-pairing correction.
float U_Shell_Pairing(int32_t Z, int32_t A);
// Smoothed ground-state shell correction without pairing (five-point mean).
float U_Shell_Smooth(int32_t Z, int32_t A);
