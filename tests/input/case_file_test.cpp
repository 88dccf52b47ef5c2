#include "input/case_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/input/error_message.h"

namespace fission {
namespace {

std::vector<Case_Line> Read(const std::string& text) {
    std::istringstream in(text);
    return Read_Case_File(in, "cases.csv");
}

TEST(ReadCaseFile, ReadsEveryColumnAndSkipsHeaderCommentsAndBlankLines) {
    const std::vector<Case_Line> cases = Read(
        " System , PROJECTILE,Energy,spin\r\n"
        "# thermal and fast\n"
        "U-235,neutron,0.0253eV,0\r\n"
        "\n"
        "   \t\n"
        "  Pu239 , Neutron , 500keV , 0.5\n"
        "  # indented comment\n"
        "Cf-252,spontaneous,,\n"
        "U-236,excitation,6,\n"
        "Th-232,proton,12MeV,1\n"
        "U-238,alpha,-1MeV,2\n"
        "Np-237,above-barrier,1.5,3");
    ASSERT_EQ(cases.size(), 7u);
    EXPECT_EQ(cases[0].system, "U-235");
    EXPECT_EQ(cases[0].projectile, Projectile::neutron);
    EXPECT_EQ(cases[0].energy_MeV, 0.0253 * 1e-6);
    EXPECT_EQ(cases[0].spin, 0.0);
    EXPECT_EQ(cases[0].line, 3);
    EXPECT_EQ(cases[1].system, "Pu239");
    EXPECT_EQ(cases[1].energy_MeV, 0.5);
    EXPECT_EQ(cases[1].spin, 0.5);
    EXPECT_EQ(cases[1].line, 6);
    EXPECT_EQ(cases[2].projectile, Projectile::spontaneous);
    EXPECT_EQ(cases[2].energy_MeV, 0.0);
    EXPECT_EQ(cases[2].line, 8);
    EXPECT_EQ(cases[3].projectile, Projectile::excitation);
    EXPECT_EQ(cases[3].spin, std::nullopt);
    EXPECT_EQ(cases[4].projectile, Projectile::proton);
    EXPECT_EQ(cases[5].energy_MeV, -1.0);
    EXPECT_EQ(cases[6].projectile, Projectile::above_barrier);
    EXPECT_EQ(cases[6].line, 12);
}

TEST(ReadCaseFile, ASpreadsheetsByteOrderMarkIsSkipped) {
    const std::vector<Case_Line> cases = Read("\xEF\xBB\xBFsystem,projectile,energy,spin\r\nU-235,neutron,thermal,\r\n");
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].system, "U-235");
    EXPECT_EQ(Read("\xEF\xBB\xBFU-235,neutron,1MeV,0\n").size(), 1u);
}

TEST(ReadCaseFile, HeaderIsOptionalAndAFileMayHoldNoCases) {
    EXPECT_EQ(Read("U-235,neutron,1MeV,0\n").size(), 1u);
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("system,projectile,energy,spin\n# none yet\n").empty());
}

TEST(ReadCaseFile, TakesLinesUpToTheLongestAllowed) {
    const std::string line = "U-235,neutron,1MeV,";
    const std::string longest = line + std::string(max_line_length - line.size(), '0');
    EXPECT_EQ(Read(longest + "\r\n").size(), 1u);
    EXPECT_EQ(Error_Of([&] { Read(longest + "0\n"); }), "cases.csv:1: line longer than 4096 characters");
    EXPECT_EQ(Error_Of([] { Read("#\n" + std::string(100000, 'x')); }),
              "cases.csv:2: line longer than 4096 characters");
}

struct Bad_Case {
    const char* text;
    const char* message;
};

TEST(ReadCaseFile, NamesTheLineOfTheFault) {
    const Bad_Case cases[] = {
        {"system,projectile,energy,spin\n#\nU-235,muon,1MeV,0\n",
         "cases.csv:3: unknown projectile \"muon\" (neutron, proton, alpha, photon, excitation, above-barrier or spontaneous)"},
        {"U-235,neutron,1MeV,0\nsystem,projectile,energy,spin\n",
         "cases.csv:2: not a nuclide name: \"system\" (write U-235, U235, 235U or 92235)"},
        {"U-235,neutron,1MeV\n", "cases.csv:1: expected 4 fields (system, projectile, energy, spin), found 3"},
        {"U-235,neutron,1MeV,0,5\n", "cases.csv:1: expected 4 fields (system, projectile, energy, spin), found 5"},
        {"U-235;neutron;1MeV;0\n", "cases.csv:1: expected 4 fields (system, projectile, energy, spin), found 1"},
        {",neutron,1MeV,0\n", "cases.csv:1: missing system"},
        {"Uu-235,neutron,1MeV,0\n", "cases.csv:1: nuclide \"Uu-235\": unknown element \"Uu\""},
        {"U-235,neutron,,0\n", "cases.csv:1: missing energy for neutron"},
        {"Cf-252,spontaneous,0,0\n", "cases.csv:1: spontaneous fission takes no energy, found \"0\""},
        {"U-235,neutron,nanMeV,0\n", "cases.csv:1: energy is not a number: \"nanMeV\""},
        {"U-235,neutron,1,0\n", "cases.csv:1: the energy \"1\" has no unit: write 1eV or 1MeV"},
        {"U-235,neutron,1e999MeV,0\n", "cases.csv:1: energy is out of range: \"1e999\""},
        {"U-235,neutron,1MeV,inf\n", "cases.csv:1: spin is not a number: \"inf\""},
        {"U-235,neutron,1MeV,1/2\n", "cases.csv:1: spin is not a number: \"1/2\""},
        {"U-235,neutron,1MeV,0\x01\n", "cases.csv:1: spin is not a number: \"0\\x01\""},
    };
    for (const Bad_Case& c : cases) EXPECT_EQ(Error_Of([&] { Read(c.text); }), c.message) << c.text;
}

TEST(ReadCaseFile, RefusesMoreThanTheMostCases) {
    std::string text;
    for (std::size_t i = 0; i <= max_cases; ++i) text += "U-235,neutron,1MeV,0\n";
    EXPECT_EQ(Error_Of([&] { Read(text); }), "cases.csv:1000001: more than 1000000 cases");
}

TEST(ReadCaseFile, RefusesFilesThatCannotBeRead) {
    const std::string missing = std::string(SOURCE_DIR) + "/no-such-cases.csv";
    EXPECT_EQ(Error_Of([&] { Read_Case_File(missing); }), "cannot open the case file " + Quoted(missing));
    EXPECT_EQ(Error_Of([] { Read_Case_File(SOURCE_DIR); }), Quoted(SOURCE_DIR) + " is a directory, not a case file");
}

TEST(Projectile, NamesReadBackInAnyLetterCase) {
    for (const Projectile p : {Projectile::neutron, Projectile::proton, Projectile::alpha, Projectile::excitation,
                               Projectile::above_barrier, Projectile::spontaneous})
        EXPECT_EQ(Parse_Projectile(Projectile_Name(p)), p) << Projectile_Name(p);
    EXPECT_EQ(Parse_Projectile("Above-Barrier"), Projectile::above_barrier);
    EXPECT_EQ(Parse_Projectile("NEUTRON"), Projectile::neutron);
    for (const char* text : {"above_barrier", "n", "", " neutron"})
        EXPECT_NE(Error_Of([&] { Parse_Projectile(text); }), "") << text;
}

}  // namespace
}  // namespace fission
