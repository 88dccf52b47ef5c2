#pragma once
// The message a parser's Input_Error carries, for tables of bad input.

#include <string>

#include "input/input_error.h"

namespace fission {

// The message of the Input_Error that parse() throws, or "" if it throws none.
template <typename Parse>
std::string Error_Of(Parse parse) {
    try {
        parse();
    } catch (const Input_Error& error) {
        return error.what();
    }
    return "";
}

}  // namespace fission
