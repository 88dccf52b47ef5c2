#include "server/calculation_query.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "input/energies.h"
#include "input/nuclides.h"
#include "input/numbers.h"

namespace fission {

namespace {

// A query parameter that gives the energy, and what it stands for.
struct Energy_Parameter {
    std::string_view name;
    Projectile projectile;
    bool with_target;  // the kinetic energy of a projectile on a target
};

constexpr std::array<Energy_Parameter, 7> Energy_Parameters = {{
    {"neutron", Projectile::neutron, true},
    {"proton", Projectile::proton, true},
    {"alpha", Projectile::alpha, true},
    {"photon", Projectile::photon, true},
    {"excitation", Projectile::excitation, false},
    {"above-barrier", Projectile::above_barrier, false},
    {"spontaneous", Projectile::spontaneous, false},
}};

// Runs a reader of one parameter's text, naming the parameter in its
// message unless the message starts with that name already ("spin is not
// a number").
template <typename Read>
auto Read_Parameter(const std::string& name, Read read) {
    try {
        return read();
    } catch (const Parameter_Error&) {
        throw;
    } catch (const Input_Error& e) {
        const std::string message = e.what();
        throw Parameter_Error(name, message.rfind(name + " ", 0) == 0 ? message : name + ": " + message);
    }
}

struct System {
    std::string parameter;  // "target" or "compound"
    Nuclide nucleus;
};

System Take_System(Query_Parameters& parameters) {
    std::optional<std::string> target = parameters.Take("target");
    std::optional<std::string> compound = parameters.Take("compound");
    if (target && compound)
        throw Parameter_Error("compound", "target and compound cannot be combined: give one system");
    if (!target && !compound)
        throw Parameter_Error("target",
                              "no system: give target (with neutron, proton, alpha or photon) or compound "
                              "(with excitation, above-barrier or spontaneous)");
    const std::string name = target ? "target" : "compound";
    const std::string& text = target ? *target : *compound;
    return {name, Read_Parameter(name, [&] { return Parse_Nuclide(text); })};
}

// The energy parameter given and its values (MeV): one, or a list when
// `most` allows more.
struct Energies {
    const Energy_Parameter* kind;
    std::vector<double> MeV;
};

double Read_Spontaneous(const std::string& value) {
    if (!value.empty() && value != "1" && value != "true")
        throw Parameter_Error("spontaneous", "spontaneous takes no value, not " + Quoted(value));
    return 0.0;
}

// A projectile's kinetic energy must say its unit; an excitation energy
// without one is in MeV.
std::vector<double> Read_Energies(const std::string& name, const std::string& value, std::size_t most,
                                  bool kinetic) {
    const Bare_Energy bare = kinetic ? Bare_Energy::refused : Bare_Energy::in_MeV;
    if (most == 1) return {Read_Parameter(name, [&] { return Parse_Energy_MeV(value, bare); })};
    std::vector<double> MeV = Read_Parameter(name, [&] { return Parse_Energy_List(value, bare); });
    if (MeV.size() > most)
        throw Parameter_Error(name, name + " lists " + std::to_string(MeV.size()) + " energies; at most " +
                                        std::to_string(most) + " go in one request");
    return MeV;
}

Energies Take_Energies(Query_Parameters& parameters, const System& system, std::size_t most) {
    std::optional<Energies> energies;
    for (const Energy_Parameter& kind : Energy_Parameters) {
        const std::optional<std::string> value = parameters.Take(kind.name);
        if (!value) continue;
        const std::string name(kind.name);
        if (energies)
            throw Parameter_Error(name, std::string(energies->kind->name) + " and " + name +
                                            " cannot be combined: give one kind of energy");
        if (kind.with_target != (system.parameter == "target"))
            throw Parameter_Error(
                name, name + " goes with " + (kind.with_target ? "target" : "compound") + ", not " + system.parameter);
        energies = Energies{&kind, kind.projectile == Projectile::spontaneous
                                       ? std::vector<double>{Read_Spontaneous(*value)}
                                       : Read_Energies(name, *value, most, kind.with_target)};
    }
    if (!energies)
        throw Parameter_Error(system.parameter == "target" ? "neutron" : "excitation",
                              system.parameter == "target"
                                  ? "target needs a projectile and its energy: neutron, proton, alpha or photon"
                                  : "compound needs excitation, above-barrier or spontaneous");
    return *energies;
}

// Validates the case one part at a time, so that a refusal names the part
// that brought it: the nucleus, then the energy, then the spin.
void Validate_By_Parameter(const Case& c, const System& system, const Energy_Parameter& energy) {
    const Case parts[] = {{c.nucleus, c.projectile, 0.0, 0.0}, {c.nucleus, c.projectile, c.energy_MeV, 0.0}, c};
    const std::string names[] = {system.parameter, std::string(energy.name), "spin"};
    for (std::size_t i = 0; i < 3; ++i)
        Read_Parameter(names[i], [&] {
            Validate_Case(parts[i]);
            return 0;
        });
    Read_Parameter("spin", [&] {
        Check_Spin_Of_Compound(c);
        return 0;
    });
}

}  // namespace

Query_Parameters::Query_Parameters(const Query& query) {
    for (const auto& parameter : query) {
        const std::string& name = parameter.first;
        const bool repeated =
            std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
        if (repeated) throw Parameter_Error(name, Quoted(name) + " is given more than once");
        parameters_.push_back({name, parameter.second});
    }
}

std::optional<std::string> Query_Parameters::Take(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.read = true;
            return p.value;
        }
    return std::nullopt;
}

void Query_Parameters::Refuse_Unread() const {
    for (const Parameter& p : parameters_)
        if (!p.read) throw Parameter_Error(p.name, "unknown parameter " + Quoted(p.name));
}

std::string Exact_Text(double value) {
    // The shortest text that reads back to the value, whatever the locale.
    char text[40];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::vector<Case> Take_Cases(Query_Parameters& parameters, std::size_t most) {
    const System system = Take_System(parameters);
    const Energies energies = Take_Energies(parameters, system, std::max<std::size_t>(most, 1));
    const std::optional<std::string> spin_text = parameters.Take("spin");
    std::vector<Case> cases;
    for (const double MeV : energies.MeV) {
        Case c{system.nucleus, energies.kind->projectile, MeV, 0};
        c.spin = spin_text ? Read_Parameter("spin", [&] { return Parse_Real(*spin_text, "spin"); }) : Lowest_Spin(c);
        Validate_By_Parameter(c, system, *energies.kind);
        cases.push_back(c);
    }
    return cases;
}

Case Take_Case(Query_Parameters& parameters) { return Take_Cases(parameters, 1).front(); }

bool Take_Flag(Query_Parameters& parameters, std::string_view name, bool absent) {
    const std::optional<std::string> value = parameters.Take(name);
    if (!value) return absent;
    if (*value == "0") return false;
    if (value->empty() || *value == "1") return true;
    throw Parameter_Error(std::string(name), std::string(name) + " is 1 or 0, not " + Quoted(*value));
}

std::string Canonical_Case_Key(const Case& c) {
    return std::to_string(c.nucleus.Z * 1000 + c.nucleus.A) + " " + std::string(Projectile_Name(c.projectile)) + " " +
           Exact_Text(c.energy_MeV) + " " + Exact_Text(c.spin);
}

}  // namespace fission
