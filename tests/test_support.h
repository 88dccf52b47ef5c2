#pragma once
// Shared set-up of the tests: the model state as the program has it before
// its calculation, and capture of the console output.

#include <cstdint>
#include <string>

// Sets the parameters, allocates the shared arrays and loads the built-in
// tables (once per test process); the console then writes into a buffer.
void Prepare_Model_Once();

// Sets the compound nucleus of a stage run on its own: Z_CN, A_CN, N_CN.
void Set_Compound_Nucleus(int32_t Z, int32_t A);

// Console output written since the last call (or since preparation), which
// is then cleared.
std::string Take_Console_Output();
