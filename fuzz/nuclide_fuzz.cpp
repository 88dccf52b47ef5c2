// Nuclide names on arbitrary bytes: refused with a one-line Input_Error, or
// a nuclide with 1 <= Z <= A <= 999 whose printed name reads back to it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/input_fuzz_checks.h"
#include "input/nuclides.h"

using namespace fission;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto nuclide = Value_Or_Refusal([&] { return Parse_Nuclide(text); });
    if (nuclide) {
        Require(nuclide->Z >= 1 && nuclide->Z <= nuclide->A && nuclide->A <= 999);
        Require(Parse_Nuclide(Nuclide_Name(*nuclide)) == *nuclide);
    }
    return 0;
}
