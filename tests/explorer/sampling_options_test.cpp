// The command line of --parameters, --samples and what goes with them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases/named_parameters.h"
#include "explorer/explorer_options.h"
#include "input/input_error.h"
#include "tests/test_folder.h"

namespace fission {
namespace {

class Sampling_Options : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) { return folder_.File(name, text); }

    static Command_Line Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "fission-yields-explore");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return Parse_Command_Line(static_cast<int>(argv.size()), argv.data());
    }

    static std::string Refusal(const std::vector<std::string>& args) {
        try {
            Parse(args);
        } catch (const Input_Error& e) {
            return e.what();
        }
        return "";
    }

    Test_Folder folder_{"sampling_options"};
};

TEST_F(Sampling_Options, ParameterFileSetsCoreAndProductParametersAndSaysWhichChanged) {
    const std::string file = File("p.json", R"({"parameters": [{"name": "P_Curv_1", "value": 0.5},
                                                               {"name": "neutrons.tip_distance", "value": 4.5}]})");
    const Explorer_Options o =
        Parse({"--compound", "U-236", "--excitation", "6", "--parameters", file}).options;
    EXPECT_EQ(o.settings.parameters.values[*Parameter_Index("P_Curv_1")], 0.5f);
    EXPECT_EQ(o.settings.neutron_parameters.prompt.tip_distance, 4.5);
    ASSERT_EQ(o.parameters.changes.size(), 2u);
    EXPECT_EQ(o.parameters.changes[1].name, "neutrons.tip_distance");
    EXPECT_EQ(o.sampling, nullptr);
}

TEST_F(Sampling_Options, SamplesFromThePriorCentredOnTheRunsParametersOrFromAFilesCovariance) {
    const Explorer_Options prior =
        Parse({"--compound", "U-236", "--excitation", "6", "--samples", "5", "--seed", "9"}).options;
    ASSERT_NE(prior.sampling, nullptr);
    EXPECT_EQ(prior.sampling->plan.samples.size(), 5u);
    EXPECT_EQ(prior.sampling->plan.seed, 9u);
    EXPECT_GE(prior.sampling->plan.steps.size(), 20u);

    const std::string values = File("v.json", R"({"parameters": [{"name": "P_Shell_Depth_2", "value": -4.4}]})");
    const Explorer_Options centred =
        Parse({"--compound", "U-236", "--excitation", "6", "--samples", "3", "--parameters", values}).options;
    const Parameter_Distribution& d = centred.sampling->plan.distribution;
    for (std::size_t i = 0; i < d.mean.parameters.size(); ++i)
        if (Named_Parameters()[d.mean.parameters[i]].name == "P_Shell_Depth_2") {
            EXPECT_EQ(d.mean.values[i], -4.4f);
        }

    const std::string fitted = File("f.json", R"({"parameters": [{"name": "P_Shell_Depth_2", "value": -4.4}],
                                                 "covariance": [[0.01]]})");
    const Explorer_Options own =
        Parse({"--compound", "U-236", "--excitation", "6", "--samples", "3", "--parameters", fitted}).options;
    ASSERT_EQ(own.sampling->plan.distribution.mean.parameters.size(), 1u);
    EXPECT_EQ(own.sampling->plan.steps.size(), 1u);
}

TEST_F(Sampling_Options, RefusesBadInputWithOneLine) {
    const std::string unknown = File("u.json", R"({"parameters": [{"name": "P_Nope", "value": 1}]})");
    const std::string not_psd = File("n.json", R"({"parameters": [{"name": "P_Curv_1", "value": 0.4},
        {"name": "P_Curv_2", "value": 0.09}], "covariance": [[1, 2], [2, 1]]})");
    const std::vector<std::string> run = {"--compound", "U-236", "--excitation", "6"};
    const std::pair<std::vector<std::string>, std::string> lines[] = {
        {{"--parameters", unknown}, "--parameters: " + unknown + ": unknown model parameter \"P_Nope\""},
        {{"--parameters", not_psd}, "the covariance is not positive semi-definite"},
        {{"--parameters", File("x.json", "{")}, "not JSON"},
        {{"--parameters", folder_.Path("none.json").string()}, "cannot read the parameter file"},
        {{"--parameters", unknown, "--parameter", "P_Curv_1=1"}, "--parameter and --parameters cannot be combined"},
        {{"--samples", "0"}, "--samples must be 2 to 100000, not \"0\""},
        {{"--samples", "1"}, "--samples must be 2 to 100000"},
        {{"--samples", "100001"}, "--samples must be 2 to 100000"},
        {{"--samples", "ten"}, "--samples is not an integer"},
        {{"--samples", "5", "--seed", "-1"}, "--seed must be 0 or more"},
        {{"--seed", "3"}, "--seed goes with --samples"},
        {{"--covariances", "c.csv"}, "--covariances goes with --samples"},
        {{"--sensitivities", "s.csv"}, "--sensitivities goes with --samples"},
        {{"--samples", "5", "--covariance-threshold", "0"}, "--covariance-threshold must be above 0"},
        {{"--samples", "5", "--covariances", "-"}, "name files, not standard output"},
        {{"--samples", "5", "--parameter", "P_Shell_Depth_2=-4"}, "--parameter P_Shell_Depth_2 is sampled"},
        {{"--samples", "5", "--parameters", File("v.json", R"({"parameters": [{"name": "P_Curv_1", "value": 0.4,
            "sigma": 0}]})")}, ""},
    };
    for (const auto& [extra, reason] : lines) {
        std::vector<std::string> args = run;
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string message = Refusal(args);
        if (reason.empty()) {
            EXPECT_EQ(message, "") << extra[0];
            continue;
        }
        EXPECT_NE(message.find(reason), std::string::npos) << extra[0] << " gave: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace fission
