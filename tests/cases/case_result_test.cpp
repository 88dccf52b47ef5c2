// A whole case from the case layer: the first chance is the case's own
// calculation, every calculation of a case uses the case's parameters on
// whatever thread it runs, and a case's errors say what failed.

#include "cases/case_result.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/console.h"
#include "driver/program_setup.h"

namespace fission {
namespace {

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};

Case_Settings With(std::initializer_list<std::pair<const char*, float>> values) {
    Case_Settings s;
    for (const auto& [name, value] : values) s.parameters.values[*Parameter_Index(name)] = value;
    return s;
}

void Expect_Same(const Case_Result& a, const Case_Result& b, const std::string& what) {
    EXPECT_EQ(a.calculation.yield, b.calculation.yield) << what;
    EXPECT_EQ(a.calculation.total_before_normalisation, b.calculation.total_before_normalisation) << what;
    ASSERT_TRUE(a.neutrons && b.neutrons) << what;
    EXPECT_EQ(a.neutrons->Post_Neutron_Yields().Values(), b.neutrons->Post_Neutron_Yields().Values()) << what;
    EXPECT_EQ(a.neutrons->first_chance.nu_bar, b.neutrons->first_chance.nu_bar) << what;
}

TEST(CalculateCase, CasesWithDifferentParametersOnThreadsAtOnceEqualEachRunAlone) {
    const std::vector<Case_Settings> sets = {
        {}, With({{"P_Shell_Depth_1", -2.5f}}), With({{"P_T_Sort", 0.05f}, {"P_Curv_2", 0.12f}}),
        With({{"P_Z_Pos_2_Shift", -0.25f}})};
    std::vector<Case_Result> alone;
    for (const Case_Settings& s : sets) alone.push_back(Calculate_Case(Thermal_U235, s));
    // The sets do change the yields, so that equality below means something.
    EXPECT_NE(alone[0].calculation.yield, alone[1].calculation.yield);
    EXPECT_NE(alone[0].calculation.yield, alone[3].calculation.yield);

    std::vector<Case_Result> together(2 * sets.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < together.size(); ++i)
        threads.emplace_back([&, i] { together[i] = Calculate_Case(Thermal_U235, sets[i % sets.size()]); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < together.size(); ++i)
        Expect_Same(together[i], alone[i % sets.size()], "set " + std::to_string(i % sets.size()));
}

// Cases that lend each other the fragments' neutron thresholds (on threads
// at once, and one after the other) are each what they are alone: their
// tables, spectra and notes of liquid-drop masses (Hg-180 at 30 MeV, U-235
// at 14 MeV) included.
TEST(CalculateCase, CasesSharingTheirNeutronThresholdsEqualEachRunAlone) {
    const std::vector<Case> cases = {{{80, 180}, Projectile::excitation, 30.0, 0},
                                     {{92, 235}, Projectile::neutron, 14.0, 0},
                                     Thermal_U235,
                                     {{98, 252}, Projectile::spontaneous, 0.0, 0}};
    Case_Settings own;
    own.thresholds = nullptr;
    std::vector<Case_Result> alone;
    for (const Case& c : cases) alone.push_back(Calculate_Case(c, own));
    ASSERT_NE(alone[0].neutrons->first_chance.diagnostics, "");

    const Case_Settings shared;
    std::vector<Case_Result> together(2 * cases.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < cases.size(); ++i)
        threads.emplace_back([&, i] { together[i] = Calculate_Case(cases[i], shared); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < cases.size(); ++i)
        together[cases.size() + i] = Calculate_Case(cases[cases.size() - 1 - i], shared);
    for (std::size_t i = 0; i < together.size(); ++i) {
        const std::size_t c = i < cases.size() ? i : 2 * cases.size() - 1 - i;
        const std::string what = "case " + std::to_string(i);
        Expect_Same(together[i], alone[c], what);
        const Post_Neutron_Result& a = together[i].neutrons->first_chance;
        const Post_Neutron_Result& b = alone[c].neutrons->first_chance;
        EXPECT_EQ(a.multiplicity, b.multiplicity) << what;
        EXPECT_EQ(a.energies.prompt_neutron_spectrum, b.energies.prompt_neutron_spectrum) << what;
        EXPECT_EQ(a.diagnostics, b.diagnostics) << what;
        EXPECT_EQ(together[i].warnings, alone[c].warnings) << what;
        if (alone[c].neutrons->chances) {
            ASSERT_TRUE(together[i].neutrons->chances) << what;
            EXPECT_EQ(together[i].neutrons->chances->nu_bar, alone[c].neutrons->chances->nu_bar) << what;
            EXPECT_EQ(together[i].neutrons->chances->diagnostics, alone[c].neutrons->chances->diagnostics) << what;
        }
    }
}

TEST(CalculateCase, LeavesTheThreadsParametersAndConsoleAsTheyWere) {
    Prepare_Model();
    const Parameter_Set before = Parameters_Of_Thread();
    std::string printed;
    const Captured_Console capture(&printed);
    Write_Text("before", Separator::None);
    Calculate_Case({{82, 170}, Projectile::excitation, 10.0, 0}, With({{"P_Shell_Depth_1", -2.5f}}));
    EXPECT_TRUE(Parameters_Of_Thread().Same_As(before));
    // The model's warnings of liquid-drop masses stay with the case.
    EXPECT_EQ(printed, "before");
}

// Its tables are held once, in the single calculation and the first
// chance's prompt neutrons, which the spins of the products read for it.
TEST(CalculateCase, TheFirstChanceIsTheCasesOwnCalculation) {
    const Case_Result r = Calculate_Case({{92, 235}, Projectile::neutron, 14.0, 0}, {});
    ASSERT_TRUE(r.neutrons && r.neutrons->chances);
    const std::vector<Fission_Chance>& chances = r.neutrons->chances->chances;
    ASSERT_GE(chances.size(), 2u);
    EXPECT_EQ(chances[0].neutrons_before, 0);
    EXPECT_TRUE(Tables_Held_Once(chances[0]));
    EXPECT_FALSE(Tables_Held_Once(chances[1]));
    EXPECT_TRUE(chances[0].result.yield.empty() && chances[0].post_neutron.yield.Values().empty());
    EXPECT_FALSE(r.calculation.yield.empty() || r.neutrons->first_chance.yield.Values().empty());
    EXPECT_EQ(chances[0].result.excitation_energy, r.calculation.excitation_energy);
    EXPECT_EQ(chances[0].post_neutron.nu_bar, r.neutrons->first_chance.nu_bar);
    const std::vector<Spin_Source> sources = Spin_Sources(r);
    ASSERT_EQ(sources.size(), chances.size());
    EXPECT_EQ(sources[0].fragments, &r.calculation);
    EXPECT_EQ(sources[0].neutrons, &r.neutrons->first_chance);
    EXPECT_EQ(sources[1].fragments, &chances[1].result);
    EXPECT_EQ(&r.neutrons->Post_Neutron_Yields(), &r.neutrons->chances->post_neutron_yield);
}

TEST(CalculateCase, WithoutNeutronsOrChancesItHasNone) {
    Case_Settings calculation_only;
    calculation_only.prompt_neutrons = false;
    EXPECT_FALSE(Calculate_Case(Thermal_U235, calculation_only).neutrons);
    Case_Settings first_chance;
    first_chance.multi_chance = false;
    const Case_Result r = Calculate_Case(Thermal_U235, first_chance);
    ASSERT_TRUE(r.neutrons);
    EXPECT_FALSE(r.neutrons->chances);
    EXPECT_EQ(&r.neutrons->Post_Neutron_Yields(), &r.neutrons->first_chance.yield);
    EXPECT_FALSE(Has_Chances({{98, 252}, Projectile::spontaneous, 0, 0}, {}));
    EXPECT_TRUE(Has_Chances(Thermal_U235, {}));
}

TEST(CalculateCase, EveryProjectileOnATargetHasChancesAndTheOthersSayWhyNot) {
    const struct {
        Case c;
        bool chances;
        const char* reason;  // a part of it
    } cases[] = {
        {Thermal_U235, true, ""},
        {{{92, 238}, Projectile::proton, 30, 0.5}, true, ""},
        {{{90, 232}, Projectile::alpha, 30, 0}, true, ""},
        {{{92, 238}, Projectile::photon, 13, 0}, true, ""},
        {{{92, 236}, Projectile::excitation, 20, 0}, false, "at its excitation"},
        {{{92, 236}, Projectile::above_barrier, 2, 0}, false, "at its excitation"},
        {{{98, 252}, Projectile::spontaneous, 0, 0}, false, "no excitation"},
    };
    for (const auto& [c, chances, reason] : cases) {
        EXPECT_EQ(Has_Chances(c, {}), chances) << Case_Description(c);
        const std::string why = First_Chance_Only_Reason(c, {});
        EXPECT_EQ(why.empty(), chances) << why;
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    Case_Settings first_chance;
    first_chance.multi_chance = false;
    EXPECT_NE(First_Chance_Only_Reason(Thermal_U235, first_chance).find("--first-chance-only"), std::string::npos);
}

TEST(CalculateCase, APhotonExcitesTheTargetByItsEnergy) {
    const Case_Result r = Calculate_Case({{92, 238}, Projectile::photon, 16.0, 0}, {});
    EXPECT_EQ(r.calculation.compound, (Nuclide{92, 238}));
    EXPECT_FLOAT_EQ(r.calculation.excitation_energy, 16.0f);
    ASSERT_TRUE(r.neutrons && r.neutrons->chances);
    // The same calculation as the compound nucleus at that excitation.
    EXPECT_EQ(r.calculation.yield, Calculate_Case({{92, 238}, Projectile::excitation, 16.0, 0}, {}).calculation.yield);
    double total = 0;
    for (const Fission_Chance& c : r.neutrons->chances->chances) total += c.probability;
    EXPECT_NEAR(total, 1.0, 1e-14);
    EXPECT_GE(r.neutrons->chances->chances.size(), 2u);
}

TEST(CalculateCaseOutcome, SaysWhyACaseHasNoResult) {
    Case_Settings bad_neutrons;
    bad_neutrons.neutron_parameters.prompt.kinetic_energy_width = -1;
    const struct {
        Case c;
        Case_Settings settings;
        const char* reason;
    } failures[] = {
        {{{26, 56}, Projectile::excitation, 5.0, 0}, {}, "every fission channel is closed"},
        {{{1, 3}, Projectile::excitation, 5.0, 0}, {}, "outside the range"},
        {Thermal_U235, bad_neutrons, "prompt neutrons: the relative width of the kinetic energy"},
    };
    for (const auto& [c, settings, reason] : failures) {
        const Case_Outcome o = Calculate_Case_Outcome(c, settings);
        EXPECT_FALSE(o.result);
        EXPECT_NE(o.error.find(reason), std::string::npos) << o.error;
    }
}

}  // namespace
}  // namespace fission
