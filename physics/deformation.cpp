#include "physics/deformation.h"

#include <cmath>

#include "numeric/float32.h"
#include "physics/liquid_drop.h"

namespace {

// Pair energy from its parts: the two liquid-drop energies are summed first.
float Pair_Energy_Of(float coulomb, float drop_1, float drop_2) {
    const float drops = f32(widen(drop_1) + drop_2);
    return f32(widen(coulomb) + drops);
}

}  // namespace

float U_Pair_Energy(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d) {
    return Pair_Energy_Of(U_Coulomb_Frag(Z1, A1, beta1, Z2, A2, beta2, d), LYMASS(Z1, A1, beta1),
                          LYMASS(Z2, A2, beta2));
}

float U_Beta_Law1(int32_t Z, float Z0, float slope) {
    return f32((widen(Z) - Z0) * slope / 20);
}

// The same law, kept apart because it is used with its own parameter pair.
float U_Beta_Law2(int32_t Z, float Z0, float slope) {
    return U_Beta_Law1(Z, Z0, slope);
}

float U_Bump(float x, float lo, float hi) {
    // Zero within 0.001 of either bound; the comparisons are false for a
    // NaN x, which therefore gives 0 as well.  16 t^2 (1 - t)^2 peaks at 1.
    if (widen(x) - lo > 0.001 && widen(hi) - x > 0.001) {
        const float t = f32((widen(x) - lo) / (widen(hi) - lo));
        const wide rest = 1 - widen(t);
        return f32(rest * rest * t * t / 0.0625);
    }
    return 0.0f;
}

float U_Z_Pol(int32_t Z_CN, int32_t A1, int32_t A2, float beta1, float beta2, float d) {
    const float a1 = static_cast<float>(A1);
    const float a2 = static_cast<float>(A2);
    const float z = static_cast<float>(Z_CN);
    // Charge of fragment 1 at the charge density of the compound nucleus.
    const float z1 = f32(widen(a1) / (widen(a1) + a2) * z);
    const float z2 = f32(widen(z) - z1);
    float energy[3];
    for (int32_t k = -1; k <= 1; ++k)
        energy[k + 1] = U_Pair_Energy(f32(widen(z1) + k), a1, beta1,
                                      f32(widen(z2) - k), a2, beta2, d);
    // Parabola a x^2 + b x + E0 through the three charge divisions; its
    // minimum is the shift of the mean charge (kept within two units).
    const float a = f32((widen(energy[0]) - 2 * widen(energy[1]) + energy[2]) / 2);
    const float b = f32((widen(energy[2]) - energy[0]) / 2);
    float x0 = f32(-widen(b) / (2 * widen(a)));
    if (x0 > 2.0f || x0 < -2.0f || std::isnan(x0)) x0 = 0.0f;
    return f32(widen(z1) + x0);
}

void U_Beta_Opt(float A1, float A2, float Z1, float Z2, float d, float s1, float s2, float& o1, float& o2) {
    // Grid step of the deformations.
    const float h = 0.0005f;
    // The energy is a pure function of the deformations, so the liquid-drop
    // energy of a fragment is evaluated once per deformation it takes; only
    // the Coulomb term is evaluated per point.

    // Four descents along beta2, with beta1 one step to either side of the
    // start, choose the quadrant in which the walk below goes.
    const float e_start = U_Pair_Energy(Z1, A1, s1, Z2, A2, s2, d);
    float e_best = e_start;
    float g1 = 0.0f;
    float g2 = 0.0f;
    float e_line = 0.0f;
    const int32_t n_down = floor_int(widen(s2) / h);
    const int32_t n_up = floor_int((1 - widen(s2)) / h);
    // Per scan: step of beta1 away from the start, step of beta2 per point,
    // and the most points that keep beta2 within [0, 1].
    const float scan_db1[4] = {h, h, -h, -h};
    const float scan_db2[4] = {-h, h, -h, h};
    const int32_t scan_steps[4] = {n_down, n_up, n_down, n_up};
    for (int32_t scan = 0; scan < 4; ++scan) {
        const float b1 = f32(widen(s1) + scan_db1[scan]);
        const float drop_1 = LYMASS(Z1, A1, b1);
        float b2 = s2;
        float e_previous = 1.0e30f;
        for (int32_t i = 0; i < scan_steps[scan]; ++i) {
            b2 = f32(widen(b2) + scan_db2[scan]);
            const float e = Pair_Energy_Of(U_Coulomb_Frag(Z1, A1, b1, Z2, A2, b2, d), drop_1, LYMASS(Z2, A2, b2));
            if (e > e_previous) break;
            e_line = e;
            e_previous = e;
        }
        if (e_line < e_best) {
            e_best = e_line;
            g1 = scan_db1[scan];
            g2 = scan_db2[scan];
        }
    }

    // Walk outwards through the quadrant in shells of equal step sum m
    // (u >= 1 steps in beta1, m - u in beta2), until three shells in a row
    // bring no lower point.  Shell m adds one new beta1 (u = m) and one new
    // beta2 (m - u = m - 1) to those of the shells before.
    constexpr int32_t max_shell = 1000;
    float beta_1[max_shell + 1], drop_1[max_shell + 1];  // at u steps, u = 1 .. m
    float beta_2[max_shell], drop_2[max_shell];          // at v steps, v = 0 .. m - 1
    float e_lowest = e_start;
    int32_t m_lowest = 0;
    for (int32_t m = 1; m <= max_shell; ++m) {
        beta_1[m] = f32(widen(s1) + widen(g1) * m);
        drop_1[m] = LYMASS(Z1, A1, beta_1[m]);
        beta_2[m - 1] = f32(widen(s2) + widen(g2) * (m - 1));
        drop_2[m - 1] = LYMASS(Z2, A2, beta_2[m - 1]);
        for (int32_t u = 1; u <= m; ++u) {
            const int32_t v = m - u;
            const float e = Pair_Energy_Of(U_Coulomb_Frag(Z1, A1, beta_1[u], Z2, A2, beta_2[v], d),
                                           drop_1[u], drop_2[v]);
            if (e < e_lowest) {
                e_lowest = e;
                o1 = beta_1[u];
                o2 = beta_2[v];
                m_lowest = m;
            }
        }
        if (m - m_lowest > 2) break;
    }
}
