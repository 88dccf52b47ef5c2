// Deformation laws, the bump, the charge polarisation and the search for the
// fragment deformations of lowest energy at scission.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/float32.h"
#include "physics/deformation.h"

namespace {

// Distance (fm) between the fragment tips at scission.
constexpr float kTip = 1.0f;

TEST(DeformationLaws, LinearInProtonNumber) {
    struct Case {
        int32_t Z;
        float Z0, slope, beta;
    };
    const Case cases[] = {{60, 50.0f, 0.2f, 0.1f}, {40, 50.0f, 0.2f, -0.1f}, {50, 50.0f, 0.7f, 0.0f}, {82, 26.5f, 0.56f, 1.554f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(U_Beta_Law1(c.Z, c.Z0, c.slope), c.beta, 1e-6) << c.Z;
        EXPECT_EQ(U_Beta_Law2(c.Z, c.Z0, c.slope), U_Beta_Law1(c.Z, c.Z0, c.slope)) << c.Z;
    }
}

TEST(Bump, RisesFromTheBoundsToOneInTheMiddle) {
    struct Case {
        float x, value;
    };
    const Case cases[] = {
        {47.25f, 1.0f},     // middle
        {46.125f, 0.5625f}, // a quarter of the way: 16 (1/4)^2 (3/4)^2
        {45.0f, 0.0f},     {49.5f, 0.0f},
        {45.0009f, 0.0f},  {49.4991f, 0.0f},  // within 0.001 of a bound
        {44.0f, 0.0f},     {51.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(U_Bump(c.x, 45.0f, 49.5f), c.value) << c.x;
    EXPECT_GT(U_Bump(45.0011f, 45.0f, 49.5f), 0.0f);
    EXPECT_EQ(U_Bump(std::numeric_limits<float>::quiet_NaN(), 45.0f, 49.5f), 0.0f);
}

// Charge of fragment 1 at the charge density of the compound nucleus.
float Unchanged_Charge_Density(int32_t Z_CN, int32_t A1, int32_t A2) {
    return f32(widen(A1) / (widen(A1) + A2) * Z_CN);
}

TEST(ChargePolarisation, KnownSplits) {
    EXPECT_NEAR(U_Z_Pol(92, 100, 136, 0.3f, 0.2f, kTip), 39.189598f, 2e-6);
    EXPECT_NEAR(U_Z_Pol(92, 132, 104, 0.0f, 0.6f, kTip), 51.282059f, 2e-6);
    EXPECT_EQ(U_Z_Pol(92, 118, 118, 0.35f, 0.35f, kTip), 46.0f);
    EXPECT_EQ(Unchanged_Charge_Density(92, 100, 136), 38.983051f);
}

TEST(ChargePolarisation, ShiftBeyondTwoUnitsOrUndefinedIsDropped) {
    const float z1 = Unchanged_Charge_Density(92, 100, 136);
    // A very elongated heavy fragment draws charge towards it; at beta2 = 4.2
    // the shift is still within two units, at 4.3 it is beyond and dropped.
    const float kept = U_Z_Pol(92, 100, 136, 0.0f, 4.2f, kTip);
    EXPECT_LT(kept - z1, -1.8f);
    EXPECT_GT(kept - z1, -2.0f);
    EXPECT_EQ(U_Z_Pol(92, 100, 136, 0.0f, 4.3f, kTip), z1);
    EXPECT_EQ(U_Z_Pol(92, 100, 136, std::numeric_limits<float>::quiet_NaN(), 0.2f, kTip), z1);
}

struct Split {
    float A1, A2, Z1, Z2;
};
// Fragments 10 + 82 and 20 + 72 of U-236 at unchanged charge density.
const Split kSplit_10_82 = {25.652174f, 210.34782f, 10.0f, 82.0f};
const Split kSplit_20_72 = {51.304348f, 184.69565f, 20.0f, 72.0f};

TEST(BetaOpt, OptimaFromTheUsualStart) {
    struct Case {
        Split split;
        float o1, o2;
    };
    const Case cases[] = {{kSplit_10_82, 0.3195f, 0.4665f}, {kSplit_20_72, 0.409f, 0.5615f}};
    for (const Case& c : cases) {
        float o1 = 0.3f;
        float o2 = 0.3f;
        U_Beta_Opt(c.split.A1, c.split.A2, c.split.Z1, c.split.Z2, kTip, 0.3f, 0.3f, o1, o2);
        EXPECT_EQ(o1, c.o1) << c.split.Z1;
        EXPECT_EQ(o2, c.o2) << c.split.Z1;
    }
}

TEST(BetaOpt, StartAtAMinimumWritesNothing) {
    struct Case {
        Split split;
        float s1, s2;
    };
    const Case cases[] = {{kSplit_10_82, 0.3195f, 0.4665f}, {kSplit_20_72, 0.409f, 0.5615f}};
    for (const Case& c : cases) {
        float o1 = -7.0f;
        float o2 = -7.0f;
        U_Beta_Opt(c.split.A1, c.split.A2, c.split.Z1, c.split.Z2, kTip, c.s1, c.s2, o1, o2);
        EXPECT_EQ(o1, -7.0f) << c.split.Z1;
        EXPECT_EQ(o2, -7.0f) << c.split.Z1;
    }
}

// With the tips overlapping by 8 fm the Coulomb repulsion outweighs the
// surface at any deformation the search can reach, so the energy of two
// equal fragments falls along the whole walk.
const Split kSymmetric = {118.0f, 118.0f, 46.0f, 46.0f};
constexpr float kOverlap = -8.0f;
constexpr float kStep = 0.0005f;

TEST(BetaOpt, WalkEndsAtItsThousandthShell) {
    float o1 = 0.6f;
    float o2 = 0.9f;
    U_Beta_Opt(kSymmetric.A1, kSymmetric.A2, kSymmetric.Z1, kSymmetric.Z2, kOverlap, 0.6f, 0.9f, o1, o2);
    // The lowest point of the last shell, 1000 steps from the start, lies
    // where the two equal fragments are equally deformed.
    EXPECT_EQ(o1, 1.0f);
    EXPECT_EQ(o2, 1.0f);
}

TEST(BetaOpt, NoScanStepsAboveOne) {
    // Rising beta2 would lower the energy, but from beta2 within one step of
    // 1 the upward scans take no step: the walk turns to the quadrant of
    // falling beta2, where its lowest points keep beta2 at the start.
    const float s2 = 0.9999f;
    ASSERT_LT(U_Pair_Energy(46.0f, 118.0f, 0.6f + kStep, 46.0f, 118.0f, s2 + kStep, kOverlap),
              U_Pair_Energy(46.0f, 118.0f, 0.6f + kStep, 46.0f, 118.0f, s2 - kStep, kOverlap));
    float o1 = 0.6f;
    float o2 = s2;
    U_Beta_Opt(kSymmetric.A1, kSymmetric.A2, kSymmetric.Z1, kSymmetric.Z2, kOverlap, 0.6f, s2, o1, o2);
    EXPECT_GT(o1, 0.6f);
    EXPECT_EQ(o2, s2);
}

}  // namespace
