// The neutron's share of the energy: the mean of the cut evaporation
// spectrum, what it leaves the daughter, and the inverse of that; the
// temperature of the fragments' level density.

#include "neutrons/evaporation.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_nuclei.h"

namespace fission {
namespace {

struct Energy_Case {
    double U, a;
    double T() const { return std::sqrt(U / a); }
};

// The Fermi gas' temperature sqrt(U / a), as the fixture nuclei have it.
Temperature_Of Fermi_Gas(double a) {
    return [a](double U) { return std::sqrt(U / a); };
}

// x = sqrt(aU) from 0.03 to 30: the series below x = 1, the closed form
// above, and both sides of the switch.
const Energy_Case Energy_Cases[] = {{1e-4, 10}, {0.01, 12}, {0.05, 10}, {0.099, 10}, {0.101, 10},
                                    {0.5, 8},   {1.0, 10},  {3.0, 12},  {8.0, 15},   {60.0, 15}};

TEST(EvaporationEnergy, IsTheMeanOfTheCutSpectrum) {
    for (const Energy_Case& c : Energy_Cases)
        EXPECT_NEAR(Mean_Evaporation_Energy(c.U, c.T()), Integrated_Mean_Energy(c.U, c.a),
                    1e-9 * c.U + 1e-12)
            << "U=" << c.U << " a=" << c.a;
}

TEST(EvaporationEnergy, LiesBetweenTheCutAndTheFullSpectrum) {
    // Small U: the cut rules and the mean tends to 2U/3; large U: 2T.
    EXPECT_NEAR(Mean_Evaporation_Energy(1e-6, std::sqrt(1e-7)) / 1e-6, 2.0 / 3.0, 1e-3);
    EXPECT_NEAR(Mean_Evaporation_Energy(400, std::sqrt(40.0)), 2.0 * std::sqrt(40.0), 1e-9);
    for (const Energy_Case& c : Energy_Cases) {
        const double mean = Mean_Evaporation_Energy(c.U, c.T());
        EXPECT_LT(mean, 2.0 * c.U / 3.0);
        EXPECT_LT(mean, 2.0 * c.T());
    }
    EXPECT_EQ(Mean_Evaporation_Energy(0, 1.0), 0.0);
    EXPECT_EQ(Mean_Evaporation_Energy(-1, 1.0), 0.0);
}

TEST(EvaporationEnergy, VarianceIsThatOfTheCutSpectrum) {
    for (const Energy_Case& c : Energy_Cases)
        EXPECT_NEAR(Evaporation_Energy_Variance(c.U, c.T()), Integrated_Energy_Variance(c.U, c.a),
                    1e-8 * c.U * c.U + 1e-14)
            << "U=" << c.U << " a=" << c.a;
    // U^2/18 for the cut alone, 2 T^2 for the full spectrum.
    EXPECT_NEAR(Evaporation_Energy_Variance(1e-6, std::sqrt(1e-7)) / 1e-12, 1.0 / 18.0, 1e-3);
    EXPECT_NEAR(Evaporation_Energy_Variance(400, std::sqrt(40.0)), 2.0 * 40.0, 1e-6);
    EXPECT_EQ(Evaporation_Energy_Variance(0, 1.0), 0.0);
}

// The temperatures the cascade meets: the Fermi gas of the fixtures, and
// the fragments' level density for a doubly magic, an open-shell and an
// anti-bound (positive shell correction) nucleus.
std::vector<Temperature_Of> Temperatures() {
    std::vector<Temperature_Of> out;
    for (double a : {5.0, 10.0, 20.0}) out.push_back(Fermi_Gas(a));
    for (double shell : {-11.6, 0.0, 1.2}) out.push_back([shell](double U) { return Fragment_Temperature(132, shell, U); });
    return out;
}

TEST(ResidualExcitation, RisesStrictlyAndKeepsAThird) {
    // The cascade's thresholds rest on this: more energy in, more left after.
    for (const Temperature_Of& T : Temperatures()) {
        double previous = 0;
        for (double U = 1e-3; U < 40; U *= 1.01) {
            const double left = Residual_Excitation(U, T);
            EXPECT_GT(left, previous) << "U=" << U;
            EXPECT_GE(left, U / 3.0);
            previous = left;
        }
    }
}

TEST(ResidualExcitation, IsInvertedExactly) {
    for (const Temperature_Of& T : Temperatures())
        for (double left : {1e-6, 0.01, 0.3, 1.0, 4.5, 7.0, 30.0}) {
            const double U = Excitation_For_Residual(left, T);
            EXPECT_NEAR(Residual_Excitation(U, T), left, 1e-12 * left) << "left=" << left;
        }
    EXPECT_EQ(Excitation_For_Residual(0, Fermi_Gas(10)), 0.0);
    EXPECT_EQ(Excitation_For_Residual(-2, Fermi_Gas(10)), 0.0);
    EXPECT_TRUE(std::isinf(Excitation_For_Residual(INFINITY, Fermi_Gas(10))));
}

// ln rho(U) = 2 sqrt(a(U) U) - 3/2 ln U of the fragments' level density.
double Log_Level_Density(double A, double shell, double U) {
    return 2.0 * std::sqrt(Ignatyuk_Level_Density(A, shell, U) * U) - 1.5 * std::log(U);
}

TEST(FragmentTemperature, IsTheSlopeOfTheLevelDensity) {
    // 1/T = d ln rho / dU, by central differences, wherever the slope is
    // above half its leading term, that of exp(2 sqrt(a(U) U)).
    const double h = 1e-4;
    int checked = 0;
    for (double shell : {-11.6, -3.0, 0.0, 1.2})
        for (double U : {1.0, 2.5, 6.0, 15.0, 40.0}) {
            const double slope = (Log_Level_Density(140, shell, U + h) - Log_Level_Density(140, shell, U - h)) / (2 * h);
            const double leading = slope + 1.5 / U;
            if (slope < 0.5 * leading) continue;
            EXPECT_NEAR(Fragment_Temperature(140, shell, U), 1.0 / slope, 1e-6) << "shell=" << shell << " U=" << U;
            ++checked;
        }
    EXPECT_GE(checked, 17);
    EXPECT_EQ(Fragment_Temperature(140, 0.0, 0.0), 0.0);
    EXPECT_EQ(Fragment_Temperature(140, 0.0, -1.0), 0.0);
}

TEST(FragmentTemperature, ShellsFadeAsTheNucleusHeats) {
    // a(U) starts at a~ (1 + gamma shell) and tends to a~ = 0.154 A -
    // 6.3e-5 A^2: a doubly magic nucleus is far hotter than an open-shell
    // one at a few MeV, and nearly as hot once its shell has faded.
    const double asymptotic = 0.154 * 132 - 6.3e-5 * 132 * 132;
    EXPECT_NEAR(Ignatyuk_Level_Density(132, -11.6, 1e-9), asymptotic * (1 - 0.054 * 11.6), 1e-6);
    EXPECT_NEAR(Ignatyuk_Level_Density(132, -11.6, 1e4), asymptotic, 2e-3 * asymptotic);
    EXPECT_DOUBLE_EQ(Ignatyuk_Level_Density(132, 0.0, 5.0), asymptotic);
    const double low = Fragment_Temperature(132, -11.6, 3.0) / Fragment_Temperature(132, 0.0, 3.0);
    const double high = Fragment_Temperature(132, -11.6, 30.0) / Fragment_Temperature(132, 0.0, 30.0);
    EXPECT_GT(low, 1.3);
    EXPECT_LT(std::fabs(high - 1.0), 0.1);
    // Below the slope's limit, twice the leading term sqrt(U / a(U)) at most.
    EXPECT_LE(Fragment_Temperature(132, 0.0, 0.05), 2.0 * std::sqrt(0.05 / asymptotic) * (1 + 1e-12));
}

}  // namespace
}  // namespace fission
