#include "physics/charge_helpers.h"

#include <cmath>
#include <limits>

#include "numeric/certain_float.h"

namespace {

// Exponent of the Gaussian below which the share rounds to +0: every
// positive number below 2^-150 (about 7.0e-46, half the smallest float)
// rounds to +0, and f exp(q) < 1.3821 * 2.6e-46 = 3.6e-46 for q < -105 (the
// wide q within a relative 2^-50 of the double one); f is at most 1.3820,
// as w is at least sqrt(1/12).
constexpr double Exponent_Of_Zero_Share = -105.0;

}  // namespace

Gauss_Norm_Width U_Gauss_Norm_Width(float s) {
    // 1/12 is the variance of a uniform distribution over a bin of width 1.
    // The normalisation constant is the model's 2.5066272632396718, a little
    // below sqrt(2 pi).
    Gauss_Norm_Width g;
    g.w = f32(std::sqrt(widen(s) * s + 0.08333333333333333));
    g.f = 1 / (widen(g.w) * 2.5066272632396718);
    g.two_w_sq = widen(g.w) * g.w * 2.0;
    g.f_double = 1 / (static_cast<double>(g.w) * 2.5066272632396718);
    g.inverse_two_w_sq_double = 1 / (static_cast<double>(g.w) * g.w * 2.0);
    return g;
}

float U_Gauss_Norm_Wide(const Gauss_Norm_Width& width, float x) {
    const wide q = -(widen(x) * x) / width.two_w_sq;
    return f32(width.f * std::exp(q));
}

bool U_Gauss_Norm_In_Double(const Gauss_Norm_Width& width, float x, float& share) {
    if (Wide_Formulas_Only) return false;
    // x^2 is exact in both types, 2 w^2 too; its inverse and the product
    // round once each in double (the wide quotient once), which the
    // exponential turns into |q| times that; then the exponential, and
    // three roundings in f and the product.
    const double q = -(static_cast<double>(x) * x) * width.inverse_two_w_sq_double;
    if (q < Exponent_Of_Zero_Share) {
        share = 0.0f;
        return true;
    }
    const double r = -q * (2 * Double_Rounding + Wide_Rounding) + Double_Function_Error + Wide_Function_Error +
                     3 * (Double_Rounding + Wide_Rounding);
    return Certain_Float(width.f_double * std::exp(q), 2 * r, share);
}

float U_Gauss_Norm_Of(const Gauss_Norm_Width& width, float x) {
    float share;
    if (U_Gauss_Norm_In_Double(width, x, share)) return share;
    return U_Gauss_Norm_Wide(width, x);
}

void U_Gauss_Norm_Row(const Gauss_Norm_Width& width, const float* x, int32_t n, float* share) {
    for (int32_t i = 0; i < n; ++i)
        if (!U_Gauss_Norm_In_Double(width, x[i], share[i])) share[i] = U_Gauss_Norm_Wide(width, x[i]);
}

double U_Gauss_Norm_Reach(const Gauss_Norm_Width& width) {
    // Beyond it x^2 exceeds 105 (2 w^2) by more than the two roundings of
    // q, so q < -105 and the share is +0 without an exponential.
    const double reach = std::sqrt(-Exponent_Of_Zero_Share / width.inverse_two_w_sq_double) * (1 + 0x1p-40);
    if (Wide_Formulas_Only || !std::isfinite(reach)) return std::numeric_limits<double>::infinity();
    return reach;
}

float U_Gauss_Norm(float x, float s) { return U_Gauss_Norm_Of(U_Gauss_Norm_Width(s), x); }

float U_Even_Odd(int32_t n, float d) {
    // n % 2 is 0 for every even n, negative ones included.
    if (n % 2 == 0) return f32(widen(d) + 1.0);
    return f32(-widen(d) + 1.0);
}
