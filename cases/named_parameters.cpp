#include "cases/named_parameters.h"

#include <cmath>
#include <cstring>

#include "input/input_error.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"

namespace fission {

namespace {

// A parameter of the products: a field of the case's prompt-neutron and
// chance parameters.
struct Product_Parameter {
    Named_Parameter description;
    double& (*field)(Multi_Chance_Parameters& parameters);
};

// The product parameters.  A new field of Prompt_Neutron_Parameters or
// Chance_Parameters that sampling and fits should reach gets its row here
// (its name "neutrons.FIELD" or "chances.FIELD", its unit, range and
// meaning) and its 1 sigma in data/parameter_prior.json.
const std::vector<Product_Parameter>& Product_Parameters() {
    static const std::vector<Product_Parameter> table = {
        {{"neutrons.tip_distance", "fm", 0.0, 20.0,
          "distance between the tips of the fragments when the neck ruptures, in their Coulomb repulsion"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.tip_distance; }},
        {{"neutrons.pre_scission_kinetic_fraction", "", 0.0, 1.0,
          "share of the descent energy from saddle to scission carried as kinetic energy of the fragments"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.pre_scission_kinetic_fraction; }},
        {{"neutrons.kinetic_energy_width", "", 1e-6, 0.5,
          "standard deviation of the TKE of one split over its mean"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.kinetic_energy_width; }},
        {{"neutrons.shell_deformation_range", "", 1e-6, 2.0,
          "range in beta over which deformation destroys a fragment's ground-state shell correction"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.shell_deformation_range; }},
        {{"neutrons.least_deformation_energy", "MeV", 1e-6, 20.0,
          "least deformation energy a fragment takes at scission: the stub of the ruptured neck"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.least_deformation_energy; }},
        {{"neutrons.yrast_inertia_fraction", "", 1e-6, 2.0,
          "moment of inertia of a cold fragment on its yrast line over that of the rigid sphere"},
         [](Multi_Chance_Parameters& p) -> double& { return p.prompt.yrast_inertia_fraction; }},
        {{"chances.saddle_level_density_ratio", "", 0.5, 2.0,
          "ratio a_f / a_n of the level-density parameters at the saddle and after neutron emission"},
         [](Multi_Chance_Parameters& p) -> double& { return p.chances.saddle_level_density_ratio; }},
        {{"chances.neutron_width_energy", "MeV", 1.0, 100.0,
          "K0 = hbar^2 / (2 m_n r0^2), with which the neutron width scales as 1 / K0"},
         [](Multi_Chance_Parameters& p) -> double& { return p.chances.neutron_width_energy; }},
    };
    return table;
}

bool Is_Core(std::size_t index) { return index < Parameter_Count; }

}  // namespace

const std::vector<Named_Parameter>& Named_Parameters() {
    static const std::vector<Named_Parameter> all = [] {
        std::vector<Named_Parameter> list;
        for (const Parameter_Description& p : Parameter_Descriptions())
            list.push_back({p.name, p.unit, p.lowest, p.highest, p.meaning});
        for (const Product_Parameter& p : Product_Parameters()) list.push_back(p.description);
        return list;
    }();
    return all;
}

std::optional<std::size_t> Named_Parameter_Index(std::string_view name) {
    const std::vector<Named_Parameter>& all = Named_Parameters();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return i;
    return std::nullopt;
}

std::size_t Require_Named_Parameter(std::string_view name) {
    const std::optional<std::size_t> index = Named_Parameter_Index(name);
    if (!index) throw Input_Error("unknown model parameter " + Quoted(name) + " (--list-parameters lists them)");
    return *index;
}

void Check_Named_Value(std::size_t index, double value) {
    const Named_Parameter& p = Named_Parameters().at(index);
    if (!std::isfinite(value) || value < p.lowest || value > p.highest)
        throw Input_Error("model parameter " + std::string(p.name) + " = " + Number_Text(value) +
                          " is outside its range " + Number_Text(p.lowest) + " to " + Number_Text(p.highest) +
                          (p.unit.empty() ? "" : " " + std::string(p.unit)));
}

float Named_Value(const Case_Settings& settings, std::size_t index) {
    if (Is_Core(index)) return settings.parameters.values[index];
    Multi_Chance_Parameters copy = settings.neutron_parameters;
    return static_cast<float>(Product_Parameters().at(index - Parameter_Count).field(copy));
}

void Set_Named_Value(Case_Settings& settings, std::size_t index, double value) {
    const float rounded = static_cast<float>(value);
    if (Is_Core(index)) {
        settings.parameters.values[index] = rounded;
        return;
    }
    // A value that reads as the present one keeps it: the built-in values
    // of the product parameters are doubles, and a file that repeats them
    // leaves the calculation as it is.
    double& field = Product_Parameters().at(index - Parameter_Count).field(settings.neutron_parameters);
    if (static_cast<float>(field) != rounded) field = rounded;
}

float Built_In_Named_Value(std::size_t index) { return Named_Value(Case_Settings{}, index); }

Case_Settings Parameter_Values::Applied_To(Case_Settings base) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) Set_Named_Value(base, parameters[i], values[i]);
    return base;
}

Chosen_Parameters Choose_Parameters(const std::vector<Parameter_Override>& overrides) {
    Chosen_Parameters chosen;
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const Parameter_Override& o = overrides[i];
        for (std::size_t j = 0; j < i; ++j)
            if (overrides[j].name == o.name) throw Input_Error("model parameter " + Quoted(o.name) + " is set twice");
        const std::size_t index = Require_Named_Parameter(o.name);
        Check_Named_Value(index, o.value);
        chosen.values.parameters.push_back(index);
        chosen.values.values.push_back(o.value);
        chosen.changes.push_back({o.name, o.value, Built_In_Named_Value(index)});
    }
    return chosen;
}

std::vector<Parameter_Change> Changed_Parameters(const Case_Settings& settings) {
    std::vector<Parameter_Change> changes;
    const Case_Settings built_in;
    for (std::size_t i = 0; i < Named_Parameters().size(); ++i) {
        const float value = Named_Value(settings, i), previous = Named_Value(built_in, i);
        if (std::memcmp(&value, &previous, sizeof value) != 0)
            changes.push_back({std::string(Named_Parameters()[i].name), value, previous});
    }
    return changes;
}

std::string Parameter_Names(const std::vector<std::size_t>& parameters) {
    std::string text;
    for (const std::size_t p : parameters) text += (text.empty() ? "" : ",") + std::string(Named_Parameters().at(p).name);
    return text;
}

}  // namespace fission
