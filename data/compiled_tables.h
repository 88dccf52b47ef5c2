#pragma once
// The three built-in nuclear tables as compiled data: every cell of
// BE_Macro, BE_Exp and E_Shell, (N 0..203, Z 0..136) with Z running
// fastest, exactly as reading the tables' texts (data/*.txt through
// data_stream.h and the driver's table loading) leaves it, absence markers
// included.  Written at build time by tools/make_compiled_tables.cpp, so
// that a program copies the tables instead of reading 64,000 decimal texts.

#include <cstddef>

constexpr std::size_t Compiled_Table_Cells = 204 * 137;

extern const float Compiled_Macro_Table[Compiled_Table_Cells];     // BE_Macro (MeV)
extern const float Compiled_Measured_Table[Compiled_Table_Cells];  // BE_Exp (MeV; Measured_Absent where absent)
extern const float Compiled_Shell_Table[Compiled_Table_Cells];     // E_Shell (MeV)
