#pragma once
// Writers of case reports: aligned text tables for a terminal, long-format
// CSV and JSON for tools, and the raw state of the calculation.
//
// A document is Document_Start, the cases in order, Document_End.  Each
// part depends only on what it is given, so that cases can be written on any
// thread or process and joined in order later; a writer holds no state.
// Numbers are written with nine significant digits (number_text.h), which
// read back to the same 32-bit float.
//
// CSV, one row per case and quantity (and channel, nuclide, mass, charge,
// state of a nuclide or number of neutrons):
//   case,system,projectile,energy_MeV,spin_hbar,compound,quantity,channel,Z,N,A,FPS,nu,value,unit
// after comment lines (#) that state what the yields are, the parameters
// changed and what was compared; a case without results is a comment line
// "# case 3 (...): error: ...", and what the model said of a case comes
// before its rows as "# case 3 (...): warning: ...".  The quantity names are unique over all
// tables of a case.
//
// JSON, one document a run:
//   {"program", "version", "yields", "normalisation", "yield_unit",
//    "parameters_changed": [{"name", "value", "built_in"}], ["comparison",]
//    "cases": [{"case", "system", "projectile", "energy_MeV", "spin_hbar",
//               "compound", "description", "warnings": [...],
//               "tables": {NAME: {"title", "keys", "columns", "rows"}}}
//              or {..., "error": "..."}]}
// where each row lists its keys (as "keys" names them) and then the values
// of the columns ({"quantity", "channel" (null: all channels), "unit", "label"}).
//
// ENDF-6 (endf_output.h) is not a report writer: a case gives its yields
// at its energy, and the run writes one file per material.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_result.h"
#include "cases/parameter_overrides.h"
#include "presentation/case_report.h"

namespace fission {

enum class Output_Format { text, csv, json, dump, endf6 };

// What a document says about the whole run.
struct Run_Description {
    std::vector<Parameter_Change> parameters;  // the model parameters changed for the run
    bool percent = false;                      // yields in percent
    bool post_neutron = false;                 // the cases have the post-neutron tables (neutron_tables.h)
    bool combined = false;                     // and neutron-induced cases those combined over the chances
    std::string comparison = {};               // what --compare compares (comparison_tables.h), or empty
};

// The smallest yield per fission in the rows of text tables: the core's own
// threshold of a cell worth counting keeps tables read by people to the
// yields that matter.
constexpr double Smallest_Text_Yield = 1e-7;

// The report a format writes: Y(N, Z) in every format but text, where it
// comes when asked; text rows down to Smallest_Text_Yield, every yield
// above 0 elsewhere; ENDF-6, which writes none of them, keeps no tables.
Report_Settings Report_Settings_Of(Output_Format format, bool percent = false, bool nuclides_in_text = false);

struct Reference_Yields;

// What the document of a run of these cases says about them: the model
// parameters changed, the yields' scale, whether the cases have their
// prompt neutrons and chances, and what `comparison` (may be null) compares.
Run_Description Describe_Run(const std::vector<Case>& cases, const Case_Settings& settings,
                             const Report_Settings& report, std::vector<Parameter_Change> changes,
                             const Reference_Yields* comparison);

class Report_Writer {
public:
    virtual ~Report_Writer() = default;
    virtual std::string Document_Start(const Run_Description& run) const = 0;
    // One case; `first` when no case comes before it in the document.
    virtual std::string Case_Section(const Case_Report& report, bool first) const = 0;
    virtual std::string Document_End() const = 0;
    // The file name extension of the format: "txt", "csv", "json", "dump", "endf".
    virtual std::string_view Extension() const = 0;
};

// The file of a case in a folder of one file per case: "U-235_n_2.53e-08MeV_J0.csv",
// "U-236_Estar_6.5MeV_J0.csv", "U-236_EaboveBf_1MeV_J0.csv", "Cf-252_sf_J0.csv".
std::string Case_File_Name(const Case& c, std::string_view extension);

// The writer of a report format: text, csv, json or dump (std::invalid_argument for endf6).
std::unique_ptr<Report_Writer> Make_Report_Writer(Output_Format format);

// How the yields are normalised: "per fission, both fragments counted: ...".
std::string Normalisation_Statement(bool percent);
// One sentence saying what the yields are and how they are normalised.
std::string Yield_Statement(bool percent);
// The same for a run: with post-neutron tables, how the titles tell
// pre-neutron from post-neutron yields and the single calculation from
// the combination over the chances.
std::string Yield_Statement(const Run_Description& run);

}  // namespace fission
