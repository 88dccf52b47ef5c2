// The ENDF-6 writer: the worked example byte for byte, the float form, the
// layout rules that the example does not show, and what it refuses.

#include "endf/endf_writer.h"

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "endf_examples.h"
#include "input/input_error.h"

namespace fission {
namespace {

std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of one section (columns 71-75 as "MFMT"), its SEND included.
std::string Section_Of(const std::string& tape, const std::string& mf_mt) {
    std::string section;
    for (const std::string& line : Lines_Of(tape)) {
        const std::string control = line.substr(70, 5);
        if (control == mf_mt || (section.size() > 0 && control.substr(2) == "  0")) section += line + "\n";
        if (section.size() > 0 && control.substr(2) == "  0") break;
    }
    return section;
}

TEST(EndfWriter, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(Write_Endf6(Worked_Example()), Worked_Example_Text());
}

TEST(EndfWriter, WritesOneListPerEnergyWithLeFirstAndInterpolationAfter) {
    const std::string tape = Write_Endf6(Two_Energy_Example());
    EXPECT_EQ(Section_Of(tape, " 8454"), Two_Energy_Section_Text());
    const std::vector<std::string> lines = Lines_Of(tape);
    EXPECT_EQ(lines[11], "                                8        454          7          09228 1451   11");
}

TEST(EndfWriter, WritesCumulativeYieldsAsASecondSectionListedInTheDirectory) {
    const Fission_Yield_Material material = Full_Example();
    const std::string tape = Write_Endf6(material);
    const std::string independent = Section_Of(tape, " 8454");
    const std::string cumulative = Section_Of(tape, " 8459");
    const auto line_count = [](const std::string& s) { return static_cast<long>(std::count(s.begin(), s.end(), '\n')); };
    // 1 HEAD + per energy 1 CONT + ceil(4 NFP / 6) lines, SEND apart.
    EXPECT_EQ(line_count(independent) - 1, 1 + (1 + 4) + (1 + 2) + (1 + 2));
    EXPECT_EQ(line_count(cumulative), line_count(independent));
    const std::vector<std::string> lines = Lines_Of(tape);
    EXPECT_EQ(lines[4], " 0.000000+0 0.000000+0          0          0          8          39228 1451    4");
    EXPECT_EQ(lines[15], "                                8        459         12          09228 1451   15");
    EXPECT_EQ(lines[10], "Yields computed by a fission model, version 0.4.0.                9228 1451   10");
}

TEST(EndfWriter, WritesProductsInAscendingZafpAndFpsWithTernaryParticlesAmongThem) {
    Fission_Yield_Material material = Worked_Example();
    Energy_Yields& e = material.independent[0];
    e.products = {{54135, 1, 1e-3, 0}, {38094, 0, 2e-3, 0}, {54135, 0, 3e-3, 0}};
    e.ternary = {{2004, 0, 4e-3, 0}};
    const std::vector<std::string> lines = Lines_Of(Write_Endf6(material));
    EXPECT_EQ(lines[15].substr(0, 66), " 2.530000-2 0.000000+0          0          0         16          4");
    EXPECT_EQ(lines[16].substr(0, 66), " 2.004000+3 0.000000+0 4.000000-3 0.000000+0 3.809400+4 0.000000+0");
    EXPECT_EQ(lines[17].substr(0, 66), " 2.000000-3 0.000000+0 5.413500+4 0.000000+0 3.000000-3 0.000000+0");
    EXPECT_EQ(lines[18].substr(0, 66), " 5.413500+4 1.000000+0 1.000000-3 0.000000+0                      ");
}

TEST(EndfWriter, WritesSpontaneousFissionWithoutProjectileOrEnergy) {
    const std::vector<std::string> lines = Lines_Of(Write_Endf6(Spontaneous_Example()));
    EXPECT_EQ(lines[3], " 0.000000+0 0.000000+0          0          0          5          19861 1451    3");
    EXPECT_EQ(lines[5], " 98-Cf-252            EVAL-                                       9861 1451    5");
    EXPECT_EQ(lines[8], "----- SPONTANEOUS FISSION PRODUCT YIELDS                          9861 1451    8");
    EXPECT_EQ(lines[15], " 0.000000+0 0.000000+0          0          0          8          29861 8454    2");
}

TEST(EndfWriter, MarksAnIsomericTargetInItsSymbol) {
    Fission_Yield_Material material = Worked_Example();
    material.ZA = 95242;
    material.header.LISO = 1;
    const std::vector<std::string> lines = Lines_Of(Write_Endf6(material));
    EXPECT_EQ(lines[5].substr(0, 11), " 95-Am-242M");
    EXPECT_EQ(lines[2].substr(0, 66), " 0.000000+0 1.000000+0          0          1          0          6");
}

struct Float_Case {
    double value;
    const char* field;
};

TEST(EndfFloat, KeepsSevenSixOrFiveDigitsAsTheExponentLeavesRoom) {
    const Float_Case cases[] = {
        {0.0, " 0.000000+0"},
        {-0.0, " 0.000000+0"},
        {92235, " 9.223500+4"},
        {0.0253, " 2.530000-2"},
        {0.0654321, " 6.543210-2"},
        {123456789, " 1.234568+8"},
        {2.05032e-19, " 2.05032-19"},
        {-1.5e-12, "-1.50000-12"},
        {1e10, " 1.00000+10"},
        {1e-100, " 1.0000-100"},
        {-1.7976e308, "-1.7976+308"},
        {2.2250738585072014e-308, " 2.2251-308"},
        {std::numeric_limits<double>::denorm_min(), " 0.000000+0"},
        // Rounding carries into the exponent: the exponent is read after rounding.
        {9.9999995e-3, " 1.000000-2"},
        {9.9999996e9, " 1.00000+10"},
        {9.999996e-10, " 1.000000-9"},
        {9.99996e-100, " 1.00000-99"},
        {9.999996e99, " 1.0000+100"},
    };
    for (const Float_Case& c : cases) EXPECT_EQ(Endf_Float(c.value), c.field) << c.value;
}

TEST(EndfFloat, RefusesValuesThatWouldNotReadBackAsFiniteNumbers) {
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1.79769e308})
        EXPECT_THROW(Endf_Float(value), Input_Error) << value;
}

TEST(EndfWriter, WritesTheDatesTheCallerFixesInTheirColumns) {
    Fission_Yield_Material material = Worked_Example();
    material.header.LREL = 2;
    Endf_Provenance& p = material.provenance;
    p.evaluation_date = Endf_Month_Date(2025, 12);
    p.distribution_date = Endf_Month_Date(2026, 2);
    p.revision_date = Endf_Revision_Date(2, 2026, 3);
    p.entry_date = Endf_Entry_Date(2024, 2, 29);
    const std::vector<std::string> lines = Lines_Of(Write_Endf6(material));
    EXPECT_EQ(lines[5], " 92-U -235 MYLAB      EVAL-DEC25 A. MODELLER                      9228 1451    5");
    EXPECT_EQ(lines[6], "                      DIST-FEB26 REV2-MAR26            20240229   9228 1451    6");
}

TEST(EndfWriter, MakesDatesOnlyOfCalendarDays) {
    EXPECT_EQ(Endf_Month_Date(2009, 1), "JAN09");
    EXPECT_EQ(Endf_Revision_Date(0, 2100, 10), "REV0-OCT00");
    EXPECT_EQ(Endf_Entry_Date(2000, 2, 29), "20000229");
    EXPECT_THROW(Endf_Month_Date(2026, 13), Input_Error);
    EXPECT_THROW(Endf_Month_Date(999, 1), Input_Error);
    EXPECT_THROW(Endf_Revision_Date(10, 2026, 1), Input_Error);
    EXPECT_THROW(Endf_Entry_Date(2026, 4, 31), Input_Error);
    EXPECT_THROW(Endf_Entry_Date(2100, 2, 29), Input_Error);
    EXPECT_THROW(Endf_Entry_Date(2026, 1, 0), Input_Error);
}

Product_Yield& First_Product(Fission_Yield_Material& m) { return m.independent[0].products[0]; }

TEST(EndfWriter, BoundsYieldsByTwoPerFissionAsWritten) {
    Fission_Yield_Material material = Worked_Example();
    First_Product(material).Y = 2.0000004;  // written 2.000000
    First_Product(material).DY = 2.0;
    const std::vector<std::string> lines = Lines_Of(Write_Endf6(material));
    EXPECT_EQ(lines[16].substr(0, 44), " 3.809400+4 0.000000+0 2.000000+0 2.000000+0");
}

struct Refusal {
    const char* name;
    std::function<void(Fission_Yield_Material&)> change;
    const char* reason;
};

TEST(EndfWriter, RefusesWhatItCannotWriteFaithfully) {
    const double nan = std::nan("");
    const Refusal cases[] = {
        {"negative yield", [](auto& m) { First_Product(m).Y = -1e-3; }, "yield -0.001 is not a finite number >= 0"},
        {"NaN yield", [&](auto& m) { First_Product(m).Y = nan; }, "yield nan is not"},
        {"infinite uncertainty", [](auto& m) { First_Product(m).DY = HUGE_VAL; }, "uncertainty inf is not"},
        {"yield above 2 as written", [](auto& m) { First_Product(m).Y = 2.0000006; },
         "yield 2.0000006 is above 2 per fission"},
        {"uncertainty near the largest double", [](auto& m) { First_Product(m).DY = 1.7e308; },
         "uncertainty 1.7e+308 is above 2 per fission"},
        {"no nuclide", [](auto& m) { First_Product(m).ZAFP = 94; }, "ZAFP 94 FPS 0: ZAFP is not a nuclide code"},
        {"ternary among products", [](auto& m) { First_Product(m).ZAFP = 2004; }, "a ternary particle among the binary"},
        {"binary among ternary", [](auto& m) { m.independent[0].ternary = {{38095, 0, 1e-3, 0}}; },
         "a binary product among the ternary"},
        {"isomer index", [](auto& m) { First_Product(m).FPS = 10; }, "FPS is not an isomer index"},
        {"state twice", [](auto& m) { m.independent[0].products[1] = {38094, 0, 1e-3, 0}; },
         "ZAFP 38094 FPS 0 is given twice"},
        {"no independent yields", [](auto& m) { m.independent.clear(); }, "no independent yields"},
        {"energies not ascending", [](auto& m) { m.independent.push_back(m.independent[0]); },
         "MT454: incident energies are not ascending (as written) at 0.0253 eV"},
        {"energies equal as written", [](auto& m) {
             m.independent.push_back(m.independent[0]);
             m.independent[1].energy_eV = 0.02530000001;
         }, "not ascending (as written) at 0.0253 eV"},
        {"interpolation code", [](auto& m) {
             m.independent.push_back(m.independent[0]);
             m.independent[1].energy_eV = 1e6;
             m.independent[1].interpolation = 6;
         }, "interpolation code 6 at 1000000 eV is not 1 to 5"},
        {"energy zero for neutrons", [](auto& m) { m.independent[0].energy_eV = 0; }, "0 eV is not in (0, EMAX]"},
        {"energy above EMAX", [](auto& m) { m.independent[0].energy_eV = 3e7; }, "30000000 eV is not in (0, EMAX]"},
        {"cumulative at other energies", [](auto& m) {
             m.cumulative = m.independent;
             m.cumulative[0].energy_eV = 0.025;
         }, "not at the energies of the independent ones"},
        {"spontaneous fission at an energy", [](auto& m) {
             m.NSUB = Spontaneous_Fission_Sublibrary;
             m.header.EMAX = 0;
         }, "a spontaneous-fission material has one energy, 0 eV"},
        {"spontaneous fission with EMAX", [](auto& m) { m.NSUB = Spontaneous_Fission_Sublibrary; },
         "a spontaneous-fission material has EMAX 0"},
        {"unknown sub-library", [](auto& m) { m.NSUB = 20041; }, "sub-library NSUB 20041 is none of"},
        {"MAT 0", [](auto& m) { m.MAT = 0; }, "MAT 0 is not a material number"},
        {"MAT 10000", [](auto& m) { m.MAT = 10000; }, "MAT 10000 is not a material number"},
        {"ZA not integral", [](auto& m) { m.ZA = 92235.5; }, "ZA 92235.5 is not a nuclide code"},
        {"ZA NaN", [&](auto& m) { m.ZA = nan; }, "ZA is not a finite number"},
        {"no element symbol", [](auto& m) { m.ZA = 119300; }, "no element symbol for ZA 119300"},
        {"AWR zero", [](auto& m) { m.AWR = 0; }, "AWR 0 is not positive"},
        {"ELIS infinite", [](auto& m) { m.header.ELIS = HUGE_VAL; }, "ELIS is not a finite number"},
        {"ELIS negative", [](auto& m) { m.header.ELIS = -1; }, "ELIS -1 is negative"},
        {"title too long", [](auto& m) { m.tape_title = std::string(67, 'x'); }, "the tape title has 67 characters"},
        {"authors too long", [](auto& m) { m.provenance.authors = std::string(34, 'x'); }, "the authors has 34"},
        {"evaluation date in lower case", [](auto& m) { m.provenance.evaluation_date = "jan26"; },
         "the evaluation date \"jan26\" is not of the form MMMYY (JAN26)"},
        {"distribution date of a day", [](auto& m) { m.provenance.distribution_date = "JAN262"; },
         "the distribution date \"JAN262\" is not of the form MMMYY"},
        {"revision of another release", [](auto& m) { m.provenance.revision_date = "REV1-JAN26"; },
         "the revision date \"REV1-JAN26\" is not of the form REVn-MMMYY with n the release number LREL 0"},
        {"entry date of no day", [](auto& m) { m.provenance.entry_date = "20260230"; },
         "the entry date \"20260230\" is not a date yyyymmdd"},
        {"tab in description", [](auto& m) { m.description = {"a\tb"}; },
         "description line 1 is not printable ASCII: \"a\\tb\""},
        {"non-ASCII description", [](auto& m) { m.description = {"\xc3\xa9"}; }, "\"\\xC3\\xA9\""},
        {"too many products", [](auto& m) {
             m.independent[0].products.clear();
             for (int i = 0; i <= Max_Products_Per_Energy; ++i)
                 m.independent[0].products.push_back({1000 * (30 + i / 800) + 100 + i % 800, 0, 1e-6, 0});
         }, "more than 20000 product states"},
    };
    for (const Refusal& c : cases) {
        Fission_Yield_Material material = Worked_Example();
        c.change(material);
        try {
            Write_Endf6(material);
            ADD_FAILURE() << c.name << ": written";
        } catch (const Input_Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace fission
