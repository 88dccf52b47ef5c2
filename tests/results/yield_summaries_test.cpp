#include "results/yield_summaries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fission {
namespace {

// A made-up compound nucleus Z = 10, A = 24 that splits three ways: the
// symmetric split (N 7, Z 5) through channel 0 and the pair (N 6, Z 4) +
// (N 8, Z 6) through channels 2 and 3; both fragments counted, sum 2.
Calculation_Result Three_Splits() {
    Calculation_Result r;
    r.compound = {10, 24};
    Clear_Nuclide_Tables(r, {2, 12, 2, 8});
    auto put = [&](int32_t N, int32_t Z, int k, float y, float excitation, float spin) {
        const std::size_t i = r.box.Index(N, Z);
        r.channel_yield[k][i] = y;
        r.excitation[k][i] = excitation;
        r.spin[k][i] = spin;
        r.yield[i] += y;
    };
    put(7, 5, 0, 1.0f, 3.0f, 1.0f);
    put(6, 4, 2, 0.125f, 10.0f, 2.0f);
    put(6, 4, 3, 0.375f, 2.0f, 4.0f);
    put(8, 6, 2, 0.5f, 5.0f, 3.0f);
    return r;
}

TEST(YieldSummaries, ProjectTheNuclideYieldsOntoMassChargeAndNeutronNumber) {
    const Calculation_Result r = Three_Splits();
    const std::vector<double> A = Mass_Yields(r), Z = Element_Yields(r), N = Neutron_Number_Yields(r);
    ASSERT_EQ(A.size(), 25u);
    ASSERT_EQ(Z.size(), 11u);
    ASSERT_EQ(N.size(), 15u);
    EXPECT_EQ(A[10], 0.5);
    EXPECT_EQ(A[12], 1.0);
    EXPECT_EQ(A[14], 0.5);
    EXPECT_EQ(Z[4], 0.5);
    EXPECT_EQ(Z[5], 1.0);
    EXPECT_EQ(N[8], 0.5);
    double total = 0;
    for (double y : A) total += y;
    EXPECT_EQ(total, 2.0);
}

TEST(YieldSummaries, PerChannelProjectionsAddUpToTheSum) {
    const Calculation_Result r = Three_Splits();
    EXPECT_EQ(Mass_Yields(r, 0)[12], 1.0);
    EXPECT_EQ(Mass_Yields(r, 2)[10], 0.125);
    EXPECT_EQ(Mass_Yields(r, 3)[10], 0.375);
    EXPECT_EQ(Element_Yields(r, 2)[6], 0.5);
    EXPECT_EQ(Element_Yields(r, 3)[6], 0.0);
    const std::vector<double> all = Mass_Yields(r);
    for (std::size_t a = 0; a < all.size(); ++a) {
        double sum = 0;
        for (int k = 0; k < Channels; ++k) sum += Mass_Yields(r, k)[a];
        EXPECT_EQ(sum, all[a]) << "A = " << a;
    }
}

TEST(YieldSummaries, TheSymmetricSplitCountsHalfToEachGroup) {
    const Group_Means m = Fragment_Group_Means(Three_Splits());
    EXPECT_DOUBLE_EQ(m.light_A, 11.0);  // (0.5 * 10 + 0.5 * 12) / 1
    EXPECT_DOUBLE_EQ(m.heavy_A, 13.0);
    EXPECT_DOUBLE_EQ(m.light_Z, 4.5);
    EXPECT_DOUBLE_EQ(m.heavy_Z, 5.5);
}

TEST(YieldSummaries, EvenOddEffectIsTheNormalisedDifference) {
    EXPECT_DOUBLE_EQ(Even_Odd_Effect({0.0, 3.0, 1.0}), -0.5);
    EXPECT_DOUBLE_EQ(Even_Odd_Effect({2.0, 0.0, 2.0, 0.0}), 1.0);
    EXPECT_EQ(Even_Odd_Effect({0.0, 0.0}), 0.0);
    EXPECT_EQ(Even_Odd_Effect({}), 0.0);
    EXPECT_EQ(Even_Odd_Effect(Element_Yields(Three_Splits())), 0.0);  // Z 4 + 6 against Z 5
}

TEST(YieldSummaries, FragmentPropertiesAreWeightedByTheChannelYields) {
    const Calculation_Result r = Three_Splits();
    const std::vector<float> excitation = Mean_Excitation(r), spin = Rms_Spin(r);
    const std::size_t split = r.box.Index(6, 4), none = r.box.Index(3, 3);
    EXPECT_FLOAT_EQ(excitation[split], 4.0f);                           // (0.125 * 10 + 0.375 * 2) / 0.5
    EXPECT_FLOAT_EQ(spin[split], static_cast<float>(std::sqrt(13.0)));  // (0.125 * 4 + 0.375 * 16) / 0.5
    EXPECT_EQ(excitation[none], 0.0f);
    EXPECT_EQ(spin[none], 0.0f);
}

TEST(FragmentSide, LightAndHeavyFragmentsReadTheirOwnSide) {
    struct Side_Case {
        int channel;
        int32_t A;
        Fragment_Side side;
    };
    const Side_Case cases[] = {
        {1, 100, Fragment_Side::one}, {1, 136, Fragment_Side::two},  {4, 100, Fragment_Side::two},
        {4, 136, Fragment_Side::one}, {0, 118, Fragment_Side::both}, {4, 118, Fragment_Side::both},
    };
    for (const Side_Case& c : cases)
        EXPECT_EQ(Side_Of(c.channel, c.A, 236), c.side) << "channel " << c.channel << ", A " << c.A;
}

}  // namespace
}  // namespace fission
