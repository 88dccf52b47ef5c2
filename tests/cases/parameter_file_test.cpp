// Parameter files: the named parameters they may set, what they refuse,
// the text they are written as, and the project's prior.

#include "cases/parameter_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "input/input_error.h"

namespace fission {
namespace {

std::string Refusal(const std::string& text) {
    try {
        Parse_Parameter_File(text, "p.json");
    } catch (const Input_Error& e) {
        return e.what();
    }
    return "";
}

TEST(NamedParameters, HoldTheCoreParametersThenTheProductParametersEachInsideItsRange) {
    const std::vector<Named_Parameter>& all = Named_Parameters();
    ASSERT_EQ(all.size(), Parameter_Count + 8);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(names.insert(all[i].name).second) << all[i].name;
        EXPECT_EQ(Named_Parameter_Index(all[i].name), i);
        EXPECT_GE(Built_In_Named_Value(i), all[i].lowest) << all[i].name;
        EXPECT_LE(Built_In_Named_Value(i), all[i].highest) << all[i].name;
    }
    EXPECT_EQ(all[0].name, "P_Z_Pos_1_Shift");
    EXPECT_EQ(all[Parameter_Count].name, "neutrons.tip_distance");
}

TEST(NamedParameters, SetTheCoreSetOrTheProductParametersOfTheSettings) {
    Case_Settings s;
    Set_Named_Value(s, Require_Named_Parameter("P_Curv_1"), 0.5);
    Set_Named_Value(s, Require_Named_Parameter("neutrons.tip_distance"), 3.5);
    Set_Named_Value(s, Require_Named_Parameter("chances.saddle_level_density_ratio"), 1.1);
    EXPECT_EQ(s.parameters.values[*Parameter_Index("P_Curv_1")], 0.5f);
    EXPECT_EQ(s.neutron_parameters.prompt.tip_distance, 3.5);
    EXPECT_EQ(s.neutron_parameters.chances.saddle_level_density_ratio, static_cast<double>(1.1f));
    const std::vector<Parameter_Change> changes = Changed_Parameters(s);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].name, "neutrons.tip_distance");
    const double built_in = fission::Prompt_Neutron_Parameters{}.tip_distance;
    EXPECT_EQ(changes[1].previous, static_cast<float>(built_in));
    // The built-in value of a product parameter, as a file writes it, leaves the double as it is.
    Case_Settings again;
    Set_Named_Value(again, Require_Named_Parameter("neutrons.tip_distance"), static_cast<float>(built_in));
    EXPECT_EQ(again.neutron_parameters.prompt.tip_distance, built_in);
    EXPECT_TRUE(Changed_Parameters(again).empty());
}

TEST(ParameterFile, ReadsValuesSigmasAndCorrelationsIntoACovariance) {
    const Parameter_File f = Parse_Parameter_File(
        R"({"description": "test", "parameters": [
             {"name": "P_Curv_1", "value": 0.4, "sigma": 0.02, "unit": "MeV/Z^2", "reason": "r"},
             {"name": "neutrons.tip_distance", "value": 4.0, "sigma": 0.5}],
            "correlations": [{"between": ["neutrons.tip_distance", "P_Curv_1"], "correlation": -0.5}]})",
        "p.json");
    ASSERT_EQ(f.values.parameters.size(), 2u);
    EXPECT_EQ(f.values.values[0], 0.4f);
    EXPECT_EQ(f.reasons[0], "r");
    ASSERT_EQ(f.covariance.size(), 4u);
    EXPECT_DOUBLE_EQ(f.covariance[0], 0.0004);
    EXPECT_DOUBLE_EQ(f.covariance[1], -0.5 * 0.02 * 0.5);
    EXPECT_DOUBLE_EQ(f.covariance[2], f.covariance[1]);
    EXPECT_DOUBLE_EQ(f.covariance[3], 0.25);
    // Values only: no uncertainties.
    EXPECT_FALSE(Parse_Parameter_File(R"({"parameters": [{"name": "P_Curv_1", "value": 0.4}]})", "p").Has_Uncertainties());
}

TEST(ParameterFile, TextReadsBackToTheSameFile) {
    Parameter_File f = Parse_Parameter_File(
        R"({"parameters": [{"name": "P_Curv_1", "value": 0.381445289},
                           {"name": "chances.neutron_width_energy", "value": 10.5}],
            "covariance": [[1e-4, 2e-5], [2e-5, 0.04]]})",
        "p.json");
    f.reasons = {"from a fit", ""};
    const Parameter_File back = Parse_Parameter_File(Parameter_File_Text(f), "back");
    EXPECT_EQ(back.values.parameters, f.values.parameters);
    EXPECT_EQ(back.values.values, f.values.values);
    EXPECT_EQ(back.covariance, f.covariance);
    EXPECT_EQ(back.reasons, f.reasons);
}

TEST(ParameterFile, RefusesBadFilesWithOneLine) {
    const std::pair<std::string, std::string> files[] = {
        {"{", "p.json: not JSON"},
        {"[]", "the file is not a JSON object"},
        {R"({"parameters": []})", "\"parameters\" is not a list of parameters"},
        {R"({"parameters": [{"name": "P_Foo", "value": 1}]})", "unknown model parameter \"P_Foo\""},
        {R"({"parameters": [{"name": "P_Curv_1"}]})", "the value of P_Curv_1 is not a number"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 9}]})", "P_Curv_1 = 9 is outside its range 0.001 to 5"},
        {R"({"parameters": [{"name": "neutrons.tip_distance", "value": -1}]})", "outside its range 0 to 20 fm"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "sigma": -1}]})", "the sigma of P_Curv_1 is negative"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "unit": "MeV"}]})", "the unit of P_Curv_1 is"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "colour": 1}]})", "unknown key \"colour\""},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}], "extra": 1})", "unknown key \"extra\""},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}, {"name": "P_Curv_1", "value": 2}]})", "given twice"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "sigma": 0.1}, {"name": "P_Curv_2", "value": 0.1, "sigma": 0.01}],
             "correlations": [{"between": ["P_Curv_1", "P_Curv_2"], "correlation": 1.5}]})", "outside -1 to 1"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "sigma": 0.1}],
             "correlations": [{"between": ["P_Curv_1", "P_Curv_2"], "correlation": 0.5}]})", "not among the parameters"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "sigma": 0.1}],
             "correlations": [{"between": ["P_Curv_1", "P_Curv_1"], "correlation": 0.5}]})", "with itself"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}], "covariance": [[1, 0]]})", "a row of the covariance"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}], "covariance": [[0.01], [0]]})", "a list of 1 rows"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}, {"name": "P_Curv_2", "value": 0.1}],
             "covariance": [[1, 0.5], [0.4, 1]]})", "the covariance is not symmetric"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}, {"name": "P_Curv_2", "value": 0.1}],
             "covariance": [[1, 2], [2, 1]]})", "the covariance is not positive semi-definite"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1}], "covariance": [[-1]]})", "not positive semi-definite"},
        {R"({"parameters": [{"name": "P_Curv_1", "value": 1, "sigma": 0.2}], "covariance": [[0.01]]})",
         "the sigma of P_Curv_1 is not the square root of its covariance"},
    };
    for (const auto& [text, reason] : files) {
        const std::string message = Refusal(text);
        EXPECT_NE(message.find(reason), std::string::npos) << text << " gave: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(ParameterPrior, GivesEverySampledParameterItsBuiltInValueASigmaAndAReason) {
    const Parameter_File prior = Read_Parameter_File(Default_Prior_Path());
    ASSERT_TRUE(prior.Has_Uncertainties());
    const std::vector<double> sigma = prior.Sigmas();
    ASSERT_GE(sigma.size(), 20u);
    for (std::size_t i = 0; i < sigma.size(); ++i) {
        const std::size_t p = prior.values.parameters[i];
        EXPECT_EQ(prior.values.values[i], Built_In_Named_Value(p)) << Named_Parameters()[p].name;
        EXPECT_GT(sigma[i], 0) << Named_Parameters()[p].name;
        EXPECT_FALSE(prior.reasons[i].empty()) << Named_Parameters()[p].name;
    }
}

}  // namespace
}  // namespace fission
