#include "cases/parameter_overrides.h"

#include "cases/named_parameters.h"
#include "input/input_error.h"
#include "input/numbers.h"

namespace fission {

void Check_Parameter_Value(std::string_view name, float value) {
    Check_Named_Value(Require_Named_Parameter(name), value);
}

Parameter_Override Parse_Parameter_Override(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) throw Input_Error("a parameter is set as NAME=value, not " + Quoted(text));
    const std::string name(text.substr(0, equals));
    Require_Named_Parameter(name);
    const float value = Parse_Float32(text.substr(equals + 1), name);
    Check_Parameter_Value(name, value);
    return {name, value};
}

}  // namespace fission
