#include "cases/parameter_overrides.h"

#include "cases/named_parameters.h"
#include "input/input_error.h"
#include "input/numbers.h"

namespace fission {

Parameter_Override Parse_Parameter_Override(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) throw Input_Error("a parameter is set as NAME=value, not " + Quoted(text));
    const std::string name(text.substr(0, equals));
    const std::size_t index = Require_Named_Parameter(name);
    const float value = Parse_Float32(text.substr(equals + 1), name);
    Check_Named_Value(index, value);
    return {name, value};
}

}  // namespace fission
