// The number readers on arbitrary bytes: each either refuses them with a
// one-line Input_Error or gives a finite value; an integer reads as the
// same real, and every real prints and reads back to itself.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/input_fuzz_checks.h"
#include "input/numbers.h"

using namespace fission;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto integer = Value_Or_Refusal([&] { return Parse_Integer(text, "Z"); });
    const auto real = Value_Or_Refusal([&] { return Parse_Real(text, "energy"); });
    const auto single = Value_Or_Refusal([&] { return Parse_Float32(text, "E"); });

    if (integer) {
        Require(real && *real == *integer);
        Require(Parse_Integer(std::to_string(*integer), "Z") == *integer);
    }
    if (real) {
        Require(std::isfinite(*real) && Is_Decimal_Real(text));
        char printed[64];
        const char* end = std::to_chars(printed, printed + sizeof printed, *real).ptr;
        const double again = Parse_Real(std::string_view(printed, end - printed), "energy");
        Require(again == *real && std::signbit(again) == std::signbit(*real));
    }
    if (single) Require(real && std::isfinite(*single));
    return 0;
}
