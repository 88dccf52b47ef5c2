#include "cases/case_result.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "driver/program_setup.h"
#include "input/nuclides.h"
#include "results/run_calculation.h"
#include "results/state_dump.h"

namespace fission {

namespace {

bool Emits_Nothing_Before(const Fission_Chance& chance) {
    return chance.neutrons_before == 0 && chance.protons_before == 0;
}

// Gives `to` the prompt neutrons of the chance that emits nothing before
// fissioning, moving its nuclide tables rather than copying them; the
// chance keeps its figures.
void Take_Tables(Post_Neutron_Result& from, Post_Neutron_Result& to) {
    std::array<Nuclide_Table, Channels> channel_yield;
    for (int k = 0; k < Channels; ++k) channel_yield[k] = std::exchange(from.channel_yield[k], Nuclide_Table());
    Nuclide_Table yield = std::exchange(from.yield, Nuclide_Table());
    Nuclide_Table nu = std::exchange(from.nu, Nuclide_Table());
    Nuclide_Table excitation = std::exchange(from.excitation, Nuclide_Table());
    to = from;
    to.channel_yield = std::move(channel_yield);
    to.yield = std::move(yield);
    to.nu = std::move(nu);
    to.excitation = std::move(excitation);
}

// The chance's calculation is a copy of the single calculation: its tables go.
void Drop_Tables(Calculation_Result& r) {
    r.channel_yield = {};
    r.yield = {};
    r.excitation = {};
    r.spin = {};
}

Case_Neutrons Calculate_Case_Neutrons(const Calculation_Result& r, const Case_Settings& settings) {
    Case_Neutrons n;
    Borrowed_Thresholds thresholds(settings.thresholds.get());
    if (Has_Chances(r.input, settings)) {
        n.chances = Calculate_Multi_Chance(r, settings.neutron_parameters, thresholds.Table());
        auto& chances = n.chances->chances;
        const auto first = std::find_if(chances.begin(), chances.end(), Emits_Nothing_Before);
        if (first != chances.end()) {
            Take_Tables(first->post_neutron, n.first_chance);
            Drop_Tables(first->result);
            return n;
        }
    }
    n.first_chance = Emit_Prompt_Neutrons(r, settings.neutron_parameters.prompt, thresholds.Table());
    return n;
}

// "2 neutrons", "1 neutrons and 1 protons": the particles emitted before a chance.
std::string Particles_Before(const Fission_Chance& chance) {
    const std::string neutrons = std::to_string(chance.neutrons_before) + " neutrons";
    return chance.protons_before == 0 ? neutrons : neutrons + " and " + std::to_string(chance.protons_before) + " protons";
}

// The messages of the case's calculations: the single calculation's, then
// those of the later chances, each saying which it is.
std::vector<std::string> Warnings_Of(const Case_Result& r) {
    std::vector<std::string> warnings = Model_Warnings(r.calculation.diagnostics);
    if (!r.neutrons || !r.neutrons->chances) return warnings;
    for (const Fission_Chance& chance : r.neutrons->chances->chances)
        if (chance.neutrons_before > 0 || chance.protons_before > 0)
            for (const std::string& w : Model_Warnings(chance.result.diagnostics))
                warnings.push_back("chance after " + Particles_Before(chance) + " (" +
                                   Nuclide_Name(chance.result.compound) + "): " + w);
    return warnings;
}

}  // namespace

bool Has_Chances(const Case& c, const Case_Settings& settings) {
    return settings.prompt_neutrons && settings.multi_chance && Strikes_Target(c.projectile);
}

std::string First_Chance_Only_Reason(const Case& c, const Case_Settings& settings) {
    if (Has_Chances(c, settings)) return "";
    switch (c.projectile) {
        case Projectile::excitation:
        case Projectile::above_barrier:
            return "a compound nucleus given at its excitation fissions there";
        case Projectile::spontaneous:
            return "spontaneous fission has no excitation to emit a neutron with";
        default:
            break;
    }
    return settings.prompt_neutrons ? "multiple-chance fission left out (--first-chance-only)"
                                    : "without prompt neutrons there are no chances (--no-neutrons)";
}

const Nuclide_Table& Case_Neutrons::Post_Neutron_Yields() const {
    return chances ? chances->post_neutron_yield : first_chance.yield;
}

std::vector<Ternary_Particle> Ternary_Particles_Of(const Calculation_Result& calculation, const Case_Neutrons* neutrons) {
    return neutrons && neutrons->chances ? Ternary_Particles(*neutrons->chances) : Ternary_Particles(calculation);
}

std::vector<Spin_Source> Spin_Sources(const Case_Result& result) {
    const Case_Neutrons& neutrons = *result.neutrons;
    if (!neutrons.chances) return {{&result.calculation, &neutrons.first_chance, 1.0}};
    std::vector<Spin_Source> sources;
    for (const Fission_Chance& chance : neutrons.chances->chances)
        sources.push_back(Tables_Held_Once(chance)
                              ? Spin_Source{&result.calculation, &neutrons.first_chance, chance.probability}
                              : Spin_Source{&chance.result, &chance.post_neutron, chance.probability});
    return sources;
}

bool Tables_Held_Once(const Fission_Chance& chance) { return Emits_Nothing_Before(chance) && chance.result.yield.empty(); }

Case_Result Calculate_Case(const Case& c, const Case_Settings& settings) {
    Prepare_Model();
    const Parameters_In_Force parameters(settings.parameters);
    Case_Result r;
    r.calculation = Calculate(c);
    if (settings.raw_state) r.raw_state = State_Dump_Text();
    if (settings.prompt_neutrons) {
        try {
            r.neutrons = Calculate_Case_Neutrons(r.calculation, settings);
        } catch (const std::exception& e) {
            throw Calculation_Error(std::string("prompt neutrons: ") + e.what());
        }
    }
    if (settings.isomers && r.neutrons) {
        r.decay = settings.isomers;
        r.isomers = Calculate_Isomers(*settings.isomers->decay_data, r.neutrons->Post_Neutron_Yields(), Spin_Sources(r),
                                      settings.delayed_neutron_groups);
    }
    r.warnings = Warnings_Of(r);
    return r;
}

Case_Outcome Calculate_Case_Outcome(const Case& c, const Case_Settings& settings) {
    Case_Outcome o;
    try {
        o.result = std::make_shared<const Case_Result>(Calculate_Case(c, settings));
    } catch (const std::exception& e) {
        o.error = e.what();
    }
    return o;
}

}  // namespace fission
