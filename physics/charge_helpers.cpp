#include "physics/charge_helpers.h"

#include <cmath>

#include "numeric/float32.h"

float U_Gauss_Norm(float x, float s) {
    // 1/12 is the variance of a uniform distribution over a bin of width 1.
    const float w = f32(std::sqrt(widen(s) * s + 0.08333333333333333));
    // The normalisation constant is the model's 2.5066272632396718, a little
    // below sqrt(2 pi).
    const wide f = 1 / (widen(w) * 2.5066272632396718);
    const wide q = -(widen(x) * x) / (widen(w) * w * 2.0);
    return f32(f * std::exp(q));
}

float U_Even_Odd(int32_t n, float d) {
    // n % 2 is 0 for every even n, negative ones included.
    if (n % 2 == 0) return f32(widen(d) + 1.0);
    return f32(-widen(d) + 1.0);
}
