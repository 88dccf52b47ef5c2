// The comparison figures: element and mass yields, group masses, and the
// mean logarithmic ratio, on hand-made maps and on the evaluated U-235 file.

#include "endf/yield_comparison.h"

#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "endf/endf_reader.h"
#include "input/input_error.h"

namespace fission {
namespace {

TEST(YieldMaps, SumStatesByElementAndByMassLeavingTernaryParticlesOut) {
    // Binary fractions, so that the sums are exact.
    const Yield_Maps maps = Yield_Maps_Of({{38094, 0, 0.0625, 0},
                                           {54135, 0, 0.015625, 0},
                                           {54135, 1, 0.0078125, 0},
                                           {54140, 0, 0.03125, 0},
                                           {56140, 0, 0.00390625, 0},
                                           {2004, 0, 0.001953125, 0}});
    EXPECT_EQ(maps.by_element, (Yield_Map{{38, 0.0625}, {54, 0.0546875}, {56, 0.00390625}}));
    EXPECT_EQ(maps.by_mass, (Yield_Map{{94, 0.0625}, {135, 0.0234375}, {140, 0.03515625}}));
}

TEST(YieldMaps, RefuseYieldsThatAreNoNumbersOfFissions) {
    for (const double y : {-1e-3, std::nan(""), HUGE_VAL})
        EXPECT_THROW(Yield_Maps_Of({{38094, 0, y, 0}}), Input_Error) << y;
}

TEST(CompoundNucleus, AddsWhatTheProjectileOfTheSublibraryBrings) {
    const struct {
        double ZA;
        std::int32_t NSUB, Z, A;
    } cases[] = {{92235, Neutron_Induced_Sublibrary, 92, 236},
                 {92238, Proton_Induced_Sublibrary, 93, 239},
                 {92238, Photon_Induced_Sublibrary, 92, 238},
                 {98252, Spontaneous_Fission_Sublibrary, 98, 252}};
    for (const auto& c : cases) {
        Fission_Yield_Material material;
        material.ZA = c.ZA;
        material.NSUB = c.NSUB;
        EXPECT_EQ(Compound_Mass_Number(material), c.A) << c.NSUB;
        EXPECT_EQ(Compound_Charge_Number(material), c.Z) << c.NSUB;
    }
    Fission_Yield_Material alpha;
    alpha.ZA = 90232;
    alpha.NSUB = 20041;  // no sub-library of the manual
    EXPECT_THROW(Compound_Mass_Number(alpha), Input_Error);
}

TEST(GroupMasses, SplitAtHalfTheCompoundMassSharingTheSymmetricMass) {
    const Group_Masses masses = Mean_Group_Masses({{90, 1.0}, {118, 0.2}, {146, 1.0}}, 236);
    EXPECT_DOUBLE_EQ(masses.light, (90 * 1.0 + 118 * 0.1) / 1.1);
    EXPECT_DOUBLE_EQ(masses.heavy, (146 * 1.0 + 118 * 0.1) / 1.1);
    const Group_Masses odd = Mean_Group_Masses({{90, 1.0}, {117, 0.5}, {118, 0.5}, {145, 1.0}}, 235);
    EXPECT_DOUBLE_EQ(odd.light, (90 + 117 * 0.5) / 1.5);
    EXPECT_DOUBLE_EQ(odd.heavy, (145 + 118 * 0.5) / 1.5);
}

TEST(GroupMasses, RefuseAnEmptyGroupOrABadCompoundMass) {
    EXPECT_THROW(Mean_Group_Masses({{90, 1.0}}, 236), Input_Error);
    EXPECT_THROW(Mean_Group_Masses({{90, 1.0}, {146, 0.0}}, 236), Input_Error);
    EXPECT_THROW(Mean_Group_Masses({{90, 1.0}, {146, 1.0}}, std::nan("")), Input_Error);
    EXPECT_THROW(Mean_Group_Masses({{90, -1.0}, {146, 1.0}}, 236), Input_Error);
}

TEST(LogRatio, AveragesAboveTheThresholdAndCountsMissingYieldsApart) {
    const Yield_Map reference = {{1, 0.1}, {2, 0.01}, {3, 0.004}, {4, 0.2}, {5, 0.005}, {6, 0.03}};
    const Yield_Map model = {{1, 0.2}, {2, 0.01}, {3, 0.0}, {5, 0.5}, {6, 0.0}, {7, 0.3}};
    const Log_Ratio_Figure figure = Mean_Abs_Log_Ratio(model, reference, 0.005);
    ASSERT_TRUE(figure.mean_abs_log_ratio);
    EXPECT_DOUBLE_EQ(*figure.mean_abs_log_ratio, std::log(2.0) / 2);
    EXPECT_EQ(figure.compared, 2);
    EXPECT_EQ(figure.missing, 2);  // key 4 absent, key 6 zero; key 5 is at, not above, the threshold
}

TEST(LogRatio, IsSymmetricInTheDirectionOfTheDeviation) {
    const Log_Ratio_Figure high = Mean_Abs_Log_Ratio({{1, 0.2}}, {{1, 0.1}}, 0.0);
    const Log_Ratio_Figure low = Mean_Abs_Log_Ratio({{1, 0.05}}, {{1, 0.1}}, 0.0);
    EXPECT_DOUBLE_EQ(*high.mean_abs_log_ratio, *low.mean_abs_log_ratio);
}

TEST(LogRatio, HasNoMeanWithoutAComparedKey) {
    const Log_Ratio_Figure figure = Mean_Abs_Log_Ratio({}, {{1, 0.1}, {2, 0.001}}, 0.005);
    EXPECT_FALSE(figure.mean_abs_log_ratio);
    EXPECT_EQ(figure.missing, 1);
}

TEST(LogRatio, StaysFiniteForExtremeRatios) {
    const Log_Ratio_Figure figure = Mean_Abs_Log_Ratio({{1, 1e308}}, {{1, 1e-300}}, 0.0);
    ASSERT_TRUE(figure.mean_abs_log_ratio);
    EXPECT_TRUE(std::isfinite(*figure.mean_abs_log_ratio));
}

TEST(LogRatio, RefusesYieldsAndThresholdsThatAreNoNumbers) {
    EXPECT_THROW(Mean_Abs_Log_Ratio({{1, std::nan("")}}, {{1, 0.1}}, 0.005), Input_Error);
    EXPECT_THROW(Mean_Abs_Log_Ratio({{1, 0.1}}, {{1, -0.1}}, 0.005), Input_Error);
    EXPECT_THROW(Mean_Abs_Log_Ratio({{1, 0.1}}, {{1, 0.1}}, std::nan("")), Input_Error);
}

TEST(CompareYields, UsesHalfAPercentForElementsAndATenthForMasses) {
    const Yield_Maps reference = {{{40, 0.003}, {50, 0.01}}, {{100, 0.003}, {130, 0.01}}};
    const Yield_Maps model = {{{40, 0.006}, {50, 0.01}}, {{100, 0.006}, {130, 0.01}}};
    const Yield_Comparison comparison = Compare_Yields(model, reference);
    EXPECT_EQ(comparison.elements.compared, 1);
    EXPECT_DOUBLE_EQ(*comparison.elements.mean_abs_log_ratio, 0.0);
    EXPECT_EQ(comparison.masses.compared, 2);
    EXPECT_DOUBLE_EQ(*comparison.masses.mean_abs_log_ratio, std::log(2.0) / 2);
}

TEST(CompareYields, GiveThePromptNeutronsAndAnEnergyTrendOnTheEvaluatedU235File) {
    const std::string path = std::string(SOURCE_DIR) + "/data/evaluated/nfy-092_U_235.endf";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read the evaluated file " << path;
    const Fission_Yield_Material material = Read_Endf6(in, path);
    const Yield_Maps thermal = Yield_Maps_Of(material.independent.at(0).products);
    const Yield_Maps fast = Yield_Maps_Of(material.independent.at(2).products);
    const double compound = Compound_Mass_Number(material);
    const Group_Masses masses = Mean_Group_Masses(thermal.by_mass, compound);
    // Thermal U-235 emits about 2.4 prompt neutrons per fission.
    EXPECT_NEAR(compound - masses.light - masses.heavy, 2.4, 0.15);

    const Yield_Comparison same = Compare_Yields(thermal, thermal);
    EXPECT_EQ(*same.elements.mean_abs_log_ratio, 0.0);
    EXPECT_EQ(same.masses.missing, 0);
    const Yield_Comparison trend = Compare_Yields(fast, thermal);
    EXPECT_GT(*trend.masses.mean_abs_log_ratio, 0.05);
    EXPECT_GT(trend.elements.compared, 20);
}

}  // namespace
}  // namespace fission
