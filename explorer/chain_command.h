#pragma once
// `fission-yields-explore chain`: an OpenMC depletion-chain file with the
// model's neutron-induced fission yields (decay/depletion_chain.h):
//
//   fission-yields-explore chain --target LIST --neutron ENERGIES -o CHAIN.xml
//       a fresh chain of the decay data with every target's yields at every
//       energy asked for;
//   ... --from CHAIN.xml [--replace]
//       the chain given, its yields filled where a target has none (or,
//       with --replace, replaced by the model's), everything else kept.
//
// Each target at each energy is calculated as `--isomers` calculates it
// (the prompt neutrons, the chances, the products shared over their
// states); the yields are the post-neutron independent yields by state,
// those of a product the chain lacks carried down its decays to the
// chain's nuclides, so that every parent's yields sum to 2 over nuclides of
// the chain.  Bad input (an option, a nuclide, an energy, a chain that
// cannot be read) and a case without result write nothing.

#include <memory>
#include <string>
#include <vector>

#include "cases/case_result.h"
#include "cases/named_parameters.h"
#include "decay/depletion_chain.h"
#include "results/case.h"

namespace fission {

struct Chain_Options {
    std::vector<Case> cases;  // every target at every energy, targets outermost, energies ascending
    std::string from;         // the chain to start from; empty for a fresh one
    std::string from_xml;     // its text
    Chain_Yields policy = Chain_Yields::Fill_Missing;
    std::string output;       // "-" for standard output
    Chosen_Parameters parameters;
    Case_Settings settings;  // with the isomers' decay data
    int jobs = 1;
    bool help = false;
};

// Reads the arguments from "chain" on (argv[1]); Input_Error, one line, for
// anything wrong in them.  Reads the decay data and the chain of --from,
// and refuses a chain that is not one.
Chain_Options Parse_Chain_Command(int argc, const char* const* argv);

std::string Chain_Help_Text();

// The chain's XML with the cases' yields in it; Calculation_Error naming
// the first case without result.
std::string Chain_Of_Cases(const Chain_Options& options);

// The whole subcommand: exit status 0, 1 (the file cannot be written) or 2
// (bad input, a case without result), messages on standard error.
int Run_Chain_Command(int argc, const char* const* argv);

}  // namespace fission
