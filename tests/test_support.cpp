#include "tests/test_support.h"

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

std::string Take_Console_Output() {
    std::string text;
    text.swap(Captured);
    return text;
}
