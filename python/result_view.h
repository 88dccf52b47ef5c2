#pragma once
// What the module hands out for one case: the parts of its result in the
// case layer (cases/case_result.h), shared and never changed, so that the
// Python objects made from them keep them alive.  One chance of
// multiple-chance fission is a view of its own: its calculation and the
// prompt neutrons of its fragments.

#include <memory>
#include <string>
#include <vector>

#include "cases/case_result.h"
#include "decay/decay_table.h"
#include "presentation/case_report.h"

namespace fission {

struct Result_View {
    std::shared_ptr<const Calculation_Result> result;  // the single calculation (first chance), or a chance's
    std::shared_ptr<const Case_Neutrons> neutrons;     // its neutrons, when asked for
    std::shared_ptr<const Isomer_Result> isomers;      // its products' isomers and decays, when asked for
    std::shared_ptr<const Decay_Table> decay_data;     // the decay data they come from
    std::string decay_data_name;                       // its name (Decay_Data_Name)
    std::vector<std::string> warnings;                 // what the model said of the case
};

// A case's result as the module keeps it.  The chance of multiple-chance
// fission that emits nothing before fissioning is the single calculation
// itself: its tables, equal to the calculation's and the first chance's
// prompt neutrons, are held once, and that chance keeps only its figures
// (Tables_Held_Once).  Every number handed out is the same.
std::shared_ptr<const Case_Result> Kept_Result(Case_Result result);

// Whether a chance of a kept result has its tables in the single
// calculation and the first chance's prompt neutrons instead of its own.
bool Tables_Held_Once(const Fission_Chance& chance);

// The parts of a case's result, sharing it.
Result_View View_Of(const std::shared_ptr<const Case_Result>& result);

// The case's report as the command line builds it, its neutron and isomer
// tables included (every yield above 0, per fission, Y(N, Z) too).
Case_Report Report_Of(const Result_View& view);

}  // namespace fission
