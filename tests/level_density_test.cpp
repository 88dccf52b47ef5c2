// Level-density parameter, nuclear temperatures and the descent energy.

#include <gtest/gtest.h>

#include <cmath>

#include "physics/ground_state.h"
#include "physics/level_density.h"
#include "tests/test_support.h"

namespace {

TEST(LevelDensity, ClosedFormValues) {
    struct Case {
        const char* what;
        float value;
        double expected, tolerance;
    };
    const Case cases[] = {
        {"U_Level_Param(236)", U_Level_Param(236.0f), 22.80, 5e-3},
        {"U_Level_Param(118)", U_Level_Param(118.0f), 11.97, 5e-3},
        {"U_Temp_Const(118, 0, 1)", U_Temp_Const(118.0f, 0.0f, 1.0f), 0.7292, 5e-5},
        {"U_Temp_Const(236, 0, 1)", U_Temp_Const(236.0f, 0.0f, 1.0f), 0.4594, 5e-5},
        {"U_Temp_Const(236, -2, 1)", U_Temp_Const(236.0f, -2.0f, 1.0f), 0.4928, 5e-5},
        {"U_Temp_FG(6, 236)", U_Temp_FG(6.0f, 236.0f), 0.5201, 5e-5},
        {"U_E_Descent(92, 236, -90)", U_E_Descent(92.0f, 236.0f, -90.0f), 9.371, 5e-4},
        {"U_E_Descent(92, 236, -67)", U_E_Descent(92.0f, 236.0f, -67.0f), 11.21, 5e-3},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.what;
}

TEST(LevelDensity, ConstantTemperatureScalesWithFactor) {
    // Doubling a float is exact, so the factor enters as a plain product.
    EXPECT_EQ(U_Temp_Const(118.0f, 0.0f, 2.0f), 2.0f * U_Temp_Const(118.0f, 0.0f, 1.0f));
}

TEST(LevelDensity, DescentEnergyNeverNegative) {
    EXPECT_EQ(U_E_Descent(80.0f, 200.0f, -90.0f), 0.0f);
}

TEST(Temperature, FiniteDifferenceBoundedByConstantTemperature) {
    const float T_min = U_Temp_Const(118.0f, 0.0f, 1.0f);
    // E = 2.5: U1 = 0.5 exactly, not above 0.5; E = 3 and 5: the Fermi-gas
    // temperature (about 0.476 and 0.657) lies below the constant temperature.
    for (float E : {0.0f, 2.5f, 3.0f, 5.0f}) EXPECT_EQ(U_Temp(46.0f, 118.0f, E, 0, 0, 1.0f, 2.0f), T_min) << E;
    EXPECT_NEAR(U_Temp(46.0f, 118.0f, 10.0f, 0, 0, 1.0f, 2.0f), 0.968, 5e-4);
    EXPECT_NEAR(U_Temp(46.0f, 118.0f, 20.0f, 0, 0, 1.0f, 2.0f), 1.380, 5e-4);
}

TEST(Temperature, ShellAndPairingTermsWhenFlagIsOne) {
    Prepare_Fresh_Model();
    const float Z = 92.0f, A = 236.0f, y = 1.0f, d = 0.5f;
    const float S = U_Shell(92, 236);
    const float P = U_Pairing(92, 236);
    ASSERT_NE(S, 0.0f);

    // Below the level-density range the constant temperature of the shell-corrected nucleus.
    EXPECT_EQ(U_Temp(Z, A, 0.5f, 1, 1, y, d), U_Temp_Const(A, S, y));

    // Above it: the inverse logarithmic derivative of exp(2 sqrt(aU))/U^1.25
    // over 0.1 MeV, with the shell correction fading in as 1 - exp(-0.055 E).
    const double a = 0.95 * (0.078 * 236 + 0.115 * std::pow(236.0, 0.6666667));
    auto log_rho = [&](double E) {
        const double U = E - d + P + S * (1 - std::exp(-0.055 * E));
        return 2 * std::sqrt(a * U) - 1.25 * std::log(U);
    };
    const double E = 12.0;
    EXPECT_NEAR(U_Temp(Z, A, 12.0f, 1, 1, y, d), 0.1 / (log_rho(E + 0.1) - log_rho(E)), 2e-4);

    // Any flag other than 1 counts as 0.
    for (float energy : {0.5f, 12.0f}) {
        EXPECT_EQ(U_Temp(Z, A, energy, 2, 2, y, d), U_Temp(Z, A, energy, 0, 0, y, d)) << energy;
        EXPECT_EQ(U_Temp(Z, A, energy, -1, 0, y, d), U_Temp(Z, A, energy, 0, 0, y, d)) << energy;
    }
    EXPECT_NE(U_Temp(Z, A, 12.0f, 1, 0, y, d), U_Temp(Z, A, 12.0f, 0, 0, y, d));
    EXPECT_NE(U_Temp(Z, A, 12.0f, 0, 1, y, d), U_Temp(Z, A, 12.0f, 0, 0, y, d));
}

}  // namespace
