// Energies and lists on arbitrary bytes: refused with a one-line
// Input_Error, or finite values, at most max_list_values of them; a list of
// plain numbers reads the same as an energy list (in MeV), and a single
// item the same as one energy.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/input_fuzz_checks.h"
#include "input/energies.h"

using namespace fission;

namespace {

bool Is_Finite_List(const std::vector<double>& values) {
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return !values.empty() && values.size() <= max_list_values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto energy = Value_Or_Refusal([&] { return Parse_Energy_MeV(text); });
    const auto energies = Value_Or_Refusal([&] { return Parse_Energy_List(text); });
    const auto numbers = Value_Or_Refusal([&] { return Parse_Number_List(text, "spin"); });

    if (energy) Require(std::isfinite(*energy));
    if (energies) Require(Is_Finite_List(*energies));
    if (numbers) Require(Is_Finite_List(*numbers) && energies == numbers);
    if (text.find_first_of(",:") == std::string_view::npos) {
        Require(energy.has_value() == energies.has_value());
        if (energy) Require(*energies == std::vector<double>{*energy});
    }
    return 0;
}
