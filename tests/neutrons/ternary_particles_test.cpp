// The light charged particles of ternary fission: the published values of
// thermal-neutron fission of U-235, the trends of the systematics across
// actinides and with the excitation, and the particles of multiple-chance
// fission between those of its chances.

#include "neutrons/ternary_particles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace fission {
namespace {

std::map<int32_t, double> By_ZA(const std::vector<Ternary_Particle>& particles) {
    std::map<int32_t, double> yields;
    for (const Ternary_Particle& t : particles) yields[1000 * t.Z + t.A] = t.yield;
    return yields;
}

TEST(TernaryParticles, OfThermalNeutronFissionOfU235AreThePublishedOnes) {
    // U-236 at S_n + 0.0253 eV.  Long-range alphas 1.7e-3 to 2.1e-3 per
    // fission, tritons about 1.0e-4 (C. Wagemans, The Nuclear Fission Process,
    // 1991, ch. 12): within 20 %.
    const std::map<int32_t, double> y = By_ZA(Ternary_Particles({92, 236}, 6.545));
    EXPECT_NEAR(y.at(2004) / 1.7e-3, 1.0, 0.2);
    EXPECT_NEAR(y.at(2004) / 2.0e-3, 1.0, 0.2);
    EXPECT_NEAR(y.at(1003) / 1.0e-4, 1.0, 0.2);
    // The alphas are about nine in ten of the particles.
    double all = 0;
    for (const auto& [za, yield] : y) all += yield;
    EXPECT_NEAR(y.at(2004) / all, 0.9, 0.05);
}

TEST(TernaryParticles, RiseWithTheFissilityFallWithTheExcitationAndKeepTheirRatios) {
    const std::vector<Ternary_Particle> reference = Ternary_Particles({92, 236}, 6.5);
    double previous_alphas = 0;
    // Th-233, U-236, Pu-240, Cm-246, Cf-252 at the same excitation.
    for (const Nuclide n : {Nuclide{90, 233}, Nuclide{92, 236}, Nuclide{94, 240}, Nuclide{96, 246}, Nuclide{98, 252}}) {
        const std::vector<Ternary_Particle> t = Ternary_Particles(n, 6.5);
        ASSERT_EQ(t.size(), reference.size());
        const double alphas = By_ZA(t).at(2004);
        EXPECT_GT(alphas, previous_alphas) << Nuclide_Name(n);
        EXPECT_GT(alphas, 1e-3) << Nuclide_Name(n);
        EXPECT_LT(alphas, 4e-3) << Nuclide_Name(n);
        previous_alphas = alphas;
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(t[i].yield / alphas, reference[i].yield / By_ZA(reference).at(2004), 1e-12);
    }
    // 25 % more in spontaneous fission than after a thermal neutron.
    EXPECT_NEAR(By_ZA(Ternary_Particles({94, 240}, 0.0)).at(2004) / By_ZA(Ternary_Particles({94, 240}, 6.5)).at(2004),
                1.25, 1e-12);
    EXPECT_LT(By_ZA(Ternary_Particles({92, 236}, 30.0)).at(2004), By_ZA(reference).at(2004));
    // Far below the actinides' fissility the straight line would go negative.
    for (const Ternary_Particle& t : Ternary_Particles({50, 120}, 10.0)) EXPECT_EQ(t.yield, 0.0);
}

TEST(TernaryParticles, OfMultipleChanceFissionLieBetweenThoseOfTheChances) {
    // Three chances of U-236 at 20.5 MeV, equally shared.
    Multi_Chance_Result m;
    m.compound = {92, 236};
    for (int32_t k = 0; k < 3; ++k) {
        Fission_Chance c;
        c.neutrons_before = k;
        c.probability = 1.0 / 3;
        c.result.compound = {92, 236 - k};
        c.result.excitation_energy = static_cast<float>(20.5 - 7.0 * k);
        m.chances.push_back(c);
    }
    const double combined = By_ZA(Ternary_Particles(m)).at(2004);
    double lowest = INFINITY, highest = 0;
    for (const Fission_Chance& c : m.chances) {
        const double own = By_ZA(Ternary_Particles(c.result)).at(2004);
        lowest = std::min(lowest, own);
        highest = std::max(highest, own);
    }
    EXPECT_GT(combined, lowest);
    EXPECT_LT(combined, highest);
    EXPECT_NEAR(Ternary_Kinetic_Energy(Ternary_Particles(m)) / Ternary_Yield(Ternary_Particles(m)), 15.3, 0.5);
}

}  // namespace
}  // namespace fission
