#pragma once
// Shared set-up of the tests: the model state as the program has it before
// its calculation, and capture of the console output.

#include <string>

// Sets the parameters, allocates the shared arrays and loads the built-in
// tables (once per test process); the console then writes into a buffer.
void Prepare_Model_Once();

// Console output written since the last call (or since preparation), which
// is then cleared.
std::string Take_Console_Output();
