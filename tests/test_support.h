#pragma once
// Shared set-up of the core's tests: the model state of a freshly started
// program, and capture of the console output.

#include <cstdint>
#include <string>

// Sets the parameters and loads the built-in tables (once per test process),
// then returns the shared state to that of a fresh program, so that no test
// sees what an earlier one left; the console then writes into a buffer.
void Prepare_Fresh_Model();

// Sets the compound nucleus of a stage run on its own: Z_CN, A_CN, N_CN.
void Set_Compound_Nucleus(int32_t Z, int32_t A);

// Console output written since the last call (or since preparation), which
// is then cleared.
std::string Take_Console_Output();

// The calling thread's whole shared state as bytes: every scalar, the
// working copies' effect through the scalars, Yield_Mode and every element of
// every long-lived array.  Two calculations agree bit for bit when these agree.
std::string Shared_State_Bytes();

// Runs U_Yields(Z, A, E, J) on a fresh state and returns Shared_State_Bytes()
// followed by what the calculation printed.
std::string Fresh_Calculation(int32_t Z, int32_t A, float E, float J);
