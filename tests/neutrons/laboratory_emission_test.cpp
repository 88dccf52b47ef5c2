// The laboratory spectrum of neutrons evaporated by a moving fragment: a
// fixed energy in the fragment's frame gives the flat laboratory band of
// isotropic emission, the closed form of the evaporation spectrum agrees
// with that band integrated over the spectrum, and sums of spectra keep
// their weights and means.

#include "neutrons/laboratory_emission.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "neutrons/evaporation.h"

namespace fission {
namespace {

// Simpson's rule for f over low..high.
template <typename F>
double Integral(F f, double low, double high, int steps = 20000) {
    const double h = (high - low) / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) sum += (i == 0 || i == steps ? 1.0 : i % 2 ? 4.0 : 2.0) * f(low + i * h);
    return sum * h / 3.0;
}

TEST(LabSpectrum, OfOneEnergyIsFlatBetweenTheKinematicLimits) {
    // eps = 2 MeV from a fragment of 1 MeV per nucleon: flat over
    // (sqrt 2 -+ 1)^2 MeV with density 1 / (4 sqrt(e_f eps)).
    const double eps = 2.0, e_f = 1.0, band = 1e-7;
    const double low = std::pow(std::sqrt(eps) - 1.0, 2), high = std::pow(std::sqrt(eps) + 1.0, 2);
    const double flat = 1.0 / (4.0 * std::sqrt(e_f * eps));
    for (double E : {low + 0.01, 0.5, 1.0, 2.0, 4.0, high - 0.01})
        EXPECT_NEAR(Lab_Density_Of_Band(E, eps, eps + band, e_f), flat, 1e-6) << E;
    for (double E : {low - 0.01, high + 0.01, 10.0}) EXPECT_EQ(Lab_Density_Of_Band(E, eps, eps + band, e_f), 0.0) << E;
    // The band keeps its neutrons, and their mean energy is eps + e_f.
    const auto density = [&](double E) { return Lab_Density_Of_Band(E, eps, eps + band, e_f); };
    EXPECT_NEAR(Integral(density, low, high), 1.0, 1e-4);
    EXPECT_NEAR(Integral([&](double E) { return E * density(E); }, low, high), eps + e_f, 1e-4);
    // A source at rest leaves the band where it is.
    EXPECT_DOUBLE_EQ(Lab_Density_Of_Band(1.5, 1.0, 2.0, 0.0), 1.0);
}

TEST(LabSpectrum, OfTheEvaporationSpectrumIsItsBandsSummed) {
    // eps exp(-eps/T) cut at U, moving at e_f per nucleon: the closed form
    // against the flat bands of thin slices of the spectrum.
    const double T = 0.8, U = 6.0, e_f = 0.7;
    const double norm = Integral([&](double x) { return x * std::exp(-x / T); }, 0.0, U);
    for (double E : {0.01, 0.2, 1.0, 2.5, 5.0, 9.0}) {
        const double sliced = Integral(
            [&](double x) { return x * std::exp(-x / T) / norm * Lab_Density_Of_Band(E, x, x + 1e-7, e_f); }, 0.0, U,
            40000);
        EXPECT_NEAR(Lab_Density_Of_Evaporation(E, T, U, e_f), sliced, 2e-4 * (sliced + 1e-3)) << E;
    }
    const auto density = [&](double E) { return Lab_Density_Of_Evaporation(E, T, U, e_f); };
    const double highest = std::pow(std::sqrt(U) + std::sqrt(e_f), 2);
    EXPECT_NEAR(Integral(density, 1e-9, highest), 1.0, 1e-6);
    EXPECT_NEAR(Integral([&](double E) { return E * density(E); }, 1e-9, highest),
                Mean_Evaporation_Energy(U, T) + e_f, 1e-5);
}

TEST(SpectrumSum, KeepsTheWeightsAndTheMeans) {
    // Two neutrons per "fission" from sources moving at 0.5 and 1.0 MeV per
    // nucleon, on the grid's nodes: the normalised sum has the mean of the
    // two, the unnormalised one integrates to the weight.
    Spectrum_Sum sum;
    sum.Add_Neutrons(1.0, 0.725, 8.0, 0.5);
    sum.Add_Neutrons(1.0, 1.025, 8.0, 1.0);
    const double expected = 0.5 * (Mean_Evaporation_Energy(8.0, 0.725) + 0.5 + Mean_Evaporation_Energy(8.0, 1.025) + 1.0);
    EXPECT_NEAR(Spectrum_Integral(sum.Densities(false)), 2.0, 1e-2);  // the grid's trapezoidal rule
    EXPECT_NEAR(Spectrum_Integral(sum.Densities(true)), 1.0, 1e-12);
    EXPECT_NEAR(Spectrum_Mean_Energy(sum.Densities(true)), expected, 5e-3);
    // Gamma rays: the statistical spectrum E^3 exp(-E/T) up to U and the
    // collective band keep their numbers.
    Spectrum_Sum gammas;
    gammas.Add_Statistical_Gammas(3.0, 4.0, 0.5);
    gammas.Add_Collective_Gammas(2.0, 1.5);
    EXPECT_NEAR(Spectrum_Integral(gammas.Densities(false)), 5.0, 5e-2);
    // Their sharp ends between the grid's points cost nothing: a cut
    // spectrum and a band on nodes of the parameters, ending between two
    // points, keep their gamma rays (the band less what lies below 1 keV).
    Spectrum_Sum cut, band;
    cut.Add_Statistical_Gammas(1.0, 0.37, 0.125);
    band.Add_Collective_Gammas(1.0, 0.525);
    EXPECT_NEAR(Spectrum_Integral(cut.Densities(false)), 1.0, 1e-9);
    EXPECT_NEAR(Spectrum_Integral(band.Densities(false)), 1.0 - 1e-3 / 0.525, 1e-9);
    EXPECT_EQ(Spectrum_Sum().Densities(true), std::vector<double>(Spectrum_Energies().size(), 0.0));
}

TEST(StatisticalGammas, AreTheCutDipoleSpectrum) {
    // E^3 exp(-E/T) on 0..U: normalised, its mean the closed form's, on both
    // sides of the switch to the series (U/T = 2) and far above it.
    for (const auto& [U, T] : {std::pair{0.05, 0.5}, {0.9, 0.5}, {1.1, 0.5}, {3.0, 0.4}, {12.0, 0.7}}) {
        const auto density = [&](double E) { return Statistical_Gamma_Density(E, U, T); };
        EXPECT_NEAR(Integral(density, 0.0, U), 1.0, 1e-9) << U << " " << T;
        EXPECT_NEAR(Integral([&](double E) { return E * density(E); }, 0.0, U), Mean_Statistical_Gamma_Energy(U, T),
                    1e-9 * U)
            << U << " " << T;
    }
    // Small U: E^3 alone, mean 4U/5; large: 4T.
    EXPECT_NEAR(Mean_Statistical_Gamma_Energy(1e-4, 1.0) / 1e-4, 0.8, 1e-4);
    EXPECT_NEAR(Mean_Statistical_Gamma_Energy(60.0, 0.5), 2.0, 1e-12);
    EXPECT_EQ(Statistical_Gamma_Density(2.0, 1.0, 0.5), 0.0);
}

TEST(SpectrumEnergies, RunFrom1keVTo20MeVOnALogarithmicGrid) {
    const std::vector<double>& E = Spectrum_Energies();
    EXPECT_DOUBLE_EQ(E.front(), 1e-3);
    EXPECT_DOUBLE_EQ(E.back(), 20.0);
    for (std::size_t i = 1; i + 1 < E.size(); ++i) EXPECT_NEAR(E[i] / E[i - 1], std::pow(10.0, 1.0 / 25), 1e-12);
}

}  // namespace
}  // namespace fission
