#include "physics/liquid_drop.h"

#include <cmath>

#include "numeric/certain_float.h"

namespace {

// Power function in double precision, as the model's energies are defined.
wide Pow_Double(wide x, double y) {
    return std::pow(static_cast<double>(x), y);
}

// The centre distance: two positive half-lengths of three half-ulps of
// error each, their sum, the product with r0 and the sum with d >= 0 round
// once each, in double as in the wide type.  The quotient: two roundings
// in the charge factor, one in the quotient.  Twice each bound is used, as
// Certain_Float does.
constexpr double Centre_Spread = 2 * 2 * 6 * (Double_Rounding + Wide_Rounding);
constexpr double Quotient_Spread = 2 * 2 * 3 * (Double_Rounding + Wide_Rounding);

// The float every number within the relative spread of the positive (or
// not a number) v rounds to; false where the interval holds a rounding
// boundary or v is no number.  A leaner Certain_Float for the values here,
// which are never negative, zero or outside the range of float.
bool Certain_Positive(double v, double spread, float& result) {
    const float lo = static_cast<float>(v - v * spread);
    const float hi = static_cast<float>(v + v * spread);
    result = lo;
    return lo == hi;
}

}  // namespace

Drop_Mass_Terms U_Drop_Mass_Terms(float A) {
    // Lysekil parameters: surface 17.9439 MeV, Coulomb diffuseness
    // correction 1.1529 MeV.  The half-length exponent is the decimal the
    // model uses (0.3333333), not the exact third of the Coulomb radius.
    const wide a = A;
    const double half_length = std::pow(static_cast<double>(A), 0.3333333);
    return {a, 17.9439 * Pow_Double(a, 2.0 / 3.0), Pow_Double(a, 1.0 / 3.0), 1.1529 / a, half_length, half_length};
}

Drop_Terms U_Drop_Terms(float Z, const Drop_Mass_Terms& mass) {
    // Isospin coefficient 1.7826 of the volume and surface terms; I is no
    // float, so its square needs the double-precision power.
    const wide z = Z;
    const wide isospin = (mass.a - 2 * z) / mass.a;
    const float k = f32(1.0 - 1.7826 * Pow_Double(isospin, 2.0));
    return {mass, z, z * z, k};
}

Drop_Terms U_Drop_Terms(float Z, float A) { return U_Drop_Terms(Z, U_Drop_Mass_Terms(A)); }

float LYMASS_Of(const Drop_Terms& nucleus, float beta) {
    // Volume 15.4941 MeV, Coulomb 0.7053 MeV.  0.6307833850177863 turns beta
    // into the quadrupole amplitude alpha (close to sqrt(5/(4 pi))).
    const float alpha = f32(0.6307833850177863 * widen(beta));
    // Squares of floats are exact in double, so these products equal the
    // double-precision powers.
    const wide alpha_sq = widen(alpha) * alpha;
    const Drop_Mass_Terms& m = nucleus.mass;
    const float e_vs = f32(-widen(nucleus.isospin_factor) * (15.4941 * m.a - m.surface * (1.0 + 0.4 * alpha_sq)));
    const float e_c = f32(nucleus.z_sq * (0.7053 * (1.0 - 0.2 * alpha_sq) / m.cube_root - m.diffuseness));
    return f32(widen(e_c) + e_vs);
}

float LYMASS(float Z, float A, float beta) { return LYMASS_Of(U_Drop_Terms(Z, A), beta); }

wide U_Half_Length(const Drop_Mass_Terms& fragment, float beta) {
    // The factor is the decimal 0.6666667 of the model.
    return fragment.half_length * (1.0 + 0.6666667 * widen(beta));
}

wide U_Coulomb_Charge(float Z1, float Z2) {
    // 1.44 MeV fm is e^2 / (4 pi eps0).
    return 1.44 * widen(Z1) * Z2;
}

float U_Coulomb_Of(wide charge, wide half_1, wide half_2, float d) {
    // Radius constant 1.16 fm held as a float: the distance of the centres
    // is r0 times the two half-lengths plus the distance of the tips.
    const float r0 = 1.16f;
    const float centres = f32(r0 * (half_1 + half_2) + d);
    return f32(charge / centres);
}

double U_Half_Length_Double(const Drop_Mass_Terms& fragment, float beta) {
    // From beta = -0.75 on, |0.6666667 beta| <= 1 + 0.6666667 beta, so the
    // sum errs by at most two half-ulps of itself and the half-length by three.
    if (!(beta >= -0.75f)) return std::nan("");
    return fragment.half_length_double * (1.0 + 0.6666667 * static_cast<double>(beta));
}

double U_Coulomb_Charge_Double(float Z1, float Z2) { return 1.44 * static_cast<double>(Z1) * Z2; }

bool U_Coulomb_In_Double(double charge, double half_1, double half_2, float d, float& coulomb) {
    bool certain;
    U_Coulomb_Row_In_Double(charge, &half_1, &half_2, 1, d, &coulomb, &certain);
    return certain;
}

void U_Coulomb_Row_In_Double(double charge, const double* half_1, const double* half_2, int32_t n, float d,
                             float* coulomb, bool* certain) {
    // A positive charge factor and d >= 0 keep every value positive (or no
    // number, where a half-length is none), far inside the range of float.
    const bool usable = !Wide_Formulas_Only && d >= 0 && charge > 0 && charge < 1e30;
    const double r0 = 1.16f;
    for (int32_t i = 0; i < n; ++i) {
        float centres;
        const bool centres_certain =
            Certain_Positive(r0 * (half_1[i] + half_2[i]) + d, Centre_Spread, centres);
        certain[i] = usable && centres_certain && Certain_Positive(charge / centres, Quotient_Spread, coulomb[i]);
    }
}

float U_Coulomb_Frag(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d) {
    return U_Coulomb_Of(U_Coulomb_Charge(Z1, Z2), U_Half_Length(U_Drop_Mass_Terms(A1), beta1),
                        U_Half_Length(U_Drop_Mass_Terms(A2), beta2), d);
}
