#pragma once
// A whole case, calculated once for every front end (the explorer, the
// server, the Python module, the tools): the single calculation of the
// compound nucleus as asked (the first chance), the prompt neutrons of its
// fragments, multiple-chance fission where the case has chances, and the
// isomers and beta decay of the products when asked for.  The result holds
// the numbers as values; presentation/ turns them into tables and files.
//
// Everything a case depends on is in the case and its settings, the model
// parameters included: a case's result is the same, bit for bit, on
// whichever thread it runs and whatever runs beside it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decay/product_isomers.h"
#include "model/parameters.h"
#include "neutrons/multi_chance.h"
#include "neutrons/nuclide_table.h"
#include "neutrons/prompt_neutrons.h"
#include "neutrons/ternary_particles.h"
#include "neutrons/threshold_store.h"
#include "results/calculation_result.h"
#include "results/case.h"

namespace fission {

// What to calculate beyond the single calculation, and with which parameters.
struct Case_Settings {
    Parameter_Set parameters = Parameter_Set::Built_In();  // the model's, for every calculation of the case
    bool prompt_neutrons = true;                           // the fragments' prompt neutrons
    bool multi_chance = true;  // and, for a target struck by a projectile, multiple-chance fission
    Multi_Chance_Parameters neutron_parameters;
    // The isomers and beta decay of the post-neutron products, from this
    // decay data; none when null.  Needs the prompt neutrons.
    std::shared_ptr<const Isomer_Settings> isomers;
    // With the isomers, the delayed neutrons' six- and eight-group fits
    // (most of the time of such a case): off where nothing shows them.
    bool delayed_neutron_groups = true;
    bool raw_state = false;  // the single calculation's whole state as text, as the dump tool writes it
    // The neutron thresholds of fragment nuclei that the cases of these
    // settings (and of their copies) lend each other; null: each case works
    // out its own.  They change no result.
    std::shared_ptr<Threshold_Store> thresholds = std::make_shared<Threshold_Store>();
};

// Whether a case with these settings gets multiple-chance fission: a target
// struck by a neutron, proton, alpha particle or photon, whose compound
// nucleus may emit particles before it fissions.  A compound nucleus given
// at an excitation (or above its barrier) is the one that fissions there,
// and spontaneous fission has no energy to emit with.
bool Has_Chances(const Case& c, const Case_Settings& settings);

// Why a case with these settings has no chances (its yields are those of
// the first chance only), or "" when it has them: "--first-chance-only",
// "without prompt neutrons", "a compound nucleus at the excitation given",
// ...  For the titles of its report.
std::string First_Chance_Only_Reason(const Case& c, const Case_Settings& settings);

// The prompt neutrons of a case.
struct Case_Neutrons {
    Post_Neutron_Result first_chance;            // of the single calculation
    std::optional<Multi_Chance_Result> chances;  // when the case has chances
    // The post-neutron yields that stand for the case: combined over the
    // chances where there are chances, else the single calculation's.
    const Nuclide_Table& Post_Neutron_Yields() const;
};

// The chance of multiple-chance fission that emits nothing before
// fissioning is the single calculation itself: its nuclide tables are held
// once, in `calculation` and `neutrons->first_chance`, and the chance keeps
// only its figures (Tables_Held_Once).
struct Case_Result {
    Calculation_Result calculation;        // the single calculation (first chance)
    std::optional<Case_Neutrons> neutrons;  // when asked for
    std::optional<Isomer_Result> isomers;   // when asked for
    std::shared_ptr<const Isomer_Settings> decay;  // the decay data the isomers come from
    std::string raw_state;                  // when asked for
    // What the model said of the case: the messages of its calculations (a
    // mass of the compound nucleus that the liquid drop replaced, say), the
    // single calculation's, then those of the later chances, one line each;
    // they go with the case's output.  (How many fragments the prompt
    // neutrons took liquid-drop masses for is a note of the neutrons, in
    // their diagnostics.)
    std::vector<std::string> warnings;
};

// Calculates the case with its settings on the calling thread.  Throws
// Input_Error for a case the calculation cannot treat, Calculation_Error
// when it has no finite result (a failure of the prompt neutrons says so:
// "prompt neutrons: ...").
Case_Result Calculate_Case(const Case& c, const Case_Settings& settings);

// The light charged particles of ternary fission that stand for a case:
// combined over its chances where it has them (`neutrons` may be null),
// else those of its single calculation.
std::vector<Ternary_Particle> Ternary_Particles_Of(const Calculation_Result& calculation, const Case_Neutrons* neutrons);

// Whether a chance of a case's result has its nuclide tables in the single
// calculation and the first chance's prompt neutrons instead of its own.
bool Tables_Held_Once(const Fission_Chance& chance);

// The result of one case of many: the result, or the reason there is none.
struct Case_Outcome {
    std::shared_ptr<const Case_Result> result;  // null when there is none
    std::string error;                          // one line; empty when there is a result
};

Case_Outcome Calculate_Case_Outcome(const Case& c, const Case_Settings& settings);

// The pre-neutron fragments of every calculation whose products make the
// yields that stand for the case, each with its share of fission: what the
// spins of the products come from.
std::vector<Spin_Source> Spin_Sources(const Case_Result& result);

}  // namespace fission
