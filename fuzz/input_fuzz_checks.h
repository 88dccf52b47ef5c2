#pragma once
// Checks shared by the fuzz targets of the input readers: a broken invariant
// aborts, so that the fuzzer reports it; a refusal must be an Input_Error
// whose message is one printable line.

#include <cstdlib>
#include <optional>
#include <string_view>

#include "input/input_error.h"

namespace fission {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline bool Is_One_Printable_Line(std::string_view message) {
    for (const char c : message)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

// What parse() returns, or nothing when it refuses the input.
template <typename Parse>
auto Value_Or_Refusal(Parse parse) -> std::optional<decltype(parse())> {
    try {
        return parse();
    } catch (const Input_Error& error) {
        Require(Is_One_Printable_Line(error.what()));
        return std::nullopt;
    }
}

}  // namespace fission
