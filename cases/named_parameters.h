#pragma once
// Every parameter that a parameter file may set, that sampling draws and
// that a fit adjusts, by name: the model's 69 core parameters
// (model/parameters.h, "P_Shell_Depth_1") and the parameters of the
// products, which belong to a case's settings rather than to the core:
// the prompt neutrons' ("neutrons.tip_distance") and those of the
// chances of multiple-chance fission ("chances.saddle_level_density_ratio").
//
// Each has a unit, the range in which its formulas keep their meaning, and
// a meaning.  Every value is a 32-bit float, as the core's parameters are,
// so that a value written with nine significant digits reads back to the
// same calculation whichever parameter it belongs to.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_result.h"
#include "cases/parameter_overrides.h"

namespace fission {

struct Named_Parameter {
    std::string_view name;
    std::string_view unit;     // "" for a pure number
    double lowest, highest;    // the allowed range, both included
    std::string_view meaning;  // one line
};

// The core parameters in their table's order, then the product parameters.
const std::vector<Named_Parameter>& Named_Parameters();

// The position of a parameter in Named_Parameters(), or none.
std::optional<std::size_t> Named_Parameter_Index(std::string_view name);

// The position; Input_Error "unknown model parameter ..." for a name that is no parameter's.
std::size_t Require_Named_Parameter(std::string_view name);

// Input_Error unless the value is finite and within the parameter's range.
void Check_Named_Value(std::size_t index, double value);

// A parameter's value in a case's settings, and the settings with a new
// value (rounded to the nearest 32-bit float).
float Named_Value(const Case_Settings& settings, std::size_t index);
void Set_Named_Value(Case_Settings& settings, std::size_t index, double value);

// Its value in the default settings: the built-in one.
float Built_In_Named_Value(std::size_t index);

// A value for each of some parameters, as a parameter file, a sample or a
// fit gives them.
struct Parameter_Values {
    std::vector<std::size_t> parameters;  // positions in Named_Parameters(), each once
    std::vector<float> values;            // one for each

    // `base` with these values.
    Case_Settings Applied_To(Case_Settings base) const;
};

// The parameters a run asks for by name, and how they differ from the
// built-in ones.
struct Chosen_Parameters {
    Parameter_Values values;                // each parameter asked for and its value
    std::vector<Parameter_Change> changes;  // in the order asked
};

// The overrides as values; Input_Error for a name that is no parameter's
// (Require_Named_Parameter), a value outside its range (Check_Named_Value)
// or a parameter named twice.
Chosen_Parameters Choose_Parameters(const std::vector<Parameter_Override>& overrides);

// Every parameter whose value in the settings differs from its built-in
// one, in the order of Named_Parameters().
std::vector<Parameter_Change> Changed_Parameters(const Case_Settings& settings);

// The names, comma-separated ("P_Curv_1,neutrons.tip_distance").
std::string Parameter_Names(const std::vector<std::size_t>& parameters);

}  // namespace fission
