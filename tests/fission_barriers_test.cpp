// Fission barriers, stiffness against mass asymmetry and the symmetric-barrier corrections.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/fission_barriers.h"
#include "physics/ground_state.h"
#include "tests/test_support.h"

namespace {

const float X0 = 48.5428f;  // end of the barrier function
const float X1 = 34.15f;    // joint of its linear and cubic branches

// For N = Z the isospin term vanishes: a nucleus with Z = 2X, A = 4X has
// exactly the fissility X and the surface factor A^0.666667, so option 0
// gives S F(X) with F read off directly.
float Macroscopic_Barrier_At(float X) { return BFTF(2.0f * X, 4.0f * X, 0); }
double Surface_At(float X) { return std::pow(4.0 * static_cast<double>(X), 0.666667); }

TEST(BarrierFunction, BranchesAndJoints) {
    struct Case {
        const char* what;
        float X;
        double F;
    };
    const float below_X1 = std::nextafter(X1, 0.0f);
    const float above_30 = std::nextafter(30.0f, 100.0f);
    const Case cases[] = {
        {"linear branch", 32.0f, 0.595553 - 0.124136 * (32.0 - X1)},
        {"just above 30", above_30, 0.595553 - 0.124136 * (static_cast<double>(above_30) - X1)},
        {"linear side of X1", below_X1, 0.595553},
        {"cubic side of X1", X1, 0.595553},
        {"cubic branch", 40.0f, 0.000199749 * std::pow(static_cast<double>(X0) - 40.0, 3)},
        {"end of the barrier", X0, 0.0},
        {"beyond the barrier", std::nextafter(X0, 100.0f), 0.0},
        {"far beyond", 60.0f, 0.0},
        // Exactly 30 lies on neither branch: no test of the function matches.
        {"X = 30", 30.0f, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Macroscopic_Barrier_At(c.X), c.F * Surface_At(c.X), 2e-5 * Surface_At(c.X)) << c.what;
    EXPECT_EQ(Macroscopic_Barrier_At(X0), 0.0f);
    EXPECT_EQ(Macroscopic_Barrier_At(30.0f), 0.0f);
    EXPECT_GT(Macroscopic_Barrier_At(std::nextafter(X0, 0.0f)), 0.0f);
    // Below the range of the fit the barrier is made prohibitive: 1e10 S.
    const float below_30 = std::nextafter(30.0f, 0.0f);
    EXPECT_NEAR(Macroscopic_Barrier_At(below_30), 1.0e10 * Surface_At(below_30), 1e4 * Surface_At(below_30));
}

TEST(Bftf, MacroscopicBarrierOfUranium236) {
    // N = 144, I = 0.22034, kappa = 2.06, S = 34.370, X = 39.850, F = 0.13122.
    EXPECT_NEAR(BFTF(92.0f, 236.0f, 0), 4.510, 5e-4);
}

TEST(Bftf, ProtonNumberTermsByBand) {
    Prepare_Fresh_Model();
    // Option 3 is the macroscopic barrier plus the proton-number terms minus
    // the shell-plus-pairing correction; the sum of the terms switches on in
    // bands of Z: none up to 86, then one, two, three and all four terms.
    struct Case {
        int32_t Z, A;
        double terms;
    };
    const Case cases[] = {
        {86, 220, 0.0},    {87, 223, -0.075}, {90, 230, -0.525}, {91, 233, -0.325}, {92, 236, -0.125},
        {93, 239, 0.075},  {94, 242, 0.425},  {95, 245, 0.775},  {96, 248, 0.875},  {98, 252, 1.075},
    };
    for (const Case& c : cases) {
        const float Z = static_cast<float>(c.Z), A = static_cast<float>(c.A);
        const double terms = static_cast<double>(BFTF(Z, A, 3)) - BFTF(Z, A, 0) + U_Shell_Pairing(c.Z, c.A);
        EXPECT_NEAR(terms, c.terms, 2e-6) << c.Z << " " << c.A;
    }
    EXPECT_EQ(Take_Console_Output(), "") << "every nucleus above is in the tables";
}

TEST(Bftf, OptionsCombineTheGroundStateCorrections) {
    Prepare_Fresh_Model();
    struct Case {
        int32_t Z, A;
    };
    for (const Case& c : {Case{92, 236}, Case{94, 240}, Case{88, 228}}) {
        const float Z = static_cast<float>(c.Z), A = static_cast<float>(c.A);
        const double b0 = BFTF(Z, A, 0), b3 = BFTF(Z, A, 3);
        const double shell_pairing = U_Shell_Pairing(c.Z, c.A), smooth = U_Shell_Smooth(c.Z, c.A);
        const double pairing = U_Pairing(c.Z, c.A);
        EXPECT_NEAR(BFTF(Z, A, 1), b3 + pairing * 14 / 12, 2e-6) << c.Z << " " << c.A;
        EXPECT_NEAR(BFTF(Z, A, 2), b3 + shell_pairing - smooth, 2e-6) << c.Z << " " << c.A;
        EXPECT_NEAR(BFTF(Z, A, 4), b0 - smooth, 2e-6) << c.Z << " " << c.A;
    }
}

TEST(Bftf, GroundStateOfTheNearestNucleusHalvesToEven) {
    Prepare_Fresh_Model();
    // The proton-number terms take the float Z; the ground-state correction
    // is that of the nearest nucleus, halves to even: 92 and 236 in both cases.
    struct Case {
        float Z, A;
        double terms;
    };
    for (const Case& c : {Case{92.5f, 236.5f, -0.025}, Case{91.5f, 235.5f, -0.225}}) {
        const double correction = static_cast<double>(BFTF(c.Z, c.A, 3)) - BFTF(c.Z, c.A, 0);
        EXPECT_NEAR(correction, c.terms - U_Shell_Pairing(92, 236), 2e-6) << c.Z << " " << c.A;
    }
}

TEST(Bftf, UndefinedOptionWritesOneLineAndGivesZero) {
    Prepare_Fresh_Model();
    Take_Console_Output();
    for (int32_t option : {5, -1}) {
        EXPECT_EQ(BFTF(92.0f, 236.0f, option), 0.0f) << option;
        EXPECT_EQ(Take_Console_Output(), "Undefined option in BFTF\n") << option;
    }
    // U_Barrier adds its Z^3/A correction to the 0.0.
    EXPECT_NEAR(U_Barrier(92.0f, 236.0f, 7), -0.0262, 5e-4);
    EXPECT_EQ(Take_Console_Output(), "Undefined option in BFTF\n");
}

TEST(Barrier, CompoundNucleusUranium236) {
    Prepare_Fresh_Model();
    // 4.50988 - 0.125 + 3.19336 + 14/12 (-1.56227) - 0.02625 = 5.72935; the
    // often quoted 5.7295 is the same sum with the macroscopic barrier rounded to 4.510.
    EXPECT_NEAR(U_Barrier(92.0f, 236.0f, 1), 5.7295, 2e-4);
}

TEST(Barrier, CorrectionInZCubedOverAOnlyLowers) {
    // The correction is positive (and ignored) for 1076 < Z^3/A < 3292.
    struct Case {
        float Z, A;
        double lowering, tolerance;
    };
    const Case cases[] = {
        {90.0f, 232.0f, 0.0, 0.0},       // y = 3142, D = +0.47
        {92.0f, 236.0f, 0.0262, 5e-4},   // y = 3299.5
        {94.0f, 240.0f, 0.61, 0.01},
        {96.0f, 248.0f, 1.05, 0.01},
    };
    for (const Case& c : cases) {
        const double lowering = static_cast<double>(BFTF(c.Z, c.A, 0)) - U_Barrier(c.Z, c.A, 0);
        EXPECT_NEAR(lowering, c.lowering, c.tolerance) << c.Z << " " << c.A;
    }
    EXPECT_EQ(U_Barrier(90.0f, 232.0f, 0), BFTF(90.0f, 232.0f, 0));
}

TEST(Stiffness, BranchesOfTheFit) {
    // The branches cross near x = 33.95 at about 26.5.
    EXPECT_NEAR(U_Stiff_Rise(33.95f), 26.5, 0.1);
    EXPECT_NEAR(U_Stiff_Fall(33.95f), 26.5, 0.1);
    // x = 35.864 for U-236: the falling branch is the lower one.
    EXPECT_NEAR(U_Stiffness(92.0f, 236.0f, 0.0f, 0.0f), 22.15, 0.005);
    EXPECT_NEAR(U_Stiffness_Rise(92.0f, 236.0f, 0.0f, 0.0f), 34.14, 0.005);
    // x = 33.75 for Z = 90, A = 240: below the crossing the rising branch is.
    EXPECT_EQ(U_Stiffness(90.0f, 240.0f, 0.0f, 0.0f), U_Stiffness_Rise(90.0f, 240.0f, 0.0f, 0.0f));
    EXPECT_EQ(U_Stiffness(90.0f, 240.0f, 0.0f, 0.0f), U_Stiff_Rise(33.75f));
}

TEST(Stiffness, RotationalAndIsospinTerms) {
    struct Case {
        float L, kappa;
    };
    for (const Case& c : {Case{10.0f, 0.0f}, Case{0.0f, 1.0f}, Case{20.0f, 1.5f}}) {
        const double I = (236.0 - 184.0) / 236.0;
        const double x = 600.0 * c.L * c.L / std::pow(236.0, 7.0 / 3.0) +
                         8464.0 / 236.0 * (1 - c.kappa * I * I) / (1 - 0.03790429947529172 * c.kappa);
        const double rise = std::exp(4.58 * std::log(x / 2.3) - 9.05);
        EXPECT_NEAR(U_Stiffness_Rise(92.0f, 236.0f, c.L, c.kappa), rise, 2e-6 * rise) << c.L << " " << c.kappa;
    }
}

TEST(SymmetricBarrierCorrection, RulesInOrder) {
    struct Case {
        int32_t Z, A;
        float expected;
    };
    const Case cases[] = {
        {92, 236, 0.2f},  {92, 233, 0.4f},  {92, 234, 0.4f}, {92, 235, 0.2f}, {91, 231, 0.0f},
        {89, 226, -0.3f}, {89, 227, 0.0f},  {90, 228, 0.2f}, {90, 229, 0.4f}, {90, 230, 0.7f},
        {90, 231, 0.8f},  {90, 232, 0.9f},  {90, 233, 0.9f}, {90, 234, 0.0f}, {94, 240, -0.3f},
        {93, 237, -0.3f}, {100, 256, -0.3f}, {88, 226, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(U_Sym_Barrier_Corr(c.Z, c.A), c.expected) << c.Z << " " << c.A;
}

}  // namespace
