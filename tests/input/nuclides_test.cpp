#include "input/nuclides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/input/error_message.h"

namespace fission {
namespace {

struct Nuclide_Case {
    const char* text;
    Nuclide nuclide;
};

TEST(ParseNuclide, ReadsEveryWrittenForm) {
    const Nuclide_Case cases[] = {
        {"U-235", {92, 235}},      {"U235", {92, 235}},       {"235U", {92, 235}},     {"u235", {92, 235}},
        {"u-235", {92, 235}},      {"235u", {92, 235}},       {"92235", {92, 235}},    {"092235", {92, 235}},
        {"H-1", {1, 1}},           {"1001", {1, 1}},          {"Og-294", {118, 294}},  {"OG294", {118, 294}},
        {"CO60", {27, 60}},        {"n14", {7, 14}},          {"cf-252", {98, 252}},   {"120300", {120, 300}},
        {"Z120-A300", {120, 300}}, {"z120-a300", {120, 300}}, {"Z92-A235", {92, 235}}, {"999999", {999, 999}},
    };
    for (const Nuclide_Case& c : cases) {
        const Nuclide n = Parse_Nuclide(c.text);
        EXPECT_EQ(n.Z, c.nuclide.Z) << c.text;
        EXPECT_EQ(n.A, c.nuclide.A) << c.text;
    }
}

struct Bad_Nuclide_Case {
    const char* text;
    const char* message;
};

TEST(ParseNuclide, RefusesWithAReason) {
    const Bad_Nuclide_Case cases[] = {
        {"", "not a nuclide name: \"\" (write U-235, U235, 235U or 92235)"},
        {"U 235", "not a nuclide name: \"U 235\" (write U-235, U235, 235U or 92235)"},
        {" U235", "not a nuclide name: \" U235\" (write U-235, U235, 235U or 92235)"},
        {"U235\n", "not a nuclide name: \"U235\\n\" (write U-235, U235, 235U or 92235)"},
        {"U--235", "not a nuclide name: \"U--235\" (write U-235, U235, 235U or 92235)"},
        {"U-235-", "not a nuclide name: \"U-235-\" (write U-235, U235, 235U or 92235)"},
        {"U-+235", "not a nuclide name: \"U-+235\" (write U-235, U235, 235U or 92235)"},
        {"Z120A300", "not a nuclide name: \"Z120A300\" (write U-235, U235, 235U or 92235)"},
        {"Uu235", "nuclide \"Uu235\": unknown element \"Uu\""},
        {"Xx-1", "nuclide \"Xx-1\": unknown element \"Xx\""},
        {"Uranium-235", "nuclide \"Uranium-235\": unknown element \"Uranium\""},
        {"Am242m", "nuclide \"Am242m\": isomeric states are not accepted, only the ground state"},
        {"Am-242m1", "nuclide \"Am-242m1\": isomeric states are not accepted, only the ground state"},
        {"Am242_m1", "nuclide \"Am242_m1\": isomeric states are not accepted, only the ground state"},
        {"U-0", "nuclide \"U-0\": the mass number A = 0 is below the charge number Z = 92"},
        {"U-91", "nuclide \"U-91\": the mass number A = 91 is below the charge number Z = 92"},
        {"92001", "nuclide \"92001\": the mass number A = 1 is below the charge number Z = 92"},
        {"U-999999999", "nuclide \"U-999999999\": the mass number A must be at most 999"},
        {"U-1000", "nuclide \"U-1000\": the mass number A must be at most 999"},
        {"1000000", "nuclide \"1000000\": the charge number Z must be at most 999"},
        {"99999999999999999999999", "nuclide \"99999999999999999999999\": the charge number Z must be at most 999"},
        {"Z1000-A1000", "nuclide \"Z1000-A1000\": the charge number Z must be at most 999"},
        {"235", "nuclide \"235\": the charge number Z must be at least 1"},
        {"n-1", "nuclide \"n-1\": the mass number A = 1 is below the charge number Z = 7"},
        {"Z0-A1", "nuclide \"Z0-A1\": the charge number Z must be at least 1"},
    };
    for (const Bad_Nuclide_Case& c : cases) EXPECT_EQ(Error_Of([&] { Parse_Nuclide(c.text); }), c.message) << c.text;
}

TEST(NuclideName, UsesTheSymbolOrTheNumbers) {
    EXPECT_EQ(Nuclide_Name({92, 235}), "U-235");
    EXPECT_EQ(Nuclide_Name({1, 1}), "H-1");
    EXPECT_EQ(Nuclide_Name({118, 294}), "Og-294");
    EXPECT_EQ(Nuclide_Name({119, 300}), "Z119-A300");
    EXPECT_EQ(Nuclide_Name({120, 300}), "Z120-A300");
}

TEST(NuclideName, ReadsBackToTheSameNuclideForEveryCharge) {
    for (int32_t Z = 1; Z <= 999; ++Z) {
        for (const int32_t A : {Z, std::min(2 * Z + 40, 999), 999}) {
            const Nuclide n{Z, A};
            EXPECT_EQ(Parse_Nuclide(Nuclide_Name(n)), n) << Nuclide_Name(n);
        }
    }
}

TEST(ElementSymbol, CoversTheNeutronToOganesson) {
    EXPECT_EQ(Element_Symbol(0), "n");
    EXPECT_EQ(Element_Symbol(1), "H");
    EXPECT_EQ(Element_Symbol(26), "Fe");
    EXPECT_EQ(Element_Symbol(92), "U");
    EXPECT_EQ(Element_Symbol(103), "Lr");
    EXPECT_EQ(Element_Symbol(118), "Og");
    EXPECT_EQ(Element_Symbol(119), "");
    EXPECT_EQ(Element_Symbol(-1), "");
}

TEST(ChainName, WritesSymbolMassAndIsomer) {
    EXPECT_EQ(Chain_Name(54, 135, 0), "Xe135");
    EXPECT_EQ(Chain_Name(54, 135, 1), "Xe135_m1");
    EXPECT_EQ(Chain_Name(95, 242, 2), "Am242_m2");
    EXPECT_EQ(Chain_Name(1, 3, 0), "H3");
}

TEST(ChainName, RefusesNucleiWithoutASymbolAndBadNumbers) {
    EXPECT_EQ(Error_Of([] { Chain_Name(0, 1, 0); }), "no element symbol for Z = 0 in a chain name");
    EXPECT_EQ(Error_Of([] { Chain_Name(119, 300, 0); }), "no element symbol for Z = 119 in a chain name");
    EXPECT_EQ(Error_Of([] { Chain_Name(54, 135, -1); }), "negative isomeric state -1 in a chain name");
    EXPECT_EQ(Error_Of([] { Chain_Name(54, 0, 0); }), "the mass number A = 0 is below Z = 54 in a chain name");
}

}  // namespace
}  // namespace fission
