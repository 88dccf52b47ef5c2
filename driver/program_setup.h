#pragma once
// Everything the program does before its calculation: console at column 0,
// model parameters, the shared arrays, the three nuclear tables.  The
// program, the dump tool and the tests all start from this state.

#include <cstdio>

void Prepare_Model(std::FILE* console = stdout);
