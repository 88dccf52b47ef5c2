// Fits of model parameters: the observations read from tables of
// measurements and evaluated files, their refusals, and a fit that
// recovers known parameters from yields the model made with them.

#include "cases/parameter_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cases/case_quantities.h"
#include "input/input_error.h"
#include "tests/test_folder.h"

namespace fission {
namespace {

class Fit_Files : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) { return folder_.File(name, text); }
    std::string Refusal(const std::string& text) {
        const std::string path = File("m.csv", text);
        try {
            Read_Fit_Data({path});
        } catch (const Input_Error& e) {
            return e.what();
        }
        return "";
    }
    Test_Folder folder_{"parameter_fit"};
};

TEST_F(Fit_Files, MeasurementsOfOneCaseGoTogether) {
    const std::vector<Fit_Case> cases = Read_Fit_Data({File("m.csv",
                                                            "system,projectile,energy,quantity,Z,A,value,uncertainty\n"
                                                            "# a comment\n"
                                                            "U-235,neutron,0.0253eV,mass_yield,,95,0.065,0.002\n"
                                                            "U-235,neutron,0.0253eV,charge_yield,40,,0.12,0.01\n"
                                                            "Cf-252,spontaneous,,nu_bar,,,3.76,0.01\n"
                                                            "U-235,neutron,0.0253eV,cumulative_yield,55,137,0.062,0.001\n")});
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].observations.size(), 3u);
    EXPECT_DOUBLE_EQ(cases[0].input.energy_MeV, 2.53e-8);
    EXPECT_EQ(cases[0].observations[0].A, 95);
    EXPECT_EQ(cases[1].input.projectile, Projectile::spontaneous);
    EXPECT_TRUE(Needs_Decay_Data(cases));
}

TEST_F(Fit_Files, EvaluatedFilesGiveACaseAnEnergyWithTheirYieldsAboveTheThresholds) {
    const std::vector<Fit_Case> cases = Read_Fit_Data({std::string(SOURCE_DIR) + "/data/evaluated/nfy-092_U_235.endf"});
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_DOUBLE_EQ(cases[2].input.energy_MeV, 14.0);
    std::size_t masses = 0;
    for (const Observation& o : cases[0].observations) {
        EXPECT_GT(o.uncertainty, 0);
        if (o.quantity != Observed_Quantity::mass_yield) continue;
        ++masses;
        EXPECT_GT(o.value, 0.001);
    }
    EXPECT_GT(masses, 40u);
    EXPECT_FALSE(Needs_Decay_Data(cases));
}

TEST_F(Fit_Files, RefusesBadMeasurementsWithTheirLine) {
    const std::pair<std::string, std::string> tables[] = {
        {"U-235,neutron,0.0253eV,mass_yield,,95,0.065\n", "m.csv:1: 7 columns; a measurement has 8"},
        {"system,projectile\nU-235,neutron,1,mass_yield,,95,0.065,0.002,9\n", "m.csv:2: 9 columns"},
        {"Xx-1,neutron,1,mass_yield,,95,0.065,0.002\n", "unknown element"},
        {"U-235,muon,1,mass_yield,,95,0.065,0.002\n", "unknown projectile \"muon\""},
        {"U-235,neutron,1,spin,,95,0.065,0.002\n", "unknown quantity \"spin\""},
        {"U-235,neutron,1,mass_yield,,,0.065,0.002\n", "the quantity needs A"},
        {"U-235,neutron,1,mass_yield,40,95,0.065,0.002\n", "the quantity takes no Z"},
        {"U-235,neutron,1,independent_yield,,95,0.065,0.002\n", "the quantity needs Z"},
        {"U-235,neutron,1,mass_yield,,95,x,0.002\n", "value is not a number"},
        {"U-235,neutron,1,mass_yield,,95,-0.1,0.002\n", "the value is negative"},
        {"U-235,neutron,1,mass_yield,,95,0.065,0\n", "the uncertainty must be above 0"},
        {"Cf-252,spontaneous,1,nu_bar,,,3.7,0.1\n", "spontaneous fission takes no energy"},
        {"# nothing\n", "has no measurements"},
    };
    for (const auto& [text, reason] : tables) {
        const std::string message = Refusal(text);
        EXPECT_NE(message.find(reason), std::string::npos) << text << " gave: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Yields the model made with known parameters, as observations of 1 %.
Fit_Case Made_With(const Case_Settings& settings, const Case& c) {
    const Case_Quantities q = Quantities_Of(Calculate_Case(c, settings));
    Fit_Case f{c, "made", {}};
    for (std::size_t A = 0; A < q.mass.size(); ++A)
        if (q.mass[A] > 1e-3) f.observations.push_back({Observed_Quantity::mass_yield, 0, static_cast<int32_t>(A), q.mass[A], 0.01 * q.mass[A]});
    for (std::size_t Z = 0; Z < q.charge.size(); ++Z)
        if (q.charge[Z] > 5e-3) f.observations.push_back({Observed_Quantity::charge_yield, static_cast<int32_t>(Z), 0, q.charge[Z], 0.01 * q.charge[Z]});
    return f;
}

// Channel 2's shell depth and width ratio fitted, from the built-in values
// and without prompt neutrons, to yields made with `depth` and `ratio` for
// each of `cases`; the depth in steps of `depth_scale`.
struct Depth_And_Ratio_Fit {
    std::vector<Fit_Case> data;
    Fit_Result result;
};
Depth_And_Ratio_Fit Fit_Depth_And_Ratio(float depth, float ratio, const std::vector<Case>& cases, double depth_scale) {
    Case_Settings base;
    base.prompt_neutrons = false;
    const std::size_t depth_index = Require_Named_Parameter("P_Shell_Depth_2");
    const std::size_t ratio_index = Require_Named_Parameter("P_Width_Ratio_2");
    const Parameter_Values truth{{depth_index, ratio_index}, {depth, ratio}};
    Depth_And_Ratio_Fit fit;
    for (const Case& c : cases) fit.data.push_back(Made_With(truth.Applied_To(base), c));
    Fit_Settings s;
    s.vary = {depth_index, ratio_index};
    s.scale = {depth_scale, 0.03};
    s.start = base;
    s.model_defect = 0;
    s.jobs = 4;
    fit.result = Fit_Parameters(fit.data, s);
    return fit;
}

// Two systems at once, as one fit.
TEST(ParameterFit, RecoversKnownParametersFromYieldsTheModelMadeWithThem) {
    const Depth_And_Ratio_Fit fit = Fit_Depth_And_Ratio(
        -4.3f, 0.9f, {{{92, 235}, Projectile::neutron, 2.53e-8, 0}, {{94, 239}, Projectile::neutron, 0.5, 0}}, 0.05);
    const std::vector<Fit_Case>& data = fit.data;
    const Fit_Result& r = fit.result;
    EXPECT_NEAR(r.fitted.values[0], -4.3, 2e-3) << r.termination;
    EXPECT_NEAR(r.fitted.values[1], 0.9, 5e-4) << r.termination;
    EXPECT_GT(r.chi2_before, 100 * r.chi2_after);
    ASSERT_EQ(r.after.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_LT(r.after[i].mass_log_ratio, 0.2 * r.before[i].mass_log_ratio);
    ASSERT_EQ(r.covariance.size(), 4u);
    EXPECT_GT(r.covariance[0], 0);
    EXPECT_GT(r.covariance[3], 0);
    EXPECT_DOUBLE_EQ(r.covariance[1], r.covariance[2]);
    EXPECT_EQ(r.degrees_of_freedom, data[0].observations.size() + data[1].observations.size() - 2);
}

// Yields made with channel 2 without its shell (depth 0, the end of the
// depth's range) pull the fitted depth to that end: it is held there, with
// no sigma and no correlation, and the other parameter keeps its own.
TEST(ParameterFit, HoldsAParameterTheDataPullToAnEndOfItsRangeWithoutSigma) {
    const Fit_Result r = Fit_Depth_And_Ratio(0.0f, 0.9f, {{{92, 235}, Projectile::neutron, 2.53e-8, 0}}, 0.5).result;
    ASSERT_EQ(r.at_range_end.size(), 2u);
    EXPECT_TRUE(r.at_range_end[0]) << r.fitted.values[0] << " " << r.termination;
    EXPECT_FALSE(r.at_range_end[1]) << r.fitted.values[1];
    EXPECT_EQ(r.covariance[0], 0.0);
    EXPECT_EQ(r.covariance[1], 0.0);
    EXPECT_EQ(r.covariance[2], 0.0);
    EXPECT_GT(r.covariance[3], 0.0);
}

TEST(ParameterFit, RefusesFitsWithoutEnoughObservations) {
    Fit_Case one{{{92, 235}, Projectile::neutron, 2.53e-8, 0}, "one", {{Observed_Quantity::mass_yield, 0, 95, 0.06, 0.001}}};
    Fit_Settings s;
    s.vary = {Require_Named_Parameter("P_Curv_1")};
    s.scale = {0.01};
    EXPECT_THROW(Fit_Parameters({one}, s), Input_Error);
    s.vary = {};
    EXPECT_THROW(Fit_Parameters({one}, s), Input_Error);
}

}  // namespace
}  // namespace fission
