#pragma once
// The parameters a run asks for by name, as the command line writes them
// ("P_NAME=value", "neutrons.tip_distance=value"), for sensitivity studies
// and fits: the model's core parameters (model/parameters.h) and the
// products' (named_parameters.h).  The values go with the calculations of
// the run; nothing process-wide changes.

#include <string>
#include <string_view>
#include <vector>

namespace fission {

// A new value for one parameter.
struct Parameter_Override {
    std::string name;
    float value;
};

// Reads "NAME=value": a known name, and a value read once, to nearest,
// as a 32-bit float (input/numbers.h), within its range.
Parameter_Override Parse_Parameter_Override(std::string_view text);

// A parameter's value in a set and its built-in value.
struct Parameter_Change {
    std::string name;
    float value;
    float previous;
};

}  // namespace fission
