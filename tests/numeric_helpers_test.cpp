// Minimum and maximum, error functions, hyperbolic tangent and the Gaussian
// step and bin helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/float32.h"
#include "numeric/numeric_helpers.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MinMax, EqualityGivesTheSecondAndNaNFollowsTheComparison) {
    struct Case {
        float a, b, min, max;
    };
    // Signed zeros compare equal, so the sign shows which argument came back.
    const Case cases[] = {
        {1.0f, 2.0f, 1.0f, 2.0f},
        {2.0f, 1.0f, 1.0f, 2.0f},
        {-3.0f, -3.0f, -3.0f, -3.0f},
        {-0.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, -0.0f, -0.0f, -0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(float_bits(U_Min(c.a, c.b)), float_bits(c.min)) << c.a << ", " << c.b;
        EXPECT_EQ(float_bits(U_Max(c.a, c.b)), float_bits(c.max)) << c.a << ", " << c.b;
    }
    // Unordered: U_Min keeps its first argument, U_Max returns its second.
    EXPECT_TRUE(std::isnan(U_Min(kNaN, 1.0f)));
    EXPECT_EQ(U_Min(1.0f, kNaN), 1.0f);
    EXPECT_EQ(U_Max(kNaN, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(U_Max(1.0f, kNaN)));
}

TEST(ErrorFunction, KnownValues) {
    struct Case {
        float x, erfc;
    };
    const Case cases[] = {
        {0.5f, 0.4795001f}, {1.0f, 0.1572992f}, {2.0f, 0.004677735f}, {-1.0f, 1.8427008f},
    };
    for (const Case& c : cases) EXPECT_NEAR(U_Erfc(c.x), c.erfc, 6e-8 * std::fabs(c.erfc) + 1e-10) << c.x;
    EXPECT_EQ(U_Erfc(0.0f), 1.0f);
    EXPECT_EQ(U_Erf(0.0f), 0.0f);
    EXPECT_NEAR(U_Erf(1.0f), 0.8427008f, 6e-8);
}

TEST(ErrorFunction, FitAccuracyOverItsRange) {
    // The fit keeps a relative error below 2e-7 for every x below 9, its
    // final rounding included; a wrong coefficient shows far above that.
    for (float x = -4.0f; x < 9.0f; x += 0.00125f) {
        const double exact = std::erfc(static_cast<double>(x));
        ASSERT_LT(std::fabs(U_Erfc(x) / exact - 1.0), 2e-7) << "x = " << x;
    }
}

TEST(ErrorFunction, TailsAndSymmetry) {
    const float huge = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {30.0f, 1.0e20f, huge, inf}) {
        EXPECT_EQ(U_Erfc(x), 0.0f) << x;
        EXPECT_EQ(U_Erfc(-x), 2.0f) << -x;
        EXPECT_EQ(U_Erf(x), 1.0f) << x;
        EXPECT_EQ(U_Erf(-x), -1.0f) << -x;
    }
    for (float x = 0.0f; x < 5.0f; x += 0.01f) EXPECT_NEAR(U_Erf(-x), -U_Erf(x), 1.2e-7) << x;
}

TEST(HyperbolicTangent, ValuesAndNoOverflow) {
    EXPECT_EQ(U_Tanh(0.0f), 0.0f);
    EXPECT_EQ(U_Tanh(-0.0f), 0.0f);
    const float huge = std::numeric_limits<float>::max();
    for (float x : {20.0f, 100.0f, 1.0e6f, huge}) {
        EXPECT_EQ(U_Tanh(x), 1.0f) << x;
        EXPECT_EQ(U_Tanh(-x), -1.0f) << -x;
    }
    for (float x = -12.0f; x < 12.0f; x += 0.01f)
        EXPECT_NEAR(U_Tanh(x), std::tanh(static_cast<double>(x)), 6e-8) << x;
}

TEST(GaussStep, CentreSymmetryAndNormalDistribution) {
    for (float s : {0.3f, 1.0f, 7.0f, -2.0f}) EXPECT_EQ(U_Gauss_Step(0.0f, s), 0.5f) << s;
    for (float x : {0.1f, 0.7f, 1.5f, 4.0f})
        EXPECT_NEAR(U_Gauss_Step(x, 1.3f) + U_Gauss_Step(-x, 1.3f), 1.0f, 1.2e-7) << x;
    // With s = sigma sqrt(2): one standard deviation above the centre.
    const float sigma = 2.0f;
    EXPECT_NEAR(U_Gauss_Step(sigma, sigma * std::sqrt(2.0f)), 0.8413447f, 2e-7);
}

TEST(GaussBin, BinsAddUpToTheStepAcrossThem) {
    const float s = 1.7f;
    const float w = 0.5f;
    double sum = 0.0;
    for (int32_t i = -10; i <= 6; ++i) sum += U_Gauss_Bin(0.2f + w * i, s, w);
    const double outer = U_Gauss_Step(0.2f + w * 6.5f, s) - U_Gauss_Step(0.2f - w * 10.5f, s);
    EXPECT_NEAR(w * sum, outer, 2e-6);
}

TEST(GaussBin, NarrowBinGivesTheDensity) {
    const float s = 2.0f;
    for (float x : {0.0f, 0.8f, -2.5f}) {
        const double density = std::exp(-(x * x) / (s * s)) / (s * std::sqrt(std::acos(-1.0)));
        EXPECT_NEAR(U_Gauss_Bin(x, s, 0.01f), density, 2e-4 * density) << x;
    }
}

TEST(GaussBin, TwoWidthsTakeEachEdgeWithItsOwnWidth) {
    struct Case {
        float x, s, w;
    };
    const Case cases[] = {{0.0f, 1.0f, 1.0f}, {2.3f, 0.7f, 1.0f}, {-1.25f, 4.0f, 0.5f}, {5.0f, 0.2f, 2.0f}};
    for (const Case& c : cases) EXPECT_EQ(U_Gauss_Bin2(c.x, c.s, c.s, c.w), U_Gauss_Bin(c.x, c.s, c.w)) << c.x;
    // The bin [0, 2]: the lower edge at the centre gives 0.5 whatever its
    // width; the upper edge gives 0.5 + 0.5 erf(0.02) with the wide Gaussian
    // and 1 with the narrow one.
    EXPECT_NEAR(U_Gauss_Bin2(1.0f, 0.01f, 100.0f, 2.0f), 0.25 * std::erf(0.02), 1e-6);
    EXPECT_NEAR(U_Gauss_Bin2(1.0f, 100.0f, 0.01f, 2.0f), 0.25, 1e-6);
}

}  // namespace
