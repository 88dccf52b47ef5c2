// The table of model parameters, the sets a run asks for, and the set in
// force on a thread.

#include "cases/parameter_overrides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>

#include "cases/named_parameters.h"
#include "driver/program_setup.h"
#include "input/input_error.h"

namespace fission {
namespace {

std::string Refusal(const std::vector<Parameter_Override>& overrides) {
    try {
        Choose_Parameters(overrides);
    } catch (const Input_Error& e) {
        return e.what();
    }
    return "";
}

TEST(ParameterTable, HoldsEveryParameterOnceWithItsBuiltInValueInsideItsRange) {
    std::set<std::string_view> names;
    for (const Parameter_Description& p : Parameter_Descriptions()) {
        EXPECT_EQ(p.name.substr(0, 2), "P_") << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        EXPECT_LT(p.lowest, p.highest) << p.name;
        EXPECT_GE(p.built_in, p.lowest) << p.name;
        EXPECT_LE(p.built_in, p.highest) << p.name;
        EXPECT_FALSE(p.meaning.empty()) << p.name;
        EXPECT_EQ(Parameter_Index(p.name), &p - Parameter_Descriptions().data());
    }
    EXPECT_EQ(names.size(), 69u);
    EXPECT_EQ(Parameter_Index("Curv_1"), std::nullopt);
    // Values a float cannot hold are the nearest float.
    EXPECT_EQ(static_cast<double>(Parameter_Set::Built_In().values[*Parameter_Index("P_T_Descent")]),
              0.03999999910593033);
}

TEST(ParameterTable, EveryThreadStartsWithTheBuiltInValues) {
    Parameter_Set on_a_new_thread;
    std::thread([&] {
        Prepare_Model();
        on_a_new_thread = Parameters_Of_Thread();
    }).join();
    EXPECT_TRUE(on_a_new_thread.Same_As(Parameter_Set::Built_In()));
}

TEST(ParametersInForce, HoldForTheirLifetimeOnTheirThreadAndNest) {
    Prepare_Model();
    const Parameter_Set before = Parameters_Of_Thread();
    Parameter_Set changed = before;
    changed.values[*Parameter_Index("P_Curv_1")] = 1.25f;
    {
        const Parameters_In_Force outer(changed);
        EXPECT_EQ(P_Curv_1, 1.25f);
        Parameter_Set inner_set = changed;
        inner_set.values[*Parameter_Index("P_E_Damp")] = 30.0f;
        {
            const Parameters_In_Force inner(inner_set);
            EXPECT_EQ(P_E_Damp, 30.0f);
            float other_thread = 0;
            std::thread([&] {
                Prepare_Model();
                other_thread = P_Curv_1;
            }).join();
            EXPECT_EQ(other_thread, before.values[*Parameter_Index("P_Curv_1")]);
        }
        EXPECT_EQ(P_E_Damp, before.values[*Parameter_Index("P_E_Damp")]);
        EXPECT_EQ(P_Curv_1, 1.25f);
    }
    EXPECT_TRUE(Parameters_Of_Thread().Same_As(before));
}

TEST(ChooseParameters, ChangesTheNamedValuesAndSaysHow) {
    const Chosen_Parameters chosen =
        Choose_Parameters({{"P_Curv_1", 1.5f}, {"neutrons.tip_distance", 4.5f}, {"P_Shell_Depth_1", -2.5f}});
    ASSERT_EQ(chosen.changes.size(), 3u);
    EXPECT_EQ(chosen.changes[0].name, "P_Curv_1");
    EXPECT_EQ(chosen.changes[0].previous, Parameter_Set::Built_In().values[*Parameter_Index("P_Curv_1")]);
    EXPECT_EQ(chosen.changes[1].previous, static_cast<float>(Prompt_Neutron_Parameters{}.tip_distance));
    const Case_Settings settings = chosen.values.Applied_To(Case_Settings{});
    Parameter_Set expected = Parameter_Set::Built_In();
    expected.values[*Parameter_Index("P_Curv_1")] = 1.5f;
    expected.values[*Parameter_Index("P_Shell_Depth_1")] = -2.5f;
    EXPECT_TRUE(settings.parameters.Same_As(expected));
    EXPECT_EQ(settings.neutron_parameters.prompt.tip_distance, 4.5);
    // What is chosen is what the settings say is changed, in the order asked.
    const std::vector<Parameter_Change> changed = Changed_Parameters(settings);
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_TRUE(Choose_Parameters({}).values.parameters.empty());
    EXPECT_TRUE(Choose_Parameters({}).changes.empty());
}

TEST(ChooseParameters, RefusesAnUnknownNameAValueOutsideItsRangeAndANameTwice) {
    const struct {
        std::vector<Parameter_Override> overrides;
        const char* reason;
    } refused[] = {
        {{{"P_Nothing", 1.0f}}, "unknown model parameter \"P_Nothing\""},
        {{{"P_Diss_Fraction", 1.5f}}, "P_Diss_Fraction = 1.5 is outside its range 0 to 1"},
        {{{"P_T_Yield_0", 0.0f}}, "outside its range 0.01 to 5 MeV"},
        {{{"P_Tip_Distance", 11.0f}}, "0 to 10 fm"},
        {{{"P_Curv_1", std::numeric_limits<float>::quiet_NaN()}}, "outside its range"},
        {{{"P_Curv_1", std::numeric_limits<float>::infinity()}}, "outside its range"},
        {{{"P_Curv_1", 1.0f}, {"P_E_Damp", 2.0f}, {"P_Curv_1", 3.0f}}, "\"P_Curv_1\" is set twice"},
        {{{"neutrons.tip_distance", 25.0f}}, "neutrons.tip_distance = 25 is outside its range 0 to 20 fm"},
        {{{"neutrons.nothing", 1.0f}}, "unknown model parameter \"neutrons.nothing\""},
    };
    for (const auto& [overrides, reason] : refused) {
        const std::string message = Refusal(overrides);
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
    // The range's ends are allowed.
    EXPECT_EQ(Refusal({{"P_Diss_Fraction", 0.0f}, {"P_OE_Sort_Max", 2.0f}}), "");
}

TEST(ParseParameterOverride, ReadsNameEqualsValue) {
    const Parameter_Override o = Parse_Parameter_Override("P_Shell_Depth_2=-4.25");
    EXPECT_EQ(o.name, "P_Shell_Depth_2");
    EXPECT_EQ(o.value, -4.25f);
    EXPECT_EQ(Parse_Parameter_Override("chances.neutron_width_energy=12").value, 12.0f);
    for (const char* bad : {"P_Shell_Depth_2", "P_Nope=1", "P_Shell_Depth_2=abc", "P_Shell_Depth_2=1"})
        EXPECT_THROW(Parse_Parameter_Override(bad), Input_Error) << bad;
}

}  // namespace
}  // namespace fission
