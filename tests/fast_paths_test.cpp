// The evaluations in double and the per-calculation terms against the wide
// formulas: every one gives the float the wide formula gives, over random
// inputs, over the inputs where the evaluation in double must decline, and
// over whole calculations for light, heavy, cold, hot and spinning nuclei.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "numeric/certain_float.h"
#include "numeric/float32.h"
#include "physics/charge_helpers.h"
#include "physics/level_density.h"
#include "physics/liquid_drop.h"
#include "tests/test_support.h"

namespace {

// Sets Wide_Formulas_Only for the life of the guard.
struct Wide_Formulas_Scope {
    Wide_Formulas_Scope() { Wide_Formulas_Only = true; }
    ~Wide_Formulas_Scope() { Wide_Formulas_Only = false; }
};

TEST(CertainFloat, DecidesOnlyWhereTheIntervalHoldsNoRoundingBoundary) {
    float f = 0.0f;
    EXPECT_TRUE(Certain_Float(1.0, 1e-15, f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(Certain_Float(0.1, 1e-15, f));
    EXPECT_EQ(f, 0.1f);

    // The midpoint between 1 and the next float, and numbers just beside it.
    const double midpoint = 1.0 + std::ldexp(1.0, -24);
    EXPECT_FALSE(Certain_Float(midpoint, 1e-15, f));
    EXPECT_FALSE(Certain_Float(midpoint * (1 + 1e-15), 1e-15, f));
    EXPECT_TRUE(Certain_Float(midpoint * (1 + 1e-12), 1e-15, f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    EXPECT_TRUE(Certain_Float(midpoint * (1 - 1e-12), 1e-15, f));
    EXPECT_EQ(f, 1.0f);

    // Beyond the largest float both ends give infinity; below the smallest
    // subnormal, both give +0 for a positive number.
    EXPECT_TRUE(Certain_Float(1e300, 1e-15, f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Certain_Float(1e-60, 1e-15, f));
    EXPECT_EQ(float_bits(f), float_bits(0.0f));

    // No decision for what is no finite number of normal size, nor for a bound too wide.
    for (const double v : {0.0, -0.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-310})
        EXPECT_FALSE(Certain_Float(v, 1e-15, f)) << v;
    EXPECT_FALSE(Certain_Float(1.5, 1e-3, f));
}

// Whether the public function, with its evaluation in double, gives the
// bits of the wide formula; counts the inputs where the double declined.
struct Comparison {
    long inputs = 0;
    long declined = 0;
    long differing = 0;
};

Comparison Compare_Level_Density(float a, float U, Comparison c) {
    float fast;
    ++c.inputs;
    if (!U_Level_Density_In_Double(a, U, fast)) ++c.declined;
    if (float_bits(U_Level_Density(a, U)) != float_bits(U_Level_Density_Wide(a, U))) ++c.differing;
    return c;
}

Comparison Compare_Log_Slope(float rho1, float rho2, Comparison c) {
    float fast;
    ++c.inputs;
    if (!U_Log_Slope_Temp_In_Double(rho1, rho2, fast)) ++c.declined;
    if (float_bits(U_Log_Slope_Temp(rho1, rho2)) != float_bits(U_Log_Slope_Temp_Wide(rho1, rho2))) ++c.differing;
    return c;
}

Comparison Compare_Gauss_Norm(float x, float s, Comparison c) {
    const Gauss_Norm_Width width = U_Gauss_Norm_Width(s);
    float fast;
    ++c.inputs;
    if (!U_Gauss_Norm_In_Double(width, x, fast)) ++c.declined;
    if (float_bits(U_Gauss_Norm_Of(width, x)) != float_bits(U_Gauss_Norm_Wide(width, x))) ++c.differing;
    if (float_bits(U_Gauss_Norm(x, s)) != float_bits(U_Gauss_Norm_Wide(width, x))) ++c.differing;
    return c;
}

constexpr int Random_Inputs = 400000;

TEST(FastPaths, LevelDensityEqualsTheWideFormula) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<float> a(0.5f, 40.0f), U(0.5f, 300.0f);
    Comparison c;
    for (int i = 0; i < Random_Inputs; ++i) c = Compare_Level_Density(a(random), U(random), c);
    EXPECT_EQ(c.differing, 0);
    EXPECT_LT(c.declined, 10) << "the bound is far wider than it should be";
}

TEST(FastPaths, LevelDensityDeclinesWhereDoubleCannotDecide) {
    // A negative or zero energy (no number, or infinite), an exponent beyond
    // the range of double, a level density beyond the largest float, a
    // negative parameter.
    const float inputs[][2] = {{20.0f, -1.0f}, {20.0f, 0.0f}, {20.0f, -0.0f}, {1e5f, 2e3f}, {20.0f, 1e4f},
                               {-20.0f, -1.0f}, {20.0f, std::nanf("")}};
    Comparison c;
    for (const auto& in : inputs) c = Compare_Level_Density(in[0], in[1], c);
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.declined, 7);
}

TEST(FastPaths, LogSlopeTemperatureEqualsTheWideFormula) {
    // Pairs of level densities 0.1 MeV apart, as the temperature takes
    // them, within the range of float (a U below 1900).
    std::mt19937_64 random(2);
    std::uniform_real_distribution<float> a(0.5f, 40.0f), unit(0.0f, 1.0f);
    Comparison c;
    for (int i = 0; i < Random_Inputs; ++i) {
        const float ai = a(random);
        const float Ui = 0.5f + unit(random) * (1900.0f / ai - 0.6f);
        c = Compare_Log_Slope(U_Level_Density_Wide(ai, Ui), U_Level_Density_Wide(ai, Ui + 0.1f), c);
    }
    EXPECT_EQ(c.differing, 0);
    EXPECT_LT(c.declined, 10);
}

TEST(FastPaths, LogSlopeTemperatureDeclinesWhereDoubleCannotDecide) {
    // Equal densities (an infinite temperature), infinite, zero or negative
    // densities, and two negative ones (whose quotient alone would look fine).
    const float inf = std::numeric_limits<float>::infinity();
    const float inputs[][2] = {{5.0f, 5.0f}, {5.0f, inf}, {inf, inf}, {0.0f, 5.0f}, {-5.0f, 6.0f}, {-5.0f, -6.0f}};
    Comparison c;
    for (const auto& in : inputs) c = Compare_Log_Slope(in[0], in[1], c);
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.declined, 6);
}

TEST(FastPaths, GaussNormEqualsTheWideFormula) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<float> x(-40.0f, 40.0f), s(0.0f, 6.0f);
    Comparison c;
    for (int i = 0; i < Random_Inputs; ++i) c = Compare_Gauss_Norm(x(random), s(random), c);
    EXPECT_EQ(c.differing, 0);
    EXPECT_LT(c.declined, 10);
}

TEST(FastPaths, GaussNormAtTheEdgeOfItsReach) {
    // Across the distance where the share falls below half the smallest
    // float, where the far-tail rule takes over, and the reach beyond it.
    for (const float s : {0.0f, 0.3f, 0.5f, 1.0f, 2.7f}) {
        const Gauss_Norm_Width width = U_Gauss_Norm_Width(s);
        const double reach = U_Gauss_Norm_Reach(width);
        for (double x = 0.8 * reach; x < reach + 2; x += reach * 1e-4) {
            const float xf = static_cast<float>(x);
            EXPECT_EQ(float_bits(U_Gauss_Norm_Of(width, xf)), float_bits(U_Gauss_Norm_Wide(width, xf)))
                << s << " " << x;
            if (x > reach) {
                EXPECT_EQ(float_bits(U_Gauss_Norm_Wide(width, xf)), float_bits(0.0f)) << s << " " << x;
            }
        }
    }
}

TEST(FastPaths, GaussNormDeclinesWhereDoubleCannotDecide) {
    // No width or an infinite one, no distance; and the far tail, where the
    // share is +0 without an exponential.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    const float inputs[][2] = {{1.0f, nan}, {nan, 1.0f}, {1.0f, inf}, {inf, inf}, {0.0f, inf}};
    Comparison c;
    for (const auto& in : inputs) c = Compare_Gauss_Norm(in[0], in[1], c);
    EXPECT_EQ(c.differing, 0);
    EXPECT_EQ(c.declined, 5);
    float share = 1.0f;
    EXPECT_TRUE(U_Gauss_Norm_In_Double(U_Gauss_Norm_Width(0.5f), 30.0f, share));
    EXPECT_EQ(float_bits(share), float_bits(0.0f));
    EXPECT_TRUE(U_Gauss_Norm_In_Double(U_Gauss_Norm_Width(0.5f), -inf, share));
    EXPECT_EQ(float_bits(share), float_bits(U_Gauss_Norm_Wide(U_Gauss_Norm_Width(0.5f), -inf)));
}

TEST(FastPaths, LevelParameterAndConstantTemperatureEqualTheWideFormulas) {
    // Integer and fractional mass numbers, shell corrections of both signs.
    std::mt19937_64 random(4);
    std::uniform_real_distribution<float> A(1.0f, 400.0f), S(-12.0f, 6.0f);
    long differing = 0, declined = 0;
    for (int i = 0; i < Random_Inputs; ++i) {
        const float Ai = i % 2 == 0 ? std::round(A(random)) : A(random);
        const float Si = S(random);
        const Mass_Power power = U_Mass_Power(Ai);
        float fast;
        declined += !U_Level_Param_In_Double(power, fast);
        differing += float_bits(U_Level_Param_Of(power)) != float_bits(U_Level_Param_Wide(Ai));
        const double s = static_cast<double>(0.057 + 0.00193 * static_cast<long double>(Si));
        declined += !U_Const_Temperature_In_Double(power, s, fast);
        float T;
        if (!U_Const_Temperature_In_Double(power, s, T)) T = U_Const_Temperature_Wide(Ai, s);
        differing += float_bits(T) != float_bits(U_Const_Temperature_Wide(Ai, s));
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(declined, 10);
    // No mass, a negative one, none at all: the wide formulas decide.
    for (const float Ai : {0.0f, -5.0f, std::nanf("")}) {
        float fast;
        EXPECT_FALSE(U_Level_Param_In_Double(U_Mass_Power(Ai), fast)) << Ai;
        EXPECT_EQ(float_bits(U_Level_Param(Ai)), float_bits(U_Level_Param_Wide(Ai))) << Ai;
    }
}

TEST(FastPaths, CoulombInDoubleEqualsTheWideFormula) {
    // Charges, masses, deformations and tip distances of the deformation search.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<float> Z(5.0f, 80.0f), ratio(2.0f, 3.0f), beta(-0.7f, 1.5f), d(0.0f, 3.0f);
    long differing = 0, declined = 0;
    for (int i = 0; i < Random_Inputs; ++i) {
        const float Z1 = Z(random), Z2 = Z(random);
        const Drop_Mass_Terms m1 = U_Drop_Mass_Terms(Z1 * ratio(random)), m2 = U_Drop_Mass_Terms(Z2 * ratio(random));
        const float b1 = beta(random), b2 = beta(random), di = d(random);
        float fast;
        if (!U_Coulomb_In_Double(U_Coulomb_Charge_Double(Z1, Z2), U_Half_Length_Double(m1, b1),
                                 U_Half_Length_Double(m2, b2), di, fast))
            ++declined;
        else
            differing += float_bits(fast) != float_bits(U_Coulomb_Of(U_Coulomb_Charge(Z1, Z2), U_Half_Length(m1, b1),
                                                         U_Half_Length(m2, b2), di));
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(declined, 10);
}

TEST(FastPaths, CoulombInDoubleDeclinesOutsideItsBound) {
    // A deformation below -0.75 (the half-length's bound no longer holds),
    // none at all, a negative tip distance, a zero charge.
    const Drop_Mass_Terms m = U_Drop_Mass_Terms(100.0f);
    const double charge = U_Coulomb_Charge_Double(40.0f, 52.0f);
    const double half = U_Half_Length_Double(m, 0.3f);
    float fast;
    EXPECT_FALSE(U_Coulomb_In_Double(charge, U_Half_Length_Double(m, -0.8f), half, 1.0f, fast));
    EXPECT_FALSE(U_Coulomb_In_Double(charge, U_Half_Length_Double(m, std::nanf("")), half, 1.0f, fast));
    EXPECT_FALSE(U_Coulomb_In_Double(charge, half, half, -1.0f, fast));
    EXPECT_FALSE(U_Coulomb_In_Double(0.0, half, half, 1.0f, fast));
    EXPECT_TRUE(U_Coulomb_In_Double(charge, half, half, 1.0f, fast));
    EXPECT_EQ(float_bits(fast), float_bits(U_Coulomb_Frag(40.0f, 100.0f, 0.3f, 52.0f, 100.0f, 0.3f, 1.0f)));
}

TEST(FastPaths, TemperatureInPartsEqualsTheTemperature) {
    Prepare_Fresh_Model();
    // Cold and hot, below and above the level-density range, light and heavy.
    for (const float A : {24.0f, 100.0f, 236.0f, 300.0f})
        for (const float E : {0.0f, 0.3f, 2.5f, 6.0f, 30.0f, 60.0f}) {
            const float Z = std::round(A * 0.4f);
            const float whole = U_Temp(Z, A, E, 1, 1, 1.0f, 0.5f);
            const Temp_Nucleus nucleus = U_Temp_Nucleus(Z, U_Mass_Power(A), 1, 1, 1.0f);
            EXPECT_EQ(float_bits(U_Temp_Of(nucleus, U_Temp_Energy(E), 0.5f)), float_bits(whole)) << A << " " << E;
            const Wide_Formulas_Scope wide;
            EXPECT_EQ(float_bits(U_Temp(Z, A, E, 1, 1, 1.0f, 0.5f)), float_bits(whole)) << A << " " << E;
        }
}

struct Case {
    int32_t Z, A;
    float E, J;
};

class WholeCalculation : public testing::TestWithParam<Case> {};

// Every element of the state equals that of the same calculation with the
// wide formulas alone, each of which is what the double evaluation falls
// back to.
TEST_P(WholeCalculation, EqualsTheCalculationWithTheWideFormulasOnly) {
    const Case c = GetParam();
    const std::string fast = Fresh_Calculation(c.Z, c.A, c.E, c.J);
    std::string wide;
    {
        const Wide_Formulas_Scope scope;
        wide = Fresh_Calculation(c.Z, c.A, c.E, c.J);
    }
    EXPECT_TRUE(fast == wide) << c.Z << "/" << c.A << " at " << c.E << " MeV, J = " << c.J;
}

// Light and heavy, cold (below the barrier too) and hot, without and with spin.
INSTANTIATE_TEST_SUITE_P(LightHeavyColdHot, WholeCalculation,
                         testing::Values(Case{62, 152, 6.0f, 0.0f}, Case{72, 176, 40.0f, 10.0f},
                                         Case{80, 200, 0.0f, 0.0f}, Case{92, 236, 6.0f, 0.0f},
                                         Case{92, 236, 30.0f, 15.0f}, Case{94, 240, 60.0f, 30.0f},
                                         Case{98, 252, -3.0f, 0.0f}, Case{100, 258, 6.0f, 0.0f},
                                         Case{110, 280, 20.0f, 5.0f}, Case{120, 300, 0.0f, 0.0f},
                                         Case{126, 316, 60.0f, 30.0f}));

}  // namespace
