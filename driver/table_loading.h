#pragma once
// Loading of the three built-in nuclear tables into BE_Macro, BE_Exp and
// E_Shell, indexed (N, Z).

#include "data/data_stream.h"

// Macroscopic binding energies: N = 1..203 (outer) by Z = 1..136 (inner).
void Load_Macro_Table(DataStream& stream);
// Measured binding energies: every cell preset to the absence marker, then
// records (Z, A, value) stored at N = A - Z until the end record's Z < 0.
void Load_Measured_Table(DataStream& stream);
// Ground-state shell corrections, in the layout of the macroscopic table.
void Load_Shell_Table(DataStream& stream);
