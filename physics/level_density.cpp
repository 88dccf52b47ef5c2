#include "physics/level_density.h"

#include <cmath>

#include "driver/parameters.h"
#include "numeric/float32.h"
#include "numeric/numeric_helpers.h"
#include "physics/ground_state.h"

namespace {

// Effective excitation energy of the level density: E shifted by d and by
// the pairing term, with the shell correction fading in as 1 - exp(-k E).
float Effective_Energy(float E, float d, float P, float S) {
    const wide damping = 1 - std::exp(-widen(Shell_Damping) * E);
    return f32(widen(E) - d + P + S * damping);
}

// Fermi-gas level density exp(2 sqrt(a U)) / U^1.25.
float Level_Density(float a, float U) {
    const wide u = U;
    return f32(std::exp(2 * std::sqrt(widen(a) * u)) / std::pow(u, widen(1.25)));
}

}  // namespace

float U_Level_Param(float A) {
    const wide a = A;
    return f32(0.078 * a + 0.115 * std::pow(a, widen(0.6666667)));
}

float U_Temp_Const(float A, float S, float y) {
    // A negative shell correction lowers s and so raises the temperature.
    const double s = f64(0.057 + 0.00193 * widen(S));
    const float T = f32(1 / (std::pow(widen(A), widen(0.6666667)) * s));
    return f32(widen(y) * T);
}

float U_Temp_FG(float E, float A) {
    return f32(std::sqrt(widen(E) / (0.094 * widen(A))));
}

float U_Temp(float Z, float A, float E, int32_t use_shell, int32_t use_pairing, float y, float d) {
    const float a = f32(0.95 * widen(U_Level_Param(A)));
    const int32_t Zi = rne(Z);
    const int32_t Ai = rne(A);
    const float S = (use_shell == 1) ? U_Shell(Zi, Ai) : 0.0f;
    const float T_min = U_Temp_Const(A, S, y);
    const float P = (use_pairing == 1) ? U_Pairing(Zi, Ai) : 0.0f;
    const float U1 = Effective_Energy(E, d, P, S);
    float T = 0.0f;
    if (U1 > 0.5f) {
        // Inverse logarithmic derivative of the level density over 0.1 MeV.
        const float E2 = f32(widen(E) + 0.1);
        const float U2 = Effective_Energy(E2, d, P, S);
        const float rho1 = Level_Density(a, U1);
        const float rho2 = Level_Density(a, U2);
        T = f32(0.1 / (std::log(widen(rho2)) - std::log(widen(rho1))));
    }
    return U_Max(T, T_min);
}

float U_E_Descent(float Z, float A, float c) {
    const wide z = Z;
    // The exponent 0.333333 is the fit's own, not exactly 1/3.
    const float t = f32(z * z / std::pow(widen(A), widen(0.333333)));
    const float u = f32(0.08 * (widen(t) + c) - 93);
    return U_Max(u, 0.0f);
}
