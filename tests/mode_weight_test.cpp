// Unnormalised weight of a fission channel from its energy above the barrier.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/mode_weight.h"

namespace {

TEST(ModeWeight, KnownValues) {
    struct Case {
        float E, E_0, T_y, T;
        double expected, tolerance;
    };
    const Case cases[] = {
        {2.0f, 2.0f, 0.2886375f, 0.46f, 0.4842644, 5e-8},
        // T = T_y: the second exponential is 1, w = exp(E/T - E_0/0.4) / 2.
        {1.0f, 0.0f, 0.5f, 0.5f, std::exp(2.0) / 2, 3e-7},
        {-1.0f, 0.4f, 0.5f, 0.5f, std::exp(-3.0) / 2, 3e-9},
        // Below the barrier the T_y term governs: 1 / (exp(-E/T) + exp(-E/T_y)).
        {-3.0f, 0.0f, 0.3f, 0.5f, 1.0 / (std::exp(6.0) + std::exp(3.0 / static_cast<double>(0.3f))), 5e-12},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(U_Mode_Weight(c.E, c.E_0, c.T_y, c.T), c.expected, c.tolerance) << c.E << " " << c.E_0;
}

TEST(ModeWeight, AtTheBarrierExactlyOneHalf) {
    EXPECT_EQ(U_Mode_Weight(0.0f, 0.0f, 0.3f, 0.46f), 0.5f);
    EXPECT_EQ(U_Mode_Weight(0.0f, 0.0f, 0.5f, 0.5f), 0.5f);
}

TEST(ModeWeight, CutOffFarBelowTheBarrier) {
    struct Case {
        float E, E_0;
        bool open;  // whether E/T_y - E_0/0.4 is at least -50
    };
    // T_y = 0.3: E = -14.9 is just inside, -15.1 just outside; the channel-0
    // term counts in the test: E_0 = 19.9 inside, 20.1 outside.
    const Case cases[] = {{-14.9f, 0.0f, true}, {-15.1f, 0.0f, false}, {0.0f, 19.9f, true},
                          {0.0f, 20.1f, false}, {-30.0f, 0.0f, false}};
    for (const Case& c : cases) {
        const float w = U_Mode_Weight(c.E, c.E_0, 0.3f, 0.46f);
        if (c.open)
            EXPECT_GT(w, 0.0f) << c.E << " " << c.E_0;
        else
            EXPECT_EQ(w, 0.0f) << c.E << " " << c.E_0;
    }
}

TEST(ModeWeight, NotANumberGivesZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(U_Mode_Weight(nan, 0.0f, 0.3f, 0.46f), 0.0f);
    EXPECT_EQ(U_Mode_Weight(1.0f, nan, 0.3f, 0.46f), 0.0f);
    EXPECT_EQ(U_Mode_Weight(0.0f, 0.0f, 0.0f, 0.46f), 0.0f) << "0/0 in the cut-off variable";
}

}  // namespace
