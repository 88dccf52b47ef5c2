#include "numeric/numeric_helpers.h"

#include <cmath>

#include "numeric/float32.h"

float U_Min(float a, float b) {
    // Written as "b unless a is smaller" so that a NaN on either side keeps a.
    return (b <= a) ? b : a;
}

float U_Max(float a, float b) {
    return (a > b) ? a : b;
}

float U_Erfc(float x) {
    // Chebyshev fit of erfc (erfcc of Numerical Recipes); the fit works on
    // |x| and the reflection erfc(-x) = 2 - erfc(x) gives the negative side.
    const double z = f64(std::fabs(widen(x)));
    const double t = f64(1.0 / (1.0 + 0.5 * widen(z)));
    const wide tw = t;
    const wide p =
        tw * (1.00002368 +
        tw * (0.37409196 +
        tw * (0.09678418 +
        tw * (-0.18628806 +
        tw * (0.27886807 +
        tw * (-1.13520398 +
        tw * (1.48851587 +
        tw * (-0.82215223 +
        tw * 0.17087277))))))));
    const wide zw = z;
    const double ans = f64(tw * std::exp((-zw * zw + p) - 1.26551223));
    if (x >= 0.0f) return f32(ans);
    return f32(2.0 - widen(ans));
}

float U_Erf(float x) {
    return f32(1.0 - widen(U_Erfc(x)));
}

float U_Tanh(float x) {
    // Each branch takes the exponential of a non-positive argument, so no x
    // can overflow it; -0.0 compares equal to 0 and takes the first branch.
    if (x >= 0.0f) {
        const wide e = std::exp(widen(-2.0f) * x);
        return f32((widen(1.0f) - e) / (widen(1.0f) + e));
    }
    const wide e = std::exp(widen(2.0f) * x);
    return f32((e - widen(1.0f)) / (e + widen(1.0f)));
}

float U_Gauss_Step(float x, float s) {
    const float q = f32(widen(x) / s);
    return f32(0.5 * widen(U_Erf(q)) + 0.5);
}

float U_Gauss_Bin2(float x, float s_lo, float s_hi, float w) {
    const float hi = f32(widen(x) + 0.5 * widen(w));
    const float lo = f32(widen(x) - 0.5 * widen(w));
    const float d = f32(widen(U_Gauss_Step(hi, s_hi)) - U_Gauss_Step(lo, s_lo));
    return f32(widen(d) / w);
}

float U_Gauss_Bin(float x, float s, float w) {
    return U_Gauss_Bin2(x, s, s, w);
}
