#pragma once
// A case of the calculation from the keywords of the Python functions, in
// the words of the command line: a target struck by a projectile
// (neutron=, proton=, alpha=: kinetic energies), or a compound nucleus
// (compound= with excitation=, above_barrier= or spontaneous=True), the
// energy as written ("0.0253eV", "500keV"; a bare number is in MeV) and the
// angular momentum in hbar.

#include <string>

#include "input/case_file.h"
#include "results/case.h"

namespace fission {

struct Case_Words {
    std::string system;     // a nuclide name (input/nuclides.h)
    bool system_is_target;  // given as the target, not as the compound nucleus
    Projectile projectile;
    std::string energy;  // empty for spontaneous fission, and only there
    std::string spin;    // a decimal number
};

// The keyword of a projectile: "neutron", ..., "above_barrier", "spontaneous".
std::string Keyword_Of(Projectile projectile);

// Reads the words with the command line's parsers and refuses, with an
// Input_Error naming the keyword or the case, what the command line
// refuses: a system given the other way round from its energy, a bad
// nuclide, unit or number, a case the calculation cannot treat.
Case Case_From_Words(const Case_Words& words);

}  // namespace fission
