#pragma once
// The three nuclear tables, indexed (N, Z): loaded once by the program
// before any calculation and then only read, by every thread.

#include "numeric/bounded_array.h"

extern BoundedArray<float> BE_Macro;  // (N 0..203, Z 0..136) macroscopic binding energy (MeV, negative); 0 where absent
extern BoundedArray<float> BE_Exp;    // (N 0..203, Z 0..136) measured binding energy (MeV, negative); -1e11 where absent
extern BoundedArray<float> E_Shell;   // (N 0..203, Z 0..136) ground-state shell correction (MeV); 0 where absent

// Absence marker of the measured table: -1.0e11 as a 32-bit float (-99999997952.0).
constexpr float Measured_Absent = -1.0e11f;

// Allocates the three tables, zero-filled.
void Allocate_Nuclear_Tables();
