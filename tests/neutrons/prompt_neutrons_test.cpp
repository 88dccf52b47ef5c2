// Prompt-neutron emission from the fragments of the model's own
// calculations: what is conserved, what the deformation energy does, and
// that the result is a smooth, repeatable function of the energy.

#include "neutrons/prompt_neutrons.h"

#include <cmath>

#include <gtest/gtest.h>

#include "input/input_error.h"
#include "results/run_calculation.h"
#include "results/yield_summaries.h"
#include "neutrons/laboratory_emission.h"

namespace fission {
namespace {

// One calculation per test process, shared by the tests that only read it.
const Calculation_Result& Thermal_U235() {
    static const Calculation_Result r = Calculate(Case{{92, 235}, Projectile::neutron, 0.0253e-6, 0});
    return r;
}

const Post_Neutron_Result& Thermal_U235_Post() {
    static const Post_Neutron_Result post = Emit_Prompt_Neutrons(Thermal_U235());
    return post;
}

double Sum(const std::vector<float>& values) {
    double sum = 0;
    for (float v : values) sum += v;
    return sum;
}

// Sum of yield times mass number over a table of the calculation, or one of ours.
double Mass_Moment(const Nuclide_Box& box, const std::vector<double>& values) {
    double sum = 0;
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) sum += values[box.Index(N, Z)] * (N + Z);
    return sum;
}

TEST(PromptNeutrons, KeepEveryFragmentAndCountEveryNeutron) {
    const Calculation_Result& r = Thermal_U235();
    const Post_Neutron_Result& post = Thermal_U235_Post();
    double pre_total = 0, pre_moment = 0;
    for (int k = 0; k < Channels; ++k) {
        const std::vector<float>& pre = r.channel_yield[static_cast<std::size_t>(k)];
        const double total = Sum(pre);
        EXPECT_NEAR(post.channel_yield[static_cast<std::size_t>(k)].Total(), total, 1e-12 * (1 + total)) << k;
        pre_total += total;
        pre_moment += Mass_Moment(r.box, std::vector<double>(pre.begin(), pre.end()));
    }
    EXPECT_NEAR(post.yield.Total(), pre_total, 1e-12);
    EXPECT_NEAR(pre_total, 2.0, 1e-5);
    // The mass that left the fragments is the neutrons counted in nu-bar.
    EXPECT_NEAR(pre_moment - Mass_Moment(post.yield.Box(), post.yield.Values()), post.nu_bar, 1e-9);
    for (double y : post.yield.Values()) EXPECT_GE(y, 0.0);
}

TEST(PromptNeutrons, AgreeWithThemselvesPerFragmentPerMassAndPerFission) {
    const Calculation_Result& r = Thermal_U235();
    const Post_Neutron_Result& post = Thermal_U235_Post();
    // nu-bar = sum of yield times nu, over nuclides and over masses.
    std::vector<double> yield_by_mass(post.nu_by_mass.size(), 0.0);
    for (int k = 0; k < Channels; ++k) {
        const std::vector<double> y = Mass_Yields(r, k);
        for (std::size_t A = 0; A < y.size(); ++A) yield_by_mass[A] += y[A];
    }
    double by_mass = 0, by_nuclide = 0;
    for (std::size_t A = 0; A < yield_by_mass.size(); ++A) by_mass += yield_by_mass[A] * post.nu_by_mass[A];
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            double y = 0;
            for (int k = 0; k < Channels; ++k) y += r.channel_yield[static_cast<std::size_t>(k)][r.box.Index(N, Z)];
            by_nuclide += y * post.nu.At(N, Z);
        }
    EXPECT_NEAR(by_mass, post.nu_bar, 1e-9);
    EXPECT_NEAR(by_nuclide, post.nu_bar, 1e-9);
    // P(nu) per fission: sums to 1, and its mean is nu-bar up to the
    // calculation's slight unevenness between the two fragments of a split.
    double total = 0, mean = 0;
    for (std::size_t n = 0; n < post.multiplicity.size(); ++n) {
        EXPECT_GE(post.multiplicity[n], 0.0);
        total += post.multiplicity[n];
        mean += static_cast<double>(n) * post.multiplicity[n];
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_NEAR(mean, post.nu_bar, 1e-4);
    EXPECT_GT(post.mean_neutron_energy, 0.5);
    EXPECT_LT(post.mean_neutron_energy, 2.5);
}

TEST(PromptNeutrons, AccountForEveryMeVOfTheFission) {
    // Per fission: what the split gives is what the fragments carry, and
    // their excitation is what the neutrons and gamma rays take away.
    const Post_Neutron_Result cf = Emit_Prompt_Neutrons(Calculate(Case{{98, 252}, Projectile::spontaneous, 0, 0}));
    for (const Post_Neutron_Result* post : {&Thermal_U235_Post(), &cf}) {
        const Energy_Balance& e = post->energies.balance;
        EXPECT_NEAR(e.compound_excitation + e.q_value, e.total_kinetic_energy + e.total_excitation_energy, 1e-9);
        EXPECT_NEAR(e.total_excitation_energy, e.deformation_energy + e.rotational_energy + e.intrinsic_excitation,
                    1e-9);
        EXPECT_NEAR(e.total_excitation_energy, e.separation_energy + e.neutron_kinetic_energy + e.gamma_energy, 1e-9);
        EXPECT_NEAR(e.total_kinetic_energy + e.neutron_kinetic_energy,
                    e.post_neutron_kinetic_energy + e.neutron_lab_energy, 1e-9);
        // The figures read from the balance, and the mean energies from the totals.
        const Fission_Energies& x = post->energies;
        EXPECT_EQ(x.total_kinetic_energy, e.total_kinetic_energy);
        EXPECT_EQ(x.prompt_gamma_energy, e.gamma_energy);
        // (nu-bar sums each fragment's own yield, the energies each split's
        // weight: the calculation's fragments of a split differ slightly.)
        EXPECT_NEAR(x.prompt_neutron_mean_energy_lab * post->nu_bar, e.neutron_lab_energy, 1e-4);
        EXPECT_NEAR(post->mean_neutron_energy * post->nu_bar, e.neutron_kinetic_energy, 1e-4);
        EXPECT_GT(e.gamma_energy, 0.0);
        EXPECT_GT(x.total_kinetic_energy_width, 0.0);
        // The gamma spectrum counts the gamma rays.
        EXPECT_NEAR(Spectrum_Integral(x.prompt_gamma_spectrum), x.prompt_gamma_multiplicity,
                    0.02 * x.prompt_gamma_multiplicity);
        EXPECT_NEAR(Spectrum_Integral(x.prompt_neutron_spectrum), 1.0, 1e-12);
    }
}

TEST(PromptNeutrons, AreTheSameEveryTime) {
    const Post_Neutron_Result again = Emit_Prompt_Neutrons(Thermal_U235());
    const Post_Neutron_Result& first = Thermal_U235_Post();
    EXPECT_EQ(again.yield.Values(), first.yield.Values());
    EXPECT_EQ(again.nu.Values(), first.nu.Values());
    EXPECT_EQ(again.multiplicity, first.multiplicity);
    EXPECT_EQ(again.nu_bar, first.nu_bar);
}

TEST(PromptNeutrons, RiseSmoothlyWithTheFragmentsEnergy) {
    // A shorter tip distance gives more Coulomb energy and less excitation:
    // nu-bar must follow without steps (thresholds under a spread, not
    // sampling).
    const Calculation_Result& r = Thermal_U235();
    Prompt_Neutron_Parameters p;
    double previous = NAN;
    for (double d = 4.0; d <= 4.2; d += 0.01) {
        p.tip_distance = d;
        const double nu = Emit_Prompt_Neutrons(r, p).nu_bar;
        if (!std::isnan(previous)) {
            EXPECT_GT(nu, previous) << d;
            EXPECT_LT(nu - previous, 0.03) << d;  // about 0.1 MeV more excitation per step
        }
        previous = nu;
    }
}

TEST(PromptNeutrons, CountTheNucleiWithoutTabulatedMassesInsteadOfPrintingWarnings) {
    // The neutron-poor fragments of Hg-180 reach beyond the mass tables,
    // where the model warns at every liquid-drop mass it takes.
    const Calculation_Result r = Calculate(Case{{80, 180}, Projectile::excitation, 30.0, 0});
    testing::internal::CaptureStdout();
    const Post_Neutron_Result post = Emit_Prompt_Neutrons(r);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(post.diagnostics.find("nuclei in neither mass table took the model's liquid-drop mass"),
              std::string::npos);
    EXPECT_EQ(post.diagnostics.find('\n'), post.diagnostics.size() - 1);  // one line
    EXPECT_NEAR(post.yield.Total(), 2.0, 1e-5);
}

TEST(PromptNeutrons, RefuseParametersOutsideTheirRange) {
    const Calculation_Result& r = Thermal_U235();
    const double bad_values[] = {-1.0, std::nan(""), HUGE_VAL, 1e6};
    using Field = double Prompt_Neutron_Parameters::*;
    for (Field field : {&Prompt_Neutron_Parameters::tip_distance, &Prompt_Neutron_Parameters::pre_scission_kinetic_fraction,
                        &Prompt_Neutron_Parameters::kinetic_energy_width,
                        &Prompt_Neutron_Parameters::shell_deformation_range,
                        &Prompt_Neutron_Parameters::least_deformation_energy,
                        &Prompt_Neutron_Parameters::yrast_inertia_fraction})
        for (double bad : bad_values) {
            Prompt_Neutron_Parameters p;
            p.*field = bad;
            EXPECT_THROW(Emit_Prompt_Neutrons(r, p), Input_Error) << bad;
        }
    Prompt_Neutron_Parameters no_width;
    no_width.kinetic_energy_width = 0;
    EXPECT_THROW(Emit_Prompt_Neutrons(r, no_width), Input_Error);
}

}  // namespace
}  // namespace fission
