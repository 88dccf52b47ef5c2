#include "physics/mode_weight.h"

#include <cmath>

#include "numeric/float32.h"
#include "numeric/numeric_helpers.h"

float U_Mode_Weight(float E, float E_0, float T_y, float T) {
    // exp(-E_0/0.4) is common to all channels of one nucleus; it drops out of
    // the normalised yields but is part of the cut-off test.
    const float x = f32(widen(E) / T_y - widen(E_0) / 0.4);
    // Far below the barrier (x < -50), or for a NaN x, the weight is exactly 0.
    float w = 0.0f;
    if (x >= -50.0f) {
        // exp(-E_0/0.4) / (exp(-E/T) + exp(-E/T_y)): the constant-temperature
        // factor above the barrier, the steeper T_y fall-off below it.
        const wide num = std::exp(widen(E) / T - widen(E_0) / 0.4);
        const wide q = widen(T_y) * T / (widen(T) - T_y);
        const wide den = std::exp(-widen(E) / q) + 1.0;
        w = f32(num / den);
    }
    return U_Max(w, 0.0f);
}
