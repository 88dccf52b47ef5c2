// Multiple-chance fission on the model's calculations: the single
// calculation below the second-chance threshold, the sharing and the
// neutron count above it.

#include "neutrons/multi_chance.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "neutrons/laboratory_emission.h"

#include "results/run_calculation.h"

namespace fission {
namespace {

double Mass_Moment(const Nuclide_Table& t) {
    double sum = 0;
    const Nuclide_Box& box = t.Box();
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) sum += t.At(N, Z) * (N + Z);
    return sum;
}

TEST(MultiChance, BelowTheSecondChanceIsTheSingleCalculation) {
    // The second chance of U-235 + n opens near 6 MeV.
    for (double energy : {0.0253e-6, 0.5, 4.0}) {
        const Case c{{92, 235}, Projectile::neutron, energy, 0};
        const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(c));
        const Calculation_Result single = Calculate(c);
        const Post_Neutron_Result post = Emit_Prompt_Neutrons(single);
        ASSERT_EQ(m.chances.size(), 1u) << energy;
        EXPECT_EQ(m.chances[0].probability, 1.0);
        EXPECT_EQ(m.pre_fission_neutrons, 0.0);
        EXPECT_EQ(m.pre_neutron_yield.Values(), std::vector<double>(single.yield.begin(), single.yield.end()));
        EXPECT_EQ(m.post_neutron_yield.Values(), post.yield.Values());
        EXPECT_EQ(m.nu_bar, post.nu_bar);
        EXPECT_EQ(m.multiplicity, post.multiplicity);
        EXPECT_EQ(m.energies.prompt_neutron_spectrum, post.energies.prompt_neutron_spectrum);
        EXPECT_EQ(m.energies.total_kinetic_energy_width, post.energies.total_kinetic_energy_width);
        EXPECT_EQ(m.energies.kinetic_energy_A, post.energies.kinetic_energy_A);
        ASSERT_EQ(m.nu_by_mass.size(), post.nu_by_mass.size());
        for (std::size_t A = 0; A < post.nu_by_mass.size(); ++A)
            EXPECT_NEAR(m.nu_by_mass[A], post.nu_by_mass[A], 1e-12) << "A=" << A;
    }
}

// The chances take over the neutron thresholds the earlier ones worked
// out: each is still, bit for bit, what its calculation gives alone, its
// count of fragment nuclei that took the liquid-drop mass included (U-235
// at 14 MeV has such nuclei in its first two chances).
TEST(MultiChance, EachChanceIsWhatItsCalculationGivesAlone) {
    for (const Case& c : {Case{{92, 235}, Projectile::neutron, 14.0, 0}, Case{{92, 238}, Projectile::proton, 20.0, 0}}) {
        const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(c));
        ASSERT_GE(m.chances.size(), 2u);
        for (const Fission_Chance& chance : m.chances) {
            const Post_Neutron_Result alone = Emit_Prompt_Neutrons(chance.result);
            const Post_Neutron_Result& shared = chance.post_neutron;
            const std::string which = Nuclide_Name(chance.result.compound);
            EXPECT_EQ(shared.yield.Values(), alone.yield.Values()) << which;
            EXPECT_EQ(shared.nu.Values(), alone.nu.Values()) << which;
            EXPECT_EQ(shared.multiplicity, alone.multiplicity) << which;
            EXPECT_EQ(shared.nu_bar, alone.nu_bar) << which;
            EXPECT_EQ(shared.energies.prompt_neutron_spectrum, alone.energies.prompt_neutron_spectrum) << which;
            EXPECT_EQ(shared.energies.prompt_gamma_spectrum, alone.energies.prompt_gamma_spectrum) << which;
            EXPECT_EQ(shared.diagnostics, alone.diagnostics) << which;
        }
    }
}

TEST(MultiChance, At14MeVShareTheFissionsAndCountThePreFissionNeutrons) {
    const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(Case{{92, 235}, Projectile::neutron, 14.0, 0}));
    ASSERT_GE(m.chances.size(), 2u);
    double total = 0, before = 0, prompt = 0, pre_moment = 0;
    for (const Fission_Chance& c : m.chances) {
        total += c.probability;
        before += c.probability * c.neutrons_before;
        prompt += c.probability * c.post_neutron.nu_bar;
        EXPECT_EQ(c.result.compound.A, 236 - c.neutrons_before);
        EXPECT_GE(c.pre_fission_kinetic_energy, 0.0);
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
    EXPECT_NEAR(m.pre_fission_neutrons, before, 1e-14);
    EXPECT_NEAR(m.prompt_neutrons, prompt, 1e-12);
    EXPECT_DOUBLE_EQ(m.nu_bar, m.pre_fission_neutrons + m.prompt_neutrons);
    // Yields per fission; the fragments lose the prompt neutrons.
    EXPECT_NEAR(m.pre_neutron_yield.Total(), 2.0, 1e-5);
    EXPECT_NEAR(m.post_neutron_yield.Total(), m.pre_neutron_yield.Total(), 1e-5);
    for (const Fission_Chance& c : m.chances) {
        double channels = 0;
        for (const Nuclide_Table& t : c.post_neutron.channel_yield) channels += Mass_Moment(t);
        pre_moment += c.probability * (channels + c.post_neutron.nu_bar);
    }
    EXPECT_NEAR(pre_moment - Mass_Moment(m.post_neutron_yield), m.prompt_neutrons, 1e-9);
    // P(nu) counts both kinds of neutrons.
    double sum = 0, mean = 0;
    for (std::size_t n = 0; n < m.multiplicity.size(); ++n) {
        sum += m.multiplicity[n];
        mean += static_cast<double>(n) * m.multiplicity[n];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(mean, m.nu_bar, 1e-4);
}

TEST(MultiChance, At14MeVAccountForEveryMeVOverTheChances) {
    const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(Case{{92, 235}, Projectile::neutron, 14.0, 0}));
    const Fission_Energies& x = m.energies;
    const Energy_Balance& e = x.balance;
    // The compound nucleus' excitation: the pre-fission neutrons' and the
    // chances' own, each chance's balance weighted by its share.
    EXPECT_NEAR(m.excitation_energy, m.pre_fission_separation_energy + m.pre_fission_kinetic_energy + e.compound_excitation,
                1e-9);
    EXPECT_NEAR(e.compound_excitation + e.q_value, e.total_kinetic_energy + e.total_excitation_energy, 1e-9);
    EXPECT_NEAR(e.total_excitation_energy, e.separation_energy + e.neutron_kinetic_energy + e.gamma_energy, 1e-9);
    double gamma = 0, tke = 0, lowest = INFINITY, highest = 0;
    for (const Fission_Chance& c : m.chances) {
        gamma += c.probability * c.post_neutron.energies.prompt_gamma_energy;
        tke += c.probability * c.post_neutron.energies.total_kinetic_energy;
        lowest = std::min(lowest, c.post_neutron.energies.total_kinetic_energy);
        highest = std::max(highest, c.post_neutron.energies.total_kinetic_energy);
    }
    EXPECT_NEAR(x.prompt_gamma_energy, gamma, 1e-12);
    EXPECT_NEAR(x.total_kinetic_energy, tke, 1e-12);
    // The spread of the chances' mean TKE widens the combined width.
    double widest = 0;
    for (const Fission_Chance& c : m.chances) widest = std::max(widest, c.post_neutron.energies.total_kinetic_energy_width);
    EXPECT_GT(x.total_kinetic_energy_width, 0.5 * (highest - lowest));
    // Every neutron is in the spectrum and the mean: the fragments' in the
    // laboratory and the pre-fission ones.
    EXPECT_NEAR(x.prompt_neutron_energy, e.neutron_lab_energy + m.pre_fission_kinetic_energy, 1e-9);
    EXPECT_NEAR(x.prompt_neutron_mean_energy_lab * m.nu_bar, x.prompt_neutron_energy, 1e-9);
    EXPECT_NEAR(Spectrum_Integral(x.prompt_neutron_spectrum), 1.0, 1e-12);
    EXPECT_NEAR(Spectrum_Mean_Energy(x.prompt_neutron_spectrum), x.prompt_neutron_mean_energy_lab, 0.02);
}

TEST(MultiChance, NuBarRisesSmoothlyAcrossTheThresholds) {
    // U-235 + n in steps of 10 keV across where the calculation starts to
    // give the fragments intrinsic excitation (near 1.02 MeV) and where the
    // second and third chances open (near 6.68 and 12.48 MeV): no step
    // beyond 0.02 neutrons, nu-bar rising.  At 1.02 MeV the calculation
    // moves the energy above the barrier into part of channel 2's heavy
    // fragments at once, which the light ones then lack: nu-bar may dip
    // there, by 0.0017 neutrons now, never by 0.002.
    struct Window {
        double from, to, dip;
    };
    for (const Window& w : {Window{0.96, 1.08, 0.002}, Window{6.60, 6.76, 0.0}, Window{12.40, 12.56, 0.0}}) {
        double previous = NAN;
        for (double E = w.from; E <= w.to + 1e-9; E += 0.01) {
            const double nu = Calculate_Multi_Chance(Calculate(Case{{92, 235}, Projectile::neutron, E, 0})).nu_bar;
            if (!std::isnan(previous)) {
                EXPECT_GT(nu, previous - w.dip) << E;
                EXPECT_LT(nu - previous, 0.02) << E;
            }
            previous = nu;
        }
    }
}

// Proton-induced fission: U-238 + p from 12 to 60 MeV and Th-232 + p from
// 20 to 40 MeV, protons competing at the higher energies.
TEST(MultiChance, OfProtonsShareTheFissionsAndAccountForEveryParticle) {
    const std::pair<Nuclide, double> cases[] = {{{92, 238}, 12.0}, {{92, 238}, 30.0}, {{92, 238}, 60.0},
                                                {{90, 232}, 20.0}, {{90, 232}, 40.0}};
    bool protons_competed = false;
    for (const auto& [target, energy] : cases) {
        const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(Case{target, Projectile::proton, energy, 0}));
        SCOPED_TRACE(Nuclide_Name(target) + " + p " + std::to_string(energy) + " MeV");
        ASSERT_GE(m.chances.size(), 2u);
        double total = 0, protons = 0;
        for (const Fission_Chance& c : m.chances) {
            total += c.probability;
            protons += c.probability * c.protons_before;
            EXPECT_EQ(c.result.compound.Z, m.compound.Z - c.protons_before);
            EXPECT_EQ(c.result.compound.A, m.compound.A - c.neutrons_before - c.protons_before);
            EXPECT_GE(c.pre_fission_kinetic_energy, 0.0);
            EXPECT_GE(c.pre_fission_proton_kinetic_energy,
                      c.protons_before * Proton_Coulomb_Barrier(c.result.compound.Z + 1, c.result.compound.A + 1));
        }
        protons_competed |= protons > 0;
        EXPECT_NEAR(total, 1.0, 1e-14);
        EXPECT_NEAR(m.pre_fission_protons, protons, 1e-14);
        EXPECT_NEAR(m.pre_neutron_yield.Total(), 2.0, 1e-5);
        EXPECT_NEAR(m.post_neutron_yield.Total(), 2.0, 1e-5);
        EXPECT_GT(m.pre_fission_neutrons, 0.5);
        EXPECT_DOUBLE_EQ(m.nu_bar, m.pre_fission_neutrons + m.prompt_neutrons);
        EXPECT_NEAR(m.excitation_energy, m.pre_fission_separation_energy + m.pre_fission_kinetic_energy +
                                             m.pre_fission_proton_kinetic_energy + m.energies.balance.compound_excitation,
                    1e-9);
    }
    EXPECT_TRUE(protons_competed);
}

TEST(MultiChance, BelowTheSecondChanceAProtonOrPhotonCaseIsTheSingleCalculation) {
    for (const Case& c : {Case{{92, 238}, Projectile::proton, 1.0, 0.5}, Case{{92, 238}, Projectile::photon, 6.0, 0}}) {
        const Calculation_Result single = Calculate(c);
        const Multi_Chance_Result m = Calculate_Multi_Chance(single);
        const Post_Neutron_Result post = Emit_Prompt_Neutrons(single);
        ASSERT_EQ(m.chances.size(), 1u) << Case_Description(c);
        EXPECT_EQ(m.pre_neutron_yield.Values(), std::vector<double>(single.yield.begin(), single.yield.end()));
        EXPECT_EQ(m.post_neutron_yield.Values(), post.yield.Values());
        EXPECT_EQ(m.nu_bar, post.nu_bar);
        EXPECT_EQ(m.multiplicity, post.multiplicity);
        EXPECT_EQ(m.energies.prompt_neutron_spectrum, post.energies.prompt_neutron_spectrum);
    }
}

TEST(MultiChance, OfSpontaneousFissionIsTheFirstChance) {
    const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(Case{{98, 252}, Projectile::spontaneous, 0, 0}));
    ASSERT_EQ(m.chances.size(), 1u);
    EXPECT_EQ(m.chances[0].neutrons_before, 0);
    EXPECT_EQ(m.pre_fission_neutrons, 0.0);
}

}  // namespace
}  // namespace fission
