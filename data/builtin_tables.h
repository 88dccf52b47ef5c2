#pragma once
// Texts of the three built-in nuclear tables, embedded at build time from
// data/macro_table.txt, data/measured_table.txt and data/shell_table.txt.

extern const char* const Built_In_Macro_Table;     // macroscopic binding energies, N = 1..203 by Z = 1..136
extern const char* const Built_In_Measured_Table;  // measured binding energies: records Z A value, end record -1 -1 -1
extern const char* const Built_In_Shell_Table;     // ground-state shell corrections, N = 1..203 by Z = 1..136
