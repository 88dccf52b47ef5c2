// Ground-state masses and odd-even terms from the built-in nuclear tables.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculation/shared_state.h"
#include "data/nuclear_tables.h"
#include "physics/ground_state.h"
#include "physics/liquid_drop.h"
#include "tests/test_support.h"

namespace {

// One float step at |E| ~ 1800 MeV is 1.2e-4 MeV.
const double Mass_Tolerance = 1.3e-4;

TEST(Pairing, CountsEvenNucleonNumbers) {
    struct Case {
        int32_t Z, A;
        double expected;
    };
    const Case cases[] = {
        {92, 236, -24 / std::sqrt(236.0)},  // even-even, about -1.5622669
        {92, 235, -0.7827937},              // odd N
        {93, 236, 0.0},                     // odd-odd
        {93, 235, -12 / std::sqrt(235.0)},  // odd Z
        {0, 1, -12.0},                      // the free neutron: Z = 0 counts as even
    };
    for (const Case& c : cases) EXPECT_NEAR(U_Pairing(c.Z, c.A), c.expected, 1e-7) << c.Z << " " << c.A;
    EXPECT_EQ(U_Pairing(93, 236), 0.0f);
}

TEST(Binding, MeasuredValueUsedAsItIs) {
    Prepare_Fresh_Model();
    struct Case {
        int32_t Z, A;
        float expected;
    };
    // Any entry above -1e10 is a measurement, tiny and positive ones too.
    const Case cases[] = {{92, 236, -1790.40843f}, {0, 1, 4e-08f}, {3, 3, 6.8000885f}, {50, 132, -1102.84044f}};
    for (const Case& c : cases) EXPECT_EQ(U_Binding(c.Z, c.A), c.expected) << c.Z << " " << c.A;
    EXPECT_EQ(Take_Console_Output(), "");
}

TEST(BindingMacro, TableValueWithItsCorrections) {
    Prepare_Fresh_Model();
    // -1788.07 + 24/sqrt(236) - 1.433e-5 92^2.39
    EXPECT_NEAR(U_Binding_Macro(92.0f, 236.0f, 0.0f), -1787.2151, Mass_Tolerance);
    // The deformation energy is the liquid drop's.
    const float def = U_Def_Energy(92.0f, 236.0f, 0.3f);
    EXPECT_NEAR(def, -1787.4880 + 1789.5356, 2e-4);
    EXPECT_NEAR(static_cast<double>(U_Binding_Macro(92.0f, 236.0f, 0.3f)) - U_Binding_Macro(92.0f, 236.0f, 0.0f), def,
                Mass_Tolerance);
    EXPECT_EQ(Take_Console_Output(), "") << "a present entry writes nothing";
}

TEST(BindingMacro, SphereHasNoDeformationEnergy) {
    const float nuclei[][2] = {{92.0f, 236.0f}, {50.0f, 132.0f}, {1.0f, 2.0f}, {10.0f, 25.652174f}};
    for (const auto& n : nuclei) EXPECT_EQ(U_Def_Energy(n[0], n[1], 0.0f), 0.0f) << n[0] << " " << n[1];
}

TEST(BindingMacro, MissingEntryFallsBackToLiquidDropWithWarning) {
    Prepare_Fresh_Model();
    Take_Console_Output();
    // Z = 50 has table entries for N = 44..119 only.
    ASSERT_EQ(BE_Macro(120, 50), 0.0f);
    const int32_t saved_mode = I_Mode;
    struct Case {
        int32_t mode;
        const char* second_line;
    };
    for (const Case& c : {Case{3, "I_Mode =  3\n"}, Case{-1, "I_Mode = -1\n"}}) {
        I_Mode = c.mode;
        // The spherical drop without the corrections of the table values.
        EXPECT_EQ(U_Binding_Macro(50.0f, 170.0f, 0.0f), LYMASS(50.0f, 170.0f, 0.0f));
        EXPECT_EQ(Take_Console_Output(),
                  std::string("Warning: Binding energy of Z= 50, A= 170 not in mass table, replaced by LYMASS\n") +
                      c.second_line);
    }
    I_Mode = 3;
    EXPECT_NEAR(U_Binding_Macro(50.0f, 170.0f, 0.2f), LYMASS(50.0f, 170.0f, 0.2f), Mass_Tolerance);
    EXPECT_EQ(Take_Console_Output(),
              "Warning: Binding energy of Z= 50, A= 170 not in mass table, replaced by LYMASS\nI_Mode =  3\n")
        << "the warning comes again at every call";
    I_Mode = saved_mode;
}

TEST(Shell, PositiveValuesDamped) {
    Prepare_Fresh_Model();
    EXPECT_EQ(U_Shell(50, 132), -11.55f);
    EXPECT_EQ(U_Shell(92, 236), -1.3f);
    EXPECT_NEAR(U_Shell(3, 8), 0.441, 3e-8);  // table value 1.47 times 0.3
    EXPECT_EQ(U_Shell(1, 101), 0.0f);          // outside the table's nuclei
}

TEST(Binding, ComputedWhereNotMeasured) {
    Prepare_Fresh_Model();
    // Uranium-236 as if it had no measurement: computed binding plus shell plus pairing.
    float& measured = BE_Exp(144, 92);
    const float saved = measured;
    measured = -1.0e11f;
    EXPECT_NEAR(U_Binding(92, 236), -1790.0774, Mass_Tolerance);
    EXPECT_NEAR(U_Shell_Pairing(92, 236), -1.3 - 24 / std::sqrt(236.0), 2 * Mass_Tolerance);
    measured = saved;
    // With it the measurement implies the correction.
    EXPECT_NEAR(U_Shell_Pairing(92, 236), -1790.40843 + 1787.2151, 2 * Mass_Tolerance);
    EXPECT_EQ(Take_Console_Output(), "");
}

TEST(ShellSmooth, WeightsOfTheNucleusAndItsNeighbours) {
    Prepare_Fresh_Model();
    // Raising a measured binding energy by 1 MeV changes the smoothed shell
    // correction by its weight.
    struct Case {
        int32_t Z, A;
        double weight;
    };
    const Case cases[] = {{92, 236, 0.5}, {92, 235, 0.125}, {92, 237, 0.125}, {93, 237, 0.125}, {91, 235, 0.125},
                          {93, 236, 0.0}, {91, 236, 0.0},   {92, 234, 0.0}};
    const double before = U_Shell_Smooth(92, 236);
    for (const Case& c : cases) {
        float& measured = BE_Exp(c.A - c.Z, c.Z);
        ASSERT_GT(measured, -1.0e10f) << c.Z << " " << c.A;
        const float saved = measured;
        measured = saved + 1.0f;
        EXPECT_NEAR(U_Shell_Smooth(92, 236) - before, c.weight, 3 * Mass_Tolerance) << c.Z << " " << c.A;
        measured = saved;
    }
    EXPECT_EQ(U_Shell_Smooth(92, 236), before);
}

TEST(ShellSmooth, WithoutMeasurementsMeanOfShellCorrections) {
    Prepare_Fresh_Model();
    // N = 185 lies beyond the measured nuclei; each term is then U_Shell up to rounding.
    const int32_t Z = 92, A = 277;
    ASSERT_LT(BE_Exp(A - Z, Z), -1.0e10f);
    const double mean = 0.5 * U_Shell(Z, A) + 0.125 * (static_cast<double>(U_Shell(Z, A - 1)) + U_Shell(Z, A + 1) +
                                                       U_Shell(Z + 1, A + 1) + U_Shell(Z - 1, A - 1));
    EXPECT_NEAR(U_Shell_Smooth(Z, A), mean, 3 * Mass_Tolerance);
    EXPECT_NEAR(U_Shell_Pairing(Z, A), static_cast<double>(U_Shell(Z, A)) + U_Pairing(Z, A), 2 * Mass_Tolerance);
    EXPECT_EQ(Take_Console_Output(), "");
}

}  // namespace
