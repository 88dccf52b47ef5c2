#pragma once
// Everything the program does before its calculation: console at column 0,
// model parameters, the nuclear tables, the shared arrays.  The program, the
// other programs and the tests all start from this state.
//
// The parameters and tables are set and loaded once per process; the
// console and the shared arrays belong to the calling thread.

#include <cstdio>

void Prepare_Model(std::FILE* console = stdout);
