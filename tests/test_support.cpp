#include "tests/test_support.h"

#include "calculation/shared_state.h"
#include "driver/console.h"
#include "driver/program_setup.h"

namespace {
std::string Captured;  // console output of the code under test
bool Prepared = false;  // whether the model state has been set up
}  // namespace

void Prepare_Model_Once() {
    if (!Prepared) {
        Prepare_Model();
        Prepared = true;
    }
    Console_Capture(&Captured);
}

void Set_Compound_Nucleus(int32_t Z, int32_t A) {
    Z_CN = Z;
    A_CN = A;
    N_CN = A - Z;
}

std::string Take_Console_Output() {
    std::string text;
    text.swap(Captured);
    return text;
}
