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

// Pair energy of two fragments given by their deformation-independent terms.
float Pair_Energy_Of_Terms(const Drop_Terms& f1, float beta1, const Drop_Terms& f2, float beta2, float d) {
    const wide charge = U_Coulomb_Charge(static_cast<float>(f1.z), static_cast<float>(f2.z));
    const float coulomb = U_Coulomb_Of(charge, U_Half_Length(f1.mass, beta1), U_Half_Length(f2.mass, beta2), d);
    return Pair_Energy_Of(coulomb, LYMASS_Of(f1, beta1), LYMASS_Of(f2, beta2));
}

// A fragment of the deformation search at one deformation: its liquid-drop
// energy and its half-length in the wide type and in double.
struct Deformed_Fragment {
    float beta;
    float drop;
    wide half;
    double half_double;
};

Deformed_Fragment Deform(const Drop_Terms& fragment, float beta) {
    return {beta, LYMASS_Of(fragment, beta), U_Half_Length(fragment.mass, beta),
            U_Half_Length_Double(fragment.mass, beta)};
}

// The Coulomb charge factor of the two fragments of a search, in both types.
struct Pair_Charge {
    wide wide_value;
    double double_value;
};

// Pair energy of two deformed fragments; the Coulomb term is evaluated in
// double where that is sure to give the wide formula's float.
float Pair_Energy_At(const Pair_Charge& charge, const Deformed_Fragment& f1, const Deformed_Fragment& f2, float d) {
    float coulomb;
    if (!U_Coulomb_In_Double(charge.double_value, f1.half_double, f2.half_double, d, coulomb))
        coulomb = U_Coulomb_Of(charge.wide_value, f1.half, f2.half, d);
    return Pair_Energy_Of(coulomb, f1.drop, f2.drop);
}

}  // namespace

float U_Pair_Energy(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d) {
    return Pair_Energy_Of_Terms(U_Drop_Terms(Z1, A1), beta1, U_Drop_Terms(Z2, A2), beta2, d);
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

Z_Pol_Split U_Z_Pol_Split(int32_t Z_CN, int32_t A1, int32_t A2) {
    const float a1 = static_cast<float>(A1);
    const float a2 = static_cast<float>(A2);
    const float z = static_cast<float>(Z_CN);
    Z_Pol_Split split;
    // Charge of fragment 1 at the charge density of the compound nucleus.
    split.z1 = f32(widen(a1) / (widen(a1) + a2) * z);
    const float z2 = f32(widen(z) - split.z1);
    // The masses stay; only the charges move between the three divisions.
    const Drop_Mass_Terms mass_1 = U_Drop_Mass_Terms(a1);
    const Drop_Mass_Terms mass_2 = U_Drop_Mass_Terms(a2);
    for (int32_t k = -1; k <= 1; ++k) {
        split.fragment_1[k + 1] = U_Drop_Terms(f32(widen(split.z1) + k), mass_1);
        split.fragment_2[k + 1] = U_Drop_Terms(f32(widen(z2) - k), mass_2);
    }
    return split;
}

float U_Z_Pol_Of(const Z_Pol_Split& split, float beta1, float beta2, float d) {
    float energy[3];
    for (int32_t k = 0; k < 3; ++k)
        energy[k] = Pair_Energy_Of_Terms(split.fragment_1[k], beta1, split.fragment_2[k], beta2, d);
    // Parabola a x^2 + b x + E0 through the three charge divisions; its
    // minimum is the shift of the mean charge (kept within two units).
    const float a = f32((widen(energy[0]) - 2 * widen(energy[1]) + energy[2]) / 2);
    const float b = f32((widen(energy[2]) - energy[0]) / 2);
    float x0 = f32(-widen(b) / (2 * widen(a)));
    if (x0 > 2.0f || x0 < -2.0f || std::isnan(x0)) x0 = 0.0f;
    return f32(widen(split.z1) + x0);
}

float U_Z_Pol(int32_t Z_CN, int32_t A1, int32_t A2, float beta1, float beta2, float d) {
    return U_Z_Pol_Of(U_Z_Pol_Split(Z_CN, A1, A2), beta1, beta2, d);
}

void U_Beta_Opt(float A1, float A2, float Z1, float Z2, float d, float s1, float s2, float& o1, float& o2) {
    // Grid step of the deformations.
    const float h = 0.0005f;
    // The energy is a pure function of the deformations: what does not
    // depend on them is formed once per search, the liquid-drop energy and
    // the half-length of a fragment once per deformation it takes, and only
    // the Coulomb term of the two half-lengths per point.
    const Drop_Terms fragment_1 = U_Drop_Terms(Z1, A1);
    const Drop_Terms fragment_2 = U_Drop_Terms(Z2, A2);
    const Pair_Charge charge = {U_Coulomb_Charge(Z1, Z2), U_Coulomb_Charge_Double(Z1, Z2)};

    // Four descents along beta2, with beta1 one step to either side of the
    // start, choose the quadrant in which the walk below goes.
    const float e_start = Pair_Energy_At(charge, Deform(fragment_1, s1), Deform(fragment_2, s2), d);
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
        const Deformed_Fragment f1 = Deform(fragment_1, f32(widen(s1) + scan_db1[scan]));
        float b2 = s2;
        float e_previous = 1.0e30f;
        for (int32_t i = 0; i < scan_steps[scan]; ++i) {
            b2 = f32(widen(b2) + scan_db2[scan]);
            const float e = Pair_Energy_At(charge, f1, Deform(fragment_2, b2), d);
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
    Deformed_Fragment at_1[max_shell + 1];  // fragment 1 at u steps, u = 1 .. m
    Deformed_Fragment at_2[max_shell];      // fragment 2 at v steps, v = 0 .. m - 1
    // The half-lengths in double, fragment 1 by u and fragment 2 by
    // max_shell - 1 - v, so that the points u = 1 .. m of shell m lie in
    // ascending order in both; and the Coulomb terms of one shell.
    double half_1[max_shell + 1], half_2_reversed[max_shell];
    float coulomb[max_shell];
    bool certain[max_shell];
    float e_lowest = e_start;
    int32_t m_lowest = 0;
    for (int32_t m = 1; m <= max_shell; ++m) {
        at_1[m] = Deform(fragment_1, f32(widen(s1) + widen(g1) * m));
        at_2[m - 1] = Deform(fragment_2, f32(widen(s2) + widen(g2) * (m - 1)));
        half_1[m] = at_1[m].half_double;
        half_2_reversed[max_shell - m] = at_2[m - 1].half_double;
        U_Coulomb_Row_In_Double(charge.double_value, &half_1[1], &half_2_reversed[max_shell - m], m, d, coulomb,
                                certain);
        for (int32_t u = 1; u <= m; ++u) {
            const int32_t v = m - u;
            const float c = certain[u - 1] ? coulomb[u - 1]
                                           : U_Coulomb_Of(charge.wide_value, at_1[u].half, at_2[v].half, d);
            const float e = Pair_Energy_Of(c, at_1[u].drop, at_2[v].drop);
            if (e < e_lowest) {
                e_lowest = e;
                o1 = at_1[u].beta;
                o2 = at_2[v].beta;
                m_lowest = m;
            }
        }
        if (m - m_lowest > 2) break;
    }
}
