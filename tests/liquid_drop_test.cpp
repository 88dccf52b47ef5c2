// Deformed liquid-drop energy and the Coulomb interaction of two fragments.

#include <gtest/gtest.h>

#include <cmath>

#include "physics/liquid_drop.h"

namespace {

TEST(LiquidDrop, Uranium236SphereAndDeformed) {
    // Half a unit of the last printed digit: only the nearest float passes.
    EXPECT_NEAR(LYMASS(92.0f, 236.0f, 0.0f), -1789.5356f, 5e-5);
    EXPECT_NEAR(LYMASS(92.0f, 236.0f, 0.3f), -1787.4880f, 5e-5);
}

TEST(LiquidDrop, DeformationEntersOnlyThroughItsSquare) {
    struct Case {
        float Z, A, beta;
    };
    const Case cases[] = {{92.0f, 236.0f, 0.3f}, {10.0f, 25.652174f, 0.4665f}, {46.0f, 118.0f, 1.2f}};
    for (const Case& c : cases) {
        EXPECT_EQ(LYMASS(c.Z, c.A, -c.beta), LYMASS(c.Z, c.A, c.beta)) << c.Z << " " << c.A;
        // A sphere is the most bound shape of a drop below fissility 1.
        EXPECT_GT(LYMASS(c.Z, c.A, c.beta), LYMASS(c.Z, c.A, 0.0f)) << c.Z << " " << c.A;
    }
}

TEST(FragmentCoulomb, KnownValueAndExchangeSymmetry) {
    EXPECT_NEAR(U_Coulomb_Frag(40.0f, 100.0f, 0.3f, 52.0f, 136.0f, 0.2f, 1.0f), 210.60558f, 5e-6);
    struct Case {
        float Z1, A1, beta1, Z2, A2, beta2, d;
    };
    const Case cases[] = {
        {40.0f, 100.0f, 0.3f, 52.0f, 136.0f, 0.2f, 1.0f},
        {10.0f, 25.652174f, 0.3195f, 82.0f, 210.34782f, 0.4665f, 1.0f},
        {38.983051f, 100.0f, -0.1f, 53.016949f, 136.0f, 0.6f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U_Coulomb_Frag(c.Z1, c.A1, c.beta1, c.Z2, c.A2, c.beta2, c.d),
                  U_Coulomb_Frag(c.Z2, c.A2, c.beta2, c.Z1, c.A1, c.beta1, c.d));
}

TEST(FragmentCoulomb, TouchingSpheres) {
    // Tips in contact: the centres are 1.16 (A1^0.3333333 + A2^0.3333333) fm apart.
    const double centres = 1.16 * (std::pow(100.0, 0.3333333) + std::pow(136.0, 0.3333333));
    EXPECT_NEAR(U_Coulomb_Frag(40.0f, 100.0f, 0.0f, 52.0f, 136.0f, 0.0f, 0.0f), 1.44 * 40 * 52 / centres, 3e-5);
}

}  // namespace
