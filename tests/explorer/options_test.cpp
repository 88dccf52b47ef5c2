/*
 * Feeds argument lists to the explorer's command-line parser and checks what comes out: the cases
 * to calculate, the output and model settings, the chosen action, or the text of the Input_Error.
 * Much of this is driven by tables, where a row pairs an argument list with one expected case or
 * with a piece of the refusal message. Parse turns a list into an argc/argv pair, Cases_Of and
 * Refusal narrow its outcome to the cases or to the message, and Joined names the row when a check
 * fails. A fixture writes case files into the temporary folder for the tests of --cases.
 */
#include "explorer/explorer_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "model/parameters.h"
#include "explorer/explorer_run.h"
#include "cases/parameter_overrides.h"
#include "input/input_error.h"
#include "results/run_calculation.h"

namespace fission {
namespace {

// The pointers in argv borrow the strings of args, so args has to live through the call. Tests go
// on using the result after args is gone, as the lambda in OutputOptions does, so nothing in
// Command_Line may point into argv.
Command_Line Parse(const std::vector<std::string>& args) {
    // The first entry takes the place of the program name, as in main, so the user's arguments
    // start at index 1. An empty args gives an argc of 1, the line refused with "nothing to
    // calculate".
    std::vector<const char*> argv{"fission-yields-explore"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return Parse_Command_Line(static_cast<int>(argv.size()), argv.data());
}

// For lines expected to parse: a refusal leaves here as an Input_Error and fails the running test.
std::vector<Case> Cases_Of(const std::vector<std::string>& args) { return Parse(args).options.cases; }

// The message of the Input_Error the arguments give, or "" for none.
std::string Refusal(const std::vector<std::string>& args) {
    try {
        // The result is dropped, since the exception alone matters. An exception of another type
        // is not caught here, so it fails the test instead of passing for a refusal.
        Parse(args);
    } catch (const Input_Error& e) {
        return e.what();
    }
    // An accepted line ends here. "" contains none of the reasons in the table of bad lines, so a
    // line that parses when it should be refused fails the test.
    return "";
}

// Puts a space before each argument: {"--spin", "1"} gives " --spin 1". An empty argument shows as
// two spaces in a row.
std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += " " + a;
    return text;
}

// Energy and spin are compared exactly, without a tolerance, so an expected energy must be written
// to round the same way as the parser's. EXPECT rather than ASSERT lets one run report all the
// fields that differ.
void Expect_Case(const Case& got, const Case& expected, const std::string& what) {
    EXPECT_EQ(got.nucleus, expected.nucleus) << what;
    EXPECT_EQ(got.projectile, expected.projectile) << what;
    EXPECT_EQ(got.energy_MeV, expected.energy_MeV) << what;
    EXPECT_EQ(got.spin, expected.spin) << what;
}

// One accepted command line. It may give many cases: count is checked against their number, and
// index, counted from 0 and below count, picks the one compared with expected.
struct Good_Line {
    std::vector<std::string> args;
    std::size_t count;  // of cases
    std::size_t index;  // of the case checked
    Case expected;
};

TEST(CommandLine, ReadsSystemsInTheFieldsWords) {
    // Nuclides come as U-235, Pu239, 235U or 92236, the last being 1000 Z + A: 92 * 1000 + 236.
    // Expected energies are in MeV, written as the number times the unit's factor (500 * 1e-3 for
    // 500keV), because a product such as 0.0253 * 1e-6 may differ from 0.0253e-6 in the last bit.
    // The range 11:13:1MeV includes both ends, 11, 12 and 13, so index 2 is 13 MeV. Its spin is
    // 0.5, as the mass number stays 239, odd; U-235 + n makes U-236, even, hence 0.
    const Good_Line lines[] = {
        {{"--target", "U-235", "--neutron", "0.0253eV"}, 1, 0, {{92, 235}, Projectile::neutron, 0.0253 * 1e-6, 0}},
        {{"--target", "Pu239", "--neutron", "500keV"}, 1, 0, {{94, 239}, Projectile::neutron, 500 * 1e-3, 0}},
        {{"--target", "Th-232", "--alpha", "30MeV"}, 1, 0, {{90, 232}, Projectile::alpha, 30, 0}},
        {{"--target=235U", "--neutron=2MeV"}, 1, 0, {{92, 235}, Projectile::neutron, 2, 0}},
        {{"--compound", "U-236", "--excitation", "6.5"}, 1, 0, {{92, 236}, Projectile::excitation, 6.5, 0}},
        {{"--compound", "Cf-252", "--spontaneous"}, 1, 0, {{98, 252}, Projectile::spontaneous, 0, 0}},
        {{"--compound", "U-236", "--above-barrier", "1.0"}, 1, 0, {{92, 236}, Projectile::above_barrier, 1, 0}},
        {{"--compound", "92236", "--above-barrier", "-1"}, 1, 0, {{92, 236}, Projectile::above_barrier, -1, 0}},
        {{"--compound", "U-235", "--excitation", "6", "--spin", "5.5"},
         1,
         0,
         {{92, 235}, Projectile::excitation, 6, 5.5}},
        // Without --spin, the lowest the compound nucleus can have: Np-239 has an odd mass number.
        {{"--target", "U-238", "--proton", "12MeV"}, 1, 0, {{92, 238}, Projectile::proton, 12, 0.5}},
        // A photon brings no nucleon: the target is the compound nucleus.
        {{"--target", "U-238", "--photon", "12MeV"}, 1, 0, {{92, 238}, Projectile::photon, 12, 0}},
        {{"--target", "Pu-239", "--photon", "11:13:1MeV"}, 3, 2, {{94, 239}, Projectile::photon, 13, 0.5}},
    };
    for (const Good_Line& line : lines) {
        const std::vector<Case> cases = Cases_Of(line.args);
        // ASSERT, because cases[line.index] would read past the end of a list that came out too
        // short.
        ASSERT_EQ(cases.size(), line.count) << Joined(line.args);
        Expect_Case(cases[line.index], line.expected, Joined(line.args));
    }
}

// The order matters to the user, as messages number the cases ("case 1 (U-235 + n 1 MeV)"). The
// cases of one system stay together, with its energies or spins running inside.
TEST(CommandLine, EverySystemWithEveryEnergyAndSpinSystemsOutermost) {
    // In the first row 2 systems by 4 energies make 8 cases; index 5 = 1 * 4 + 1 is the second
    // system, Pu-239, at the second energy, 0.5 MeV. The range 1:20:0.5 has (20 - 1) / 0.5 + 1 =
    // 39 values, the end included. The two rows with spins 0,5 share one command line and check
    // both sides of the change of system: index 1 is U-235 with spin 5, index 2 is Pu-239 with
    // spin 0. Repeating an option adds to its list, as a comma does.
    const Good_Line lines[] = {
        {{"--target", "U-235,Pu-239", "--neutron", "0.0253eV,0.5MeV,2MeV,14MeV"},
         8,
         5,
         {{94, 239}, Projectile::neutron, 0.5, 0}},
        {{"--target", "U-235", "--neutron", "1:20:0.5MeV"}, 39, 38, {{92, 235}, Projectile::neutron, 20, 0}},
        {{"--target", "U-235", "--target", "94239", "--neutron", "1MeV", "--spin", "0,5"},
         4,
         1,
         {{92, 235}, Projectile::neutron, 1, 5}},
        {{"--target", "U-235", "--target", "94239", "--neutron", "1MeV", "--spin", "0,5"},
         4,
         2,
         {{94, 239}, Projectile::neutron, 1, 0}},
        {{"--compound", "U-236", "--excitation", "5", "--excitation", "7"},
         2,
         1,
         {{92, 236}, Projectile::excitation, 7, 0}},
        {{"--compound", "Cf-252,Fm-256", "--spontaneous", "--spin", "0:4:2"},
         6,
         5,
         {{100, 256}, Projectile::spontaneous, 0, 4}},
    };
    for (const Good_Line& line : lines) {
        const std::vector<Case> cases = Cases_Of(line.args);
        ASSERT_EQ(cases.size(), line.count) << Joined(line.args);
        Expect_Case(cases[line.index], line.expected, Joined(line.args));
    }
}

// One refused command line. The reason is matched as a substring, so a row may pin a long stretch
// of the message or just the words that tell this refusal from others.
struct Bad_Line {
    std::vector<std::string> args;
    const char* reason;  // a part of the message
};

// Three kinds of refusal are mixed here: a single bad value, options that clash or lack a partner,
// and cases that the ENDF-6 format has no place for. Some of the last kind are good one by one and
// are refused for what they are together, such as two materials in one file.
TEST(CommandLine, RefusesBadInputWithOneLineNamingTheProblem) {
    // The rows on clashing options name files that the test does not create, such as x.csv and
    // x.endf: the clash has to be found before the file is opened. Spins are judged by the
    // compound nucleus: U-235 + n is U-236, which takes whole spins, so 1.5 is refused. The
    // parameter value 1e99 is beyond a float (about 3.4e38), while -0.5 fits one but lies below
    // the range's 0.001, and the two messages differ. 1MeV,1000keV is one energy written in two
    // units, so it counts as given twice.
    const Bad_Line lines[] = {
        {{"--target", "Xx-235", "--neutron", "1MeV"}, "--target: nuclide \"Xx-235\": unknown element"},
        {{"--target", "Am242m", "--neutron", "1MeV"}, "isomeric states are not accepted"},
        {{"--target", "U-235,,Pu-239", "--neutron", "1MeV"}, "--target: the list has an empty item"},
        {{"--compound", "H-3", "--excitation", "5"}, "outside the range the calculation supports"},
        {{"--target", "U-235", "--neutron", "5meV"}, "--neutron: energy has an unknown unit \"meV\""},
        {{"--target", "U-235", "--neutron", "nan"}, "--neutron: energy is not a number: \"nan\""},
        {{"--target", "U-235", "--neutron", "1"}, "--neutron: the energy \"1\" has no unit: write 1eV or 1MeV"},
        {{"--target", "U-235", "--neutron", "1 MV"}, "--neutron: energy has an unknown unit \"MV\""},
        {{"--target", "U-235", "--neutron", "-1MeV"}, "U-235 + n -1 MeV: kinetic energy -1 MeV is negative"},
        {{"--target", "U-235", "--neutron", "200MeV"}, "U-235 + n 200 MeV: energy 200 MeV is above 100 MeV"},
        {{"--compound", "U-236", "--excitation", "150"}, "U-236 E*=150 MeV: energy 150 MeV is above 100 MeV"},
        {{"--compound", "U-236", "--excitation", "6", "--spin", "-1"}, "spin -1 is outside 0..100"},
        {{"--target", "U-235", "--neutron", "1MeV", "--spin", "x"}, "--spin: spin is not a number"},
        {{"--target", "U-235", "--neutron", "1MeV", "--spin", "1.5"},
         "spin 1.5 is not one U-236 can have: a nucleus of even mass number has whole spins"},
        {{"--target", "U-238", "--proton", "12MeV", "--spin", "2"},
         "spin 2 is not one Np-239 can have: a nucleus of odd mass number has half-whole spins"},
        {{"--compound", "U-236", "--excitation", "6", "--spin", "0.3"}, "spin 0.3 is not one U-236 can have"},
        {{"--target", "U-235", "--compound", "U-236", "--neutron", "1MeV"}, "--target and --compound cannot be combined"},
        {{"--target", "U-235", "--neutron", "1MeV", "--proton", "1MeV"}, "--neutron and --proton cannot be combined"},
        {{"--compound", "U-236", "--excitation", "6", "--spontaneous"}, "--excitation and --spontaneous cannot"},
        {{"--target", "U-235", "--excitation", "5"}, "--excitation goes with --compound, not --target"},
        {{"--compound", "U-236", "--neutron", "1MeV"}, "--neutron goes with --target, not --compound"},
        {{"--compound", "U-236", "--photon", "12MeV"}, "--photon goes with --target, not --compound"},
        {{"--target", "U-238", "--photon", "12"}, "--photon: the energy \"12\" has no unit"},
        {{"--target", "U-238", "--photon", "-1MeV"}, "U-238 + gamma -1 MeV: photon energy -1 MeV is negative"},
        {{"--target", "U-235"}, "--target needs a projectile"},
        {{"--compound", "U-236"}, "--compound needs --excitation"},
        {{"--neutron", "1MeV"}, "--neutron needs a system"},
        {{"--spin", "1"}, "--spin needs a system"},
        {{}, "nothing to calculate"},
        {{"--cases", "x.csv", "--target", "U-235"}, "--cases and --target cannot be combined"},
        {{"--cases", "x.csv", "--spin", "1"}, "--cases and --spin cannot be combined"},
        {{"--compound", "U-236", "--spontaneous", "--dump", "--format", "csv"}, "--dump and --format cannot"},
        {{"--compound", "U-236", "--spontaneous", "--dump", "--percent"}, "--dump and --percent cannot"},
        {{"--compound", "U-236", "--spontaneous", "-o", "a", "--output-dir", "b"}, "--output and --output-dir cannot"},
        {{"--compound", "U-236", "--spontaneous", "--output-dir", "-"}, "--output-dir needs a folder"},
        {{"--compound", "U-236", "--spontaneous", "--format", "xml"}, "--format: xml not in {text,csv,json,endf6}"},
        {{"--compound", "U-236", "--spontaneous", "--format", "csv", "--format", "json"}, "--format"},
        {{"--compound", "U-236", "--spontaneous=1"}, "spontaneous"},
        {{"--compound", "U-236", "--spontaneous", "--jobs", "0"}, "--jobs must be 1 to 4096"},
        {{"--compound", "U-236", "--spontaneous", "--jobs", "2.5"}, "--jobs is not an integer"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Foo=1"}, "unknown model parameter \"P_Foo\""},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1"}, "NAME=value"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1=1e99"}, "P_Curv_1 is out of range"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1=inf"}, "P_Curv_1 is not a number"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1=-0.5"},
         "P_Curv_1 = -0.5 is outside its range 0.001 to 5 MeV/Z^2"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Diss_Fraction=1.5"}, "outside its range 0 to 1"},
        {{"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1=1", "--parameter", "P_Curv_1=2"},
         "\"P_Curv_1\" is set twice"},
        {{"--compound", "U-236", "--spontaneous", "--bogus"}, "--bogus"},
        {{"--compound", "U-236", "--spontaneous", "extra"}, "extra"},
        {{"--compound", "", "--spontaneous"}, "--compound has an empty value"},
        {{"--list-parameters", "--compound", "U-236"}, "--list-parameters takes no other options"},
        {{"--compound", "U-236", "--spontaneous", "--format", "endf5"}, "--format: endf5 not in {text,csv,json,endf6}"},
        {{"--compound", "U-236", "--spontaneous", "--no-neutrons", "--first-chance-only"},
         "--no-neutrons and --first-chance-only cannot be combined"},
        {{"--compound", "U-236", "--spontaneous", "--dump", "--no-neutrons"}, "--dump and --no-neutrons cannot"},
        {{"--compound", "U-236", "--spontaneous", "--dump", "--compare", "x.endf"}, "--dump and --compare cannot"},
        {{"--compound", "U-236", "--spontaneous", "--no-neutrons", "--compare", "x.endf"},
         "--no-neutrons and --compare cannot be combined"},
        {{"--compound", "U-236", "--spontaneous", "--compare", "no_such_file.endf"},
         "--compare: cannot open the ENDF-6 file \"no_such_file.endf\""},
        {{"--compound", "U-236", "--spontaneous", "--format", "endf6", "--percent"},
         "--format endf6 and --percent cannot be combined"},
        {{"--compound", "U-236", "--spontaneous", "--format", "endf6", "--no-neutrons"},
         "--format endf6 and --no-neutrons cannot be combined"},
        {{"--compound", "U-236", "--spontaneous", "--format", "endf6", "--compare", "x.endf"},
         "--format endf6 and --compare cannot be combined"},
        {{"--target", "U-238", "--alpha", "30MeV", "--format", "endf6"},
         "--format endf6: case 1 (U-238 + alpha 30 MeV): the ENDF-6 formats manual defines no sub-library for "
         "alpha-induced fission yields"},
        {{"--target", "U-238", "--proton", "12MeV,12.0MeV", "--format", "endf6"},
         "--format endf6 has one list per incident energy: case 1 (U-238 + p 12 MeV) and case 2"},
        {{"--compound", "U-236", "--excitation", "6", "--format", "endf6"}, "not of excitation cases"},
        {{"--compound", "U-236", "--above-barrier", "1", "--format", "endf6"}, "not of above-barrier cases"},
        {{"--target", "U-235", "--neutron", "0MeV", "--format", "endf6"}, "incident energies above 0"},
        {{"--target", "U-235,Pu-239", "--neutron", "1MeV", "--format", "endf6"},
         "one material per file: case 1 (U-235 + n 1 MeV) and case 2 (Pu-239 + n 1 MeV) need two; give --output-dir"},
        {{"--target", "U-235", "--neutron", "1MeV", "--spin", "0,2", "--format", "endf6", "--output-dir", "d"},
         "one list per incident energy: case 1 (U-235 + n 1 MeV) and case 2"},
        {{"--target", "U-235", "--neutron", "1MeV,1000keV", "--format", "endf6"}, "one list per incident energy"},
        {{"--compound", "Cf-252", "--spontaneous", "--spin", "0,1", "--format", "endf6"},
         "one list per incident energy"},
    };
    for (const Bad_Line& line : lines) {
        // For a line that was accepted the message is "", and the failure text below then ends in
        // "gave: " with nothing after it.
        const std::string message = Refusal(line.args);
        EXPECT_NE(message.find(line.reason), std::string::npos) << Joined(line.args) << " gave: " << message;
        // Checked here for each row, not in a test of its own, so that a new row is held to the
        // one-line rule as well.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Messages quote what the user typed. A raw newline would split the one-line message, and a
// terminal would act on a raw escape byte (0x1b), so both have to come out as visible text.
TEST(CommandLine, EchoedControlCharactersAreEscaped) {
    const std::string message = Refusal({"--target", "U\n235\x1b", "--neutron", "1MeV"});
    // The doubled backslashes are single ones in the message: the text to find has a backslash and
    // n where the newline was, and a backslash and x1B, with a capital B, for the escape byte.
    EXPECT_NE(message.find("U\\n235\\x1B"), std::string::npos) << message;
    // Here the newline sits in the name of an unknown option rather than in a value.
    const std::string unknown = Refusal({"--compound", "U-236", "--spontaneous", "--a\nb"});
    EXPECT_EQ(unknown.find('\n'), std::string::npos) << unknown;
}

TEST(CommandLine, OutputOptions) {
    // Complete by itself, so a refusal or a changed setting below comes from the options added to
    // it.
    const std::vector<std::string> one = {"--compound", "U-236", "--spontaneous"};
    // Appends to a copy, leaving one as it is for the next call. A refusal throws out of the
    // lambda and ends the test.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = one;
        args.insert(args.end(), more.begin(), more.end());
        return Parse(args).options;
    };
    // The baseline with nothing added; checks of defaults further down read it as well.
    const Explorer_Options text = with({});
    EXPECT_EQ(text.format, Output_Format::text);
    EXPECT_FALSE(text.report.nuclides);
    EXPECT_FALSE(text.report.percent);
    EXPECT_EQ(text.report.smallest_yield, Smallest_Text_Yield);
    EXPECT_EQ(text.output_file, "");
    // Compared with a second call of Default_Jobs() and not with a number, so a changed default
    // needs no change here.
    EXPECT_EQ(text.jobs, Default_Jobs());
    EXPECT_TRUE(with({"--nuclides"}).report.nuclides);

    // These formats list the nuclides without being asked, and their smallest yield is 0.0 instead
    // of the text report's Smallest_Text_Yield. --percent is added to show that it goes with both.
    for (const char* format : {"csv", "json"}) {
        const Explorer_Options o = with({"--format", format, "--percent"});
        EXPECT_TRUE(o.report.nuclides) << format;
        EXPECT_TRUE(o.report.percent) << format;
        EXPECT_EQ(o.report.smallest_yield, 0.0) << format;
    }
    EXPECT_EQ(with({"--format", "csv"}).format, Output_Format::csv);
    // --dump is held as a format, not as a flag beside it. It would set the same field as
    // --format, and the table of bad lines has that pair refused.
    EXPECT_EQ(with({"--dump"}).format, Output_Format::dump);
    // "-" becomes the empty name, the same as giving no -o at all. --output-dir has no such
    // meaning for "-" and refuses it.
    EXPECT_EQ(with({"-o", "-"}).output_file, "");
    EXPECT_EQ(with({"--output", "y.csv"}).output_file, "y.csv");
    EXPECT_EQ(with({"--output-dir", "results"}).output_folder, "results");
    EXPECT_EQ(with({"-j", "3"}).jobs, 3);

    EXPECT_TRUE(text.settings.prompt_neutrons);
    EXPECT_TRUE(text.settings.multi_chance);
    EXPECT_FALSE(text.settings.raw_state);
    EXPECT_EQ(text.comparison, nullptr);
    EXPECT_FALSE(with({"--no-neutrons"}).settings.prompt_neutrons);
    EXPECT_FALSE(with({"--first-chance-only"}).settings.multi_chance);
    // The two switches are separate: --first-chance-only turns off multi_chance and leaves the
    // neutrons on, so each can be tried by itself. Giving both at once is refused.
    EXPECT_TRUE(with({"--first-chance-only"}).settings.prompt_neutrons);
    // The dump is the raw state of the single calculation: nothing to add to it.
    EXPECT_FALSE(with({"--dump"}).settings.prompt_neutrons);
    EXPECT_TRUE(with({"--dump"}).settings.raw_state);
    // Matches csv and json in nuclides and smallest yield, but percent stays false: asking for it
    // with this format is refused.
    const Explorer_Options endf6 = with({"--format", "endf6"});
    EXPECT_EQ(endf6.format, Output_Format::endf6);
    EXPECT_TRUE(endf6.report.nuclides);
    EXPECT_FALSE(endf6.report.percent);
    EXPECT_EQ(endf6.report.smallest_yield, 0.0);
    EXPECT_TRUE(endf6.settings.prompt_neutrons);
    // One material in several files' worth of energies, and several materials in a folder.
    EXPECT_EQ(Cases_Of({"--target", "U-235", "--neutron", "14MeV,0.0253eV", "--format", "endf6"}).size(), 2u);
    // One ENDF-6 file holds one material, so this pair needs the folder; the table of bad lines
    // has the pair refused without --output-dir.
    EXPECT_EQ(Cases_Of({"--target", "U-235,Pu239", "--neutron", "1MeV", "--format", "endf6", "--output-dir", "d"}).size(),
              2u);

    // Different names add up in the order typed. The same name given twice is refused.
    const Explorer_Options changed = with({"--parameter", "P_Curv_1=1.5", "--parameter", "P_E_Damp=10.1"});
    ASSERT_EQ(changed.parameters.changes.size(), 2u);
    EXPECT_EQ(changed.parameters.changes[0].name, "P_Curv_1");
    // 1.5 is exact in binary, so this passes for a float and a double alike. 10.1 below is not
    // exact: kept as a double, it would compare unequal to 10.1f.
    EXPECT_EQ(changed.parameters.changes[0].value, 1.5f);
    EXPECT_EQ(changed.parameters.changes[1].value, 10.1f);  // rounded once to float
    // The cases calculate with the set: the run's parameters travel with them.
    EXPECT_EQ(changed.settings.parameters.values[*Parameter_Index("P_Curv_1")], 1.5f);
    // values is indexed by position, which Parameter_Index looks up from the name. The result is
    // dereferenced, so the name must be one the model knows; a parameter renamed there has to be
    // renamed here.
    EXPECT_EQ(changed.settings.parameters.values[*Parameter_Index("P_E_Damp")], 10.1f);
    EXPECT_TRUE(text.settings.parameters.Same_As(Parameter_Set::Built_In()));
}

TEST(CommandLine, ActionsBesidesRunning) {
    EXPECT_EQ(Parse({"--help"}).action, Explorer_Action::help);
    // --target U-235 by itself is refused for want of a projectile, yet with -h the line is
    // accepted: a request for help goes before the check that the line is complete.
    EXPECT_EQ(Parse({"--target", "U-235", "-h"}).action, Explorer_Action::help);
    EXPECT_EQ(Parse({"--version"}).action, Explorer_Action::version);
    // Has to stand alone, unlike -h: the table of bad lines has it refused beside --compound.
    EXPECT_EQ(Parse({"--list-parameters"}).action, Explorer_Action::list_parameters);
}

TEST(CommandLine, HelpShowsEveryOptionWithAnExample) {
    const std::string help = Help_Text();
    // Kept by hand: a new option is checked here once its name is added to the list.
    const char* options[] = {"--target",
                             "--compound",
                             "--cases",
                             "--neutron",
                             "--proton",
                             "--alpha",
                             "--photon",
                             "--excitation",
                             "--above-barrier",
                             "--spontaneous",
                             "--spin",
                             "--parameter",
                             "--list-parameters",
                             "--format",
                             "--dump",
                             "--percent",
                             "--nuclides",
                             "--output",
                             "--output-dir",
                             "--jobs",
                             "--version",
                             "--help",
                             "--no-neutrons",
                             "--first-chance-only",
                             "--compare"};
    for (const char* option : options) {
        const std::size_t at = help.find(option);
        ASSERT_NE(at, std::string::npos) << option;
    }
    // Text beyond the option names that the help has to keep, such as sample values and the part
    // on the exit status. It is matched letter for letter, so rewording the help means changing
    // these strings too.
    for (const char* example : {"--neutron 0.0253eV,0.5MeV", "--parameter P_", "1:20:0.5MeV", "Exit status", "sum to 2",
                                "endf6", "--compare nfy-092_U_235.endf", "U-235_n.endf"})
        EXPECT_NE(help.find(example), std::string::npos) << example;
}

// Gives a test one case file. Its name is made while the fixture is built, when gtest already
// knows the current test, and TearDown deletes the file whether or not the checks passed.
class Case_File_Test : public ::testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the path is returned. Opening truncates, so a test may call this again and the file then
    // holds just the new text.
    std::string Write(const std::string& text) {
        std::ofstream(path_) << text;
        return path_;
    }
    void TearDown() override { std::remove(path_.c_str()); }

private:
    // Tests of the same name may run at once in two processes.
    std::string path_ = ::testing::TempDir() + "explorer_cases_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv";
};

TEST_F(Case_File_Test, ReadsOneCaseALine) {
    const std::string path = Write(
        "system, projectile, energy, spin\nU-235, neutron, 0.0253eV, 0\n"
        "# a comment\nCf-252, spontaneous, ,\nU-235, above-barrier, 1, 2.5\nU-238, proton, 12MeV,\n"
        "Th-232, photon, 11MeV,\n");
    const std::vector<Case> cases = Cases_Of({"--cases", path});
    ASSERT_EQ(cases.size(), 5u);
    Expect_Case(cases[0], {{92, 235}, Projectile::neutron, 0.0253 * 1e-6, 0}, "line 2");
    Expect_Case(cases[1], {{98, 252}, Projectile::spontaneous, 0, 0}, "line 4");
    Expect_Case(cases[2], {{92, 235}, Projectile::above_barrier, 1, 2.5}, "line 5");
    Expect_Case(cases[3], {{92, 238}, Projectile::proton, 12, 0.5}, "line 6: the lowest spin of Np-239");
    Expect_Case(cases[4], {{90, 232}, Projectile::photon, 11, 0}, "line 7");
}

TEST_F(Case_File_Test, NamesTheLineOfABadCase) {
    const char* files[][2] = {
        {"U-235, neutron, 1MeV, 0\nXx-1, neutron, 1MeV, 0\n", ":2: nuclide \"Xx-1\": unknown element"},
        {"U-235, neutron, 1MeV, 0\n\nU-235, neutron, -2MeV, 0\n", ":3: kinetic energy -2 MeV is negative"},
        {"U-238, proton, 12MeV, 1\n", ":1: spin 1 is not one Np-239 can have"},
        {"U-235, muon, 1, 0\n", ":1: unknown projectile \"muon\""},
        {"# nothing\n", "has no cases"},
    };
    for (const auto& [text, reason] : files) {
        const std::string message = Refusal({"--cases", Write(text)});
        EXPECT_NE(message.find(reason), std::string::npos) << text << " gave: " << message;
    }
    // A name that Write does not make, in a folder that exists, so the file itself is what is
    // missing.
    EXPECT_NE(Refusal({"--cases", ::testing::TempDir() + "no_such_case_file.csv"}).find("cannot open"),
              std::string::npos);
}

TEST(CaseFileName, SaysTheSystemTheEnergyAndTheSpin) {
    // The name is built from the case as given, with no check of the spin: U-238 + p gets J0 here,
    // though Np-239 takes half-whole spins. 0.0253e-6 MeV is written as 0.0253eV and the other
    // energies in MeV, while spontaneous fission has no energy part. Excitation and above-barrier
    // carry different marks, so equal energies of the two do not share a name.
    const std::pair<Case, const char*> cases[] = {
        {{{92, 235}, Projectile::neutron, 0.0253e-6, 0}, "U-235_n_0.0253eV_J0.csv"},
        {{{92, 238}, Projectile::proton, 12, 0}, "U-238_p_12MeV_J0.csv"},
        {{{92, 238}, Projectile::photon, 12, 0}, "U-238_g_12MeV_J0.csv"},
        {{{90, 232}, Projectile::alpha, 30, 2.5}, "Th-232_alpha_30MeV_J2.5.csv"},
        {{{92, 236}, Projectile::excitation, 6.5, 0}, "U-236_Estar_6.5MeV_J0.csv"},
        {{{92, 236}, Projectile::above_barrier, -1, 0}, "U-236_EaboveBf_-1MeV_J0.csv"},
        {{{98, 252}, Projectile::spontaneous, 0, 0}, "Cf-252_sf_J0.csv"},
    };
    for (const auto& [c, name] : cases) EXPECT_EQ(Case_File_Name(c, "csv"), name);
}

}  // namespace
}  // namespace fission
