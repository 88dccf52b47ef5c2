#pragma once
// The results of one case as named tables of numbers: the one form that
// every writer reads (text, CSV, JSON), so that a quantity added here
// appears in every format without touching the writers.
//
// A table has key columns (channel, Z, N, A: what a row is about) and value
// columns, each a named quantity with its unit and, for per-channel
// columns, its channel.  Values are 32-bit floats, so that nine significant
// digits write them exactly.  Yields are per fission, both fragments
// counted (each distribution sums to 2), or in percent (sum 200) when asked.
//
// The tables built here are those of the single calculation of the case:
// the compound nucleus fissioning at its full excitation (the first chance
// of multiple-chance fission), its fragments before prompt-neutron
// emission; then, where the case's result has them, those of its prompt
// neutrons and chances (neutron_tables.h), of a comparison with an
// evaluated file (comparison_tables.h) and of its isomers
// (isomer_tables.h); with the prompt neutrons also the light charged
// particles of ternary fission (neutrons/ternary_particles.h), a table of
// their own that no binary sum reads.  Every title says what its numbers
// are, and the heading of a case whose yields are those of the first chance
// only says why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cases/case_result.h"
#include "results/calculation_result.h"
#include "results/case.h"

namespace fission {

// What a row is about: a fission channel, a charge, neutron or mass number,
// a state of a product nuclide (FPS: 0 the ground state, 1 and 2 its
// isomers, as evaluated files number them), or a number of neutrons
// emitted (nu of P(nu); the neutrons emitted before the fission of a chance).
enum class Key { channel, Z, N, A, FPS, nu };
constexpr std::size_t Key_Count = 6;

// "channel", "Z", "N", "A", "FPS", "nu".
std::string_view Key_Name(Key key);

// A column not about one channel.
constexpr int All_Channels = -1;

struct Column {
    std::string quantity;        // "pre_neutron_yield_A": the name tools read
    int channel = All_Channels;  // the fission channel (0..6) of a per-channel column
    std::string unit;            // "MeV", "u", "hbar", "per fission", "percent", "fraction", "" for a pure number
    std::string label;           // short heading for text tables: "Y(A)", "ch 3", "barrier"
};

struct Row {
    std::vector<int32_t> keys;  // one per key of the table
    std::vector<float> values;  // one per column
};

struct Table {
    std::string name;   // unique within a case: "summary", "channels", "mass_yields", ...
    std::string title;  // one line saying what the numbers are
    std::vector<Key> keys;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

struct Case_Report {
    std::size_t number = 0;  // 1, 2, ... in the order of the run
    Case input;
    std::string system;       // the target, or the compound nucleus itself: "U-235"
    std::string compound;     // the fissioning nucleus: "U-236"
    std::string description;  // "U-235 + n 2.53e-08 MeV"
    // Why the post-neutron yields are those of the first chance only ("a
    // compound nucleus given at its excitation fissions there", ...); empty
    // when the case has chances, no result or no prompt neutrons.  The
    // writers put it in the case's heading.
    std::string first_chance_only;
    std::string error;        // one line; empty when the case has results
    std::vector<std::string> warnings;  // what the model said of the case, one line each
    std::vector<Table> tables;
    std::string raw_state;  // the calculation's state, when it was read
};

struct Report_Settings {
    bool percent = false;  // yields per 100 fissions (sum 200) instead of per fission
    bool nuclides = true;  // the table of nuclide yields Y(N, Z)
    // Rows of the yield tables are kept where the summed yield per fission
    // is above 0 and at least this (masses and charges: from the first such
    // row to the last).
    double smallest_yield = 0;
    // The tables to write, by name (Report_Table_Names); empty for all.
    // Each case writes those of them it has, in the report's order.
    std::vector<std::string> tables;
    // Whether the report keeps its tables: not where none is written (an
    // ENDF-6 file is made from the result itself).  Every table is made and
    // checked all the same, so that a value that is not finite still makes
    // the case an error.
    bool keep_tables = true;
};

struct Reference_Yields;

// The tables of a case: its summary, the channels, Y(A) and Y(Z) with
// their per-channel parts, and (when asked) per nuclide Y(N, Z), per channel
// too, with the mean excitation energy and rms spin; then the tables of its
// prompt neutrons and chances, of the comparison with `reference` (may be
// null) when the case matches one of the file's energies, and of its
// isomers.  A case without a result, or with a value that is not finite,
// becomes an error with no tables.
Case_Report Build_Case_Report(std::size_t number, const Case& c, const Case_Outcome& outcome,
                              const Report_Settings& settings, const Reference_Yields* reference = nullptr);

// The column of the channel table that marks a channel the model closes
// (1; 0 for an open one): text writes "closed" for its barrier instead.
constexpr std::string_view Channel_Closed = "channel_closed";

// How the titles name the tables of the single calculation.
constexpr std::string_view Single_Calculation = "single calculation (first chance)";

// The table of that name, or nullptr.
const Table* Find_Table(const Case_Report& report, std::string_view name);

}  // namespace fission
