#pragma once
// The error of bad input (arguments, files, requests), and the escaping of
// echoed input so that every message stays one printable line.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fission {

struct Input_Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text with control characters, quotes, backslashes and bytes outside
// printable ASCII escaped (\n, \r, \t, \", \\, \xNN), cut after max_bytes bytes
// of input with "..." appended.
std::string Printable(std::string_view text, std::size_t max_bytes = 200);

// Printable(text) in double quotes.
std::string Quoted(std::string_view text);

}  // namespace fission
