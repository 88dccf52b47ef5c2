// Multiple-chance fission on made-up nuclei: the widths' phase-space
// integrals, the first chance alone below the second's threshold, the
// shares above it, and their smooth change with the energy.

#include "neutrons/fission_chances.h"

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "fixture_nuclei.h"
#include "input/input_error.h"

namespace fission {
namespace {

// Simpson's rule for f over 0..U.
template <typename F>
double Integral(F f, double U) {
    const int steps = 20000;
    const double h = U / steps;
    double sum = 0;
    for (int i = 0; i <= steps; ++i) sum += (i == 0 || i == steps ? 1.0 : i % 2 ? 4.0 : 2.0) * f(i * h);
    return sum * h / 3.0;
}

double Rho(double x, double a) { return std::exp(2.0 * std::sqrt(a * x)); }

TEST(PhaseSpace, AreTheLevelDensityIntegrals) {
    // Both sides of the switch to the series (a U = 4) and far above it.
    for (double a : {10.0, 25.0})
        for (double U : {1e-3, 0.05, 0.159, 0.161, 1.0, 6.0, 15.0}) {
            const double neutron = Integral([&](double eps) { return eps * Rho(U - eps, a); }, U);
            const double fission = Integral([&](double x) { return Rho(x, a); }, U);
            EXPECT_NEAR(Neutron_Phase_Space(U, a) / neutron, 1.0, 1e-7) << "U=" << U << " a=" << a;
            EXPECT_NEAR(Fission_Phase_Space(U, a) / fission, 1.0, 1e-7) << "U=" << U << " a=" << a;
        }
    EXPECT_EQ(Neutron_Phase_Space(0, 10), 0.0);
    EXPECT_EQ(Fission_Phase_Space(-1, 10), 0.0);
}

// A chain like the uranium isotopes: compound A = 236 with a 5.7 MeV
// barrier and 6.5 MeV separation energy; the nucleus after one neutron
// has barrier 5.9 and separation energy 5.3; after two, 5.5 and 6.8.
Fixture_Nuclei Uranium_Like() {
    Fixture_Nuclei f;
    f.level_density = 22.0;
    f.separation = {{236, 6.5}, {235, 5.3}, {234, 6.8}, {233, 5.7}, {232, 7.2}};
    f.barrier = {{236, 5.7}, {235, 5.9}, {234, 5.5}, {233, 5.8}, {232, 5.6}};
    f.pairing = 0.8;
    return f;
}

const Nuclide Compound{50, 236};

TEST(FissionChances, BelowTheSecondThresholdAreTheFirstAlone) {
    const Fixture_Nuclei u = Uranium_Like();
    // The daughter after one neutron gets at most E - 6.5 - gap, short of
    // its threshold 5.9 + gap for E < 13.2: the first chance alone.
    for (double E : {6.5, 7.0, 10.0, 13.0}) {
        const std::vector<Chance> c = Fission_Chances(Compound, E, u);
        ASSERT_EQ(c.size(), 1u) << E;
        EXPECT_EQ(c[0].neutrons_before, 0);
        EXPECT_EQ(c[0].probability, 1.0);
        EXPECT_EQ(c[0].excitation_energy, E);
    }
}

TEST(FissionChances, BelowEveryBarrierFissionIsTheFirstChance) {
    // Fission below the barrier (by tunnelling) is the calculation's own.
    const Fixture_Nuclei u = Uranium_Like();
    const std::vector<Chance> c = Fission_Chances(Compound, 3.0, u);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].probability, 1.0);
}

TEST(FissionChances, AboveThresholdsShareTheFissions) {
    const Fixture_Nuclei u = Uranium_Like();
    const std::vector<Chance> c = Fission_Chances(Compound, 20.0, u);
    ASSERT_GE(c.size(), 3u);
    double total = 0, most = 20.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const int32_t A = 236 - static_cast<int32_t>(i);
        EXPECT_EQ(c[i].neutrons_before, static_cast<int32_t>(i));
        EXPECT_GT(c[i].probability, 0.0);
        total += c[i].probability;
        // Each neutron before takes at least its separation energy, and what
        // fissions is above its barrier.
        EXPECT_LT(c[i].excitation_energy, most + 1e-12) << i;
        EXPECT_GT(c[i].excitation_energy, u.barrier.at(A) + u.pairing) << i;
        most -= u.separation.at(A);
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
}

TEST(FissionChances, FavourTheFirstChanceAsTheSaddleGetsMoreLevels) {
    const Fixture_Nuclei u = Uranium_Like();
    double previous = 0;
    for (double ratio : {0.9, 1.0, 1.1, 1.2}) {
        Chance_Parameters p;
        p.saddle_level_density_ratio = ratio;
        const double first = Fission_Chances(Compound, 20.0, u, p).front().probability;
        EXPECT_GT(first, previous) << ratio;
        previous = first;
    }
}

TEST(FissionChances, ChangeSmoothlyWithTheEnergy) {
    // Across the second and third thresholds, in steps of a fifth of the
    // grid: no share jumps.
    const Fixture_Nuclei u = Uranium_Like();
    std::vector<Chance> previous = Fission_Chances(Compound, 12.0, u);
    for (double E = 12.002; E < 22.0; E += 0.002) {
        const std::vector<Chance> now = Fission_Chances(Compound, E, u);
        auto share = [](const std::vector<Chance>& c, int32_t k) {
            for (const Chance& x : c)
                if (x.neutrons_before == k) return x.probability;
            return 0.0;
        };
        for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(share(now, k), share(previous, k), 1e-3) << "E=" << E << " k=" << k;
        previous = now;
    }
}

// Three elements, Z = 50, 49, 48, every isotope from A = 226 to 236 with
// the same separation energies, barrier, level density and gap: a proton
// (separation 2 MeV) passes its Coulomb barrier of about 7.6 MeV a little
// above where a neutron (6.5 MeV) leaves.
class Proton_Chain final : public Nucleus_Data {
public:
    double proton_separation = 2.0;
    double Separation_Energy(int32_t Z, int32_t A) const override { return Known(Z, A) ? 6.5 : Unknown; }
    double Proton_Separation_Energy(int32_t Z, int32_t A) const override {
        return Known(Z, A) ? proton_separation : Unknown;
    }
    double Level_Density_Parameter(int32_t) const override { return 22.0; }
    double Fission_Barrier(int32_t Z, int32_t A) const override { return Known(Z, A) ? 5.7 : Unknown; }
    double Pairing_Gap(int32_t, int32_t) const override { return 0.8; }

private:
    static constexpr double Unknown = std::numeric_limits<double>::infinity();
    static bool Known(int32_t Z, int32_t A) { return Z >= 48 && Z <= 50 && A >= 226 && A <= 236; }
};

TEST(FissionChances, ProtonsCompeteAboveTheirCoulombBarrier) {
    const Proton_Chain chain;
    const double barrier = Proton_Coulomb_Barrier(50, 236);
    // Below the proton's threshold (S_p + V + gap) no chance has a proton.
    for (const Chance& c : Fission_Chances(Compound, 2.0 + barrier + 0.7, chain)) EXPECT_EQ(c.protons_before, 0);
    const std::vector<Chance> chances = Fission_Chances(Compound, 24.0, chain);
    double total = 0, after_protons = 0;
    for (const Chance& c : chances) {
        total += c.probability;
        if (c.protons_before == 0) {
            EXPECT_EQ(c.proton_kinetic_energy, 0.0);
            continue;
        }
        after_protons += c.probability;
        // Each proton leaves with at least the barrier of the nucleus it left;
        // what fissions had the rest, less every particle's separation energy.
        const int32_t Z = Compound.Z - c.protons_before;
        EXPECT_GE(c.proton_kinetic_energy, c.protons_before * Proton_Coulomb_Barrier(Z + 1, Compound.A));
        EXPECT_LE(c.excitation_energy + c.proton_kinetic_energy,
                  24.0 - 6.5 * c.neutrons_before - 2.0 * c.protons_before + 0.01);  // within a grid step
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
    EXPECT_GT(after_protons, 1e-3);
    EXPECT_LT(after_protons, 0.5);
    // The order: by the particles emitted, then by the protons among them.
    for (std::size_t i = 1; i < chances.size(); ++i) {
        const Chance &a = chances[i - 1], &b = chances[i];
        EXPECT_LT(std::make_pair(a.neutrons_before + a.protons_before, a.protons_before),
                  std::make_pair(b.neutrons_before + b.protons_before, b.protons_before));
    }
}

TEST(FissionChances, AProtonWidthBelowTheLeastRatioLeavesTheNeutronChainAsItWas) {
    Proton_Chain without;
    without.proton_separation = std::numeric_limits<double>::infinity();
    Chance_Parameters ignoring;
    ignoring.least_proton_width_ratio = 1e30;
    for (double E : {10.0, 24.0}) {
        const std::vector<Chance> a = Fission_Chances(Compound, E, Proton_Chain{}, ignoring);
        const std::vector<Chance> b = Fission_Chances(Compound, E, without);
        ASSERT_EQ(a.size(), b.size()) << E;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].neutrons_before, b[i].neutrons_before);
            EXPECT_EQ(a[i].protons_before, 0);
            EXPECT_EQ(a[i].probability, b[i].probability) << E;
            EXPECT_EQ(a[i].excitation_energy, b[i].excitation_energy) << E;
        }
    }
}

TEST(FissionChances, RefuseParametersOutsideTheirRange) {
    const Fixture_Nuclei u = Uranium_Like();
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        Chance_Parameters p;
        p.saddle_level_density_ratio = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
        p = {};
        p.neutron_width_energy = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
        p = {};
        p.energy_step = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
        p = {};
        p.coulomb_radius = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
    }
    for (double bad : {-1.0, std::nan(""), HUGE_VAL}) {
        Chance_Parameters p;
        p.coulomb_distance = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
    }
    for (double bad : {-1.0, std::nan("")}) {
        Chance_Parameters p;
        p.least_proton_width_ratio = bad;
        EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error) << bad;
    }
    // A step too fine for the memory of the grid.
    Chance_Parameters p;
    p.energy_step = 1e-6;
    EXPECT_THROW(Fission_Chances(Compound, 20.0, u, p), Input_Error);
}

}  // namespace
}  // namespace fission
