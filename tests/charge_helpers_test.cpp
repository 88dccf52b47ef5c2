// Unit-bin Gaussian and odd-even factor of the fragment charge distributions.

#include <gtest/gtest.h>

#include "physics/charge_helpers.h"

namespace {

TEST(GaussNorm, KnownValues) {
    struct Case {
        float x, s;
        double expected;
    };
    // (0, 0): sqrt(12)/2.5066272632396718 after w is rounded to float.
    const Case cases[] = {
        {0.0f, 0.0f, 1.3819772}, {0.0f, 0.5f, 0.6909886}, {0.5f, 0.5f, 0.4749090}, {1.0f, 0.5f, 0.1541804}};
    for (const Case& c : cases) EXPECT_NEAR(U_Gauss_Norm(c.x, c.s), c.expected, 1.5e-7) << c.x << " " << c.s;
}

TEST(GaussNorm, EvenInDistanceAndWidth) {
    const float points[][2] = {{0.3f, 0.5f}, {1.7f, 2.25f}, {4.0f, 0.0f}};
    for (const auto& p : points) {
        const float v = U_Gauss_Norm(p[0], p[1]);
        EXPECT_EQ(U_Gauss_Norm(-p[0], p[1]), v);
        EXPECT_EQ(U_Gauss_Norm(p[0], -p[1]), v);
    }
}

TEST(GaussNorm, SumOverUnitBins) {
    // The unit-bin variance keeps the width finite; for narrow widths the
    // sum falls short of 1.
    struct Case {
        float s;
        double expected;
    };
    const Case cases[] = {{0.5f, 0.99914}, {0.0f, 0.87846}};
    for (const Case& c : cases) {
        double sum = 0.0;
        for (int k = -20; k <= 20; ++k) sum += U_Gauss_Norm(static_cast<float>(k) - 0.3f, c.s);
        EXPECT_NEAR(sum, c.expected, 1e-5) << c.s;
    }
}

TEST(EvenOdd, FactorByParity) {
    struct Case {
        int32_t n;
        float d;
        float expected;
    };
    const Case cases[] = {
        {4, 0.2f, 1.2f}, {5, 0.2f, 0.8f}, {-3, 0.2f, 0.8f}, {-4, 0.2f, 1.2f}, {0, 0.2f, 1.2f},
        {7, 0.0f, 1.0f}, {8, 0.0f, 1.0f}, {-1, 0.0f, 1.0f},
        // An amplitude above 1 makes the factor of odd numbers negative.
        {3, 1.5f, -0.5f}, {2, 1.5f, 2.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(U_Even_Odd(c.n, c.d), c.expected) << c.n << " " << c.d;
}

}  // namespace
