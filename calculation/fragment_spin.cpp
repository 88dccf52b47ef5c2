// Root-mean-square angular momentum of every fragment nucleus at scission:
// a thermal part from the moment of inertia and the temperature, a term for
// an unpaired nucleon, and the fragment's share of the compound nucleus'
// own angular momentum.

#include <cmath>

#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "driver/parameters.h"
#include "numeric/float32.h"
#include "numeric/numeric_helpers.h"
#include "physics/level_density.h"

namespace {

// Fragment mass numbers from A_mid - 15 to A_mid + 15 around the unchanged
// charge density cover the charge distribution of each proton number.
constexpr float Mass_Half_Range = 15.0f;
// Mass numbers that would leave the fragment fewer neutrons are skipped.
constexpr int32_t Fewest_Fragment_Neutrons = 10;

// Root-mean-square angular momentum (hbar) of fragment j of channel c with
// Zf protons and Af nucleons; R is the rigid-sphere moment of inertia.
float Spin_Width(int32_t c, int32_t j, int32_t Zf, int32_t Af, float R, bool odd_nucleon) {
    const float b = f32(widen(Beta_Frag(c, j, Zf)) / 1.5853302793823634);
    // Rigid moment of inertia of the spheroid of deformation b.
    const float S = f32(widen(R) * (1 + 0.5 * widen(b) +
                                                1.2857142857142858 * widen(b) * b));
    float E = E_Frag(c, j, Af);
    if (E < 0) E = 0.0f;
    float T = U_Temp(static_cast<float>(Zf), static_cast<float>(Af), E, 1, 1, P_T_Const_Factor, P_T_E_Shift);
    if (P_T_Zero_J > 0.1) {
        const float x = f32(widen(P_T_Zero_J) / T);
        T = f32(widen(P_T_Zero_J) / U_Tanh(x));
    }
    // Pairing reduces the moment of inertia by 80 % in the cold nucleus; it
    // approaches the rigid value with a half-value energy of about 5 MeV.
    const float Q = f32(S * (1 - 0.8 * std::exp(-0.693 * widen(E) / 5.0)));
    float W = f32(std::sqrt(2.0 * widen(Q) * T));
    W = f32(widen(J_Scale) * W);
    if (odd_nucleon) {
        const double mass_scaling = std::pow(f64(widen(Af) / 140.0), 0.66667);
        W = f32(W + P_J_Odd * widen(mass_scaling));
    }
    // The fragment's share of the compound nucleus' angular momentum.
    const wide J_share = widen(Af) / A_CN * J_CN;
    return f32(std::sqrt(widen(W) * W + J_share * J_share));
}

}  // namespace

void Fragment_Spin(float X) {
    J_CN = X;
    for (int32_t Zf = Fewest_Nucleons; Zf <= Z_CN - Fewest_Nucleons; ++Zf) {
        const int32_t A_mid = floor_int(widen(Zf) * A_CN / Z_CN);
        const int32_t A_low = rne(widen(A_mid) - Mass_Half_Range);
        const int32_t A_high = rne(widen(A_mid) + Mass_Half_Range);
        for (int32_t Af = A_low; Af <= A_high; ++Af) {
            const int32_t Nf = Af - Zf;
            if (Nf < Fewest_Fragment_Neutrons) continue;
            // Rigid-sphere moment of inertia in hbar^2/MeV, radius 1.16 A^(1/3) fm.
            const float R = f32(widen(std::pow(static_cast<double>(Af), 1.6667)) * 1.3456 / 103.8415);
            const bool odd_nucleon = Zf % 2 != 0 || Nf % 2 != 0;
            for (int32_t c = 0; c <= 6; ++c)
                for (int32_t j = 1; j <= 2; ++j) J_Frag(c, j, Nf, Zf) = Spin_Width(c, j, Zf, Af, R, odd_nucleon);
        }
    }
}
