#pragma once
// The command line of fission-yields-explore: the systems in the field's
// own words, the output wanted, and how to run.  Reading it builds and
// checks every case, so that bad input is refused before anything runs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_result.h"
#include "cases/named_parameters.h"
#include "cases/sampled_case.h"
#include "presentation/case_report.h"
#include "presentation/comparison_tables.h"
#include "presentation/report_writers.h"
#include "results/case.h"

namespace fission {

struct Explorer_Options {
    // Every system with every energy and every spin, systems outermost; or
    // the lines of the case file.
    std::vector<Case> cases;
    Chosen_Parameters parameters;  // the model parameters of the run, and how they differ from the built-in ones
    Output_Format format = Output_Format::text;
    Report_Settings report;
    // What each case calculates: the parameters above, the prompt neutrons
    // (--no-neutrons: off), the chances (--first-chance-only: off), the
    // isomers (--isomers: the decay data), the raw state (--dump).
    Case_Settings settings;
    std::shared_ptr<const Reference_Yields> comparison;  // --compare FILE
    std::string output_file;                             // empty: standard output
    std::string output_folder;                           // not empty: one file per case in it
    int jobs = 1;                                        // threads
    // --cumulative-from FILE: the evaluated file whose independent yields
    // go through the decay network (settings.isomers holds NUBASE).
    std::string cumulative_from;
    bool summary = false;  // --summary: one line per case instead of the tables
    // --samples N: each case calculated with N parameter sets drawn from
    // the distribution (--parameters FILE's covariance, else the prior),
    // its uncertainties added to its output.
    struct Sampling {
        Sampling_Plan plan;  // centred on the run's parameters; --seed, --covariance-threshold
        std::string covariance_file, sensitivity_file;  // --covariances, --sensitivities
    };
    std::shared_ptr<const Sampling> sampling;  // null without --samples
};

enum class Explorer_Action { run, help, version, list_parameters, list_tables, cumulative_from };

struct Command_Line {
    Explorer_Action action = Explorer_Action::run;
    Explorer_Options options;
};

constexpr int Most_Jobs = 4096;

// The nuclides of a comma list given to `option` (in one argument or
// several); Input_Error naming the option for an empty item or a bad nuclide.
std::vector<Nuclide> Parse_Nuclide_List(std::string_view option, const std::vector<std::string>& written);

// The threads of --jobs as written, the cores when empty; Input_Error
// outside 1 to Most_Jobs.
int Read_Jobs(const std::string& written);

// Reads the arguments (argv[0] is the program's name) and the file to
// compare with.  Throws Input_Error, one line naming the problem, for an
// unknown option or nuclide, a bad unit or number, options that conflict,
// a case the calculation cannot treat, a case or a set of cases an ENDF-6
// file cannot hold, or a file to compare with that cannot be read.
Command_Line Parse_Command_Line(int argc, const char* const* argv);

// The text of --help: every option with an example.
std::string Help_Text();

// The list of --list-tables: every table a case report can have.
std::string Table_List_Text();

// The list of --list-parameters: every model parameter with its built-in
// value, unit, range and meaning.
std::string Parameter_List_Text();

}  // namespace fission
