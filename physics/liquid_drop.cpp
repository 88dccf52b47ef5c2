#include "physics/liquid_drop.h"

#include <cmath>

#include "numeric/float32.h"

namespace {

// Power function in double precision, as the model's energies are defined.
wide Pow_Double(wide x, double y) {
    return std::pow(static_cast<double>(x), y);
}

}  // namespace

float LYMASS(float Z, float A, float beta) {
    // Lysekil parameters: volume 15.4941 MeV, surface 17.9439 MeV, isospin
    // coefficient 1.7826, Coulomb 0.7053 MeV with diffuseness correction
    // 1.1529 MeV.  0.6307833850177863 turns beta into the quadrupole
    // amplitude alpha (close to sqrt(5/(4 pi))).
    const float alpha = f32(0.6307833850177863 * widen(beta));
    // Squares of floats are exact in double, so these products equal the
    // double-precision powers; the isospin I is no float and needs the power.
    const wide alpha_sq = widen(alpha) * alpha;
    const wide z_sq = widen(Z) * Z;
    const wide a = A;
    const wide z = Z;
    const wide isospin = (a - 2 * z) / a;
    const float k = f32(1.0 - 1.7826 * Pow_Double(isospin, 2.0));
    const float e_vs =
        f32(-widen(k) * (15.4941 * a - 17.9439 * Pow_Double(a, 2.0 / 3.0) * (1.0 + 0.4 * alpha_sq)));
    const float e_c =
        f32(z_sq * (0.7053 * (1.0 - 0.2 * alpha_sq) / Pow_Double(a, 1.0 / 3.0) - 1.1529 / a));
    return f32(widen(e_c) + e_vs);
}

float U_Coulomb_Frag(float Z1, float A1, float beta1, float Z2, float A2, float beta2, float d) {
    // Radius constant 1.16 fm held as a float; the half-length of a fragment
    // grows with its deformation.  The exponent and factor are the decimals
    // the model uses (0.3333333 and 0.6666667), not exact thirds.
    const float r0 = 1.16f;
    const wide half_1 = Pow_Double(A1, 0.3333333) * (1.0 + 0.6666667 * widen(beta1));
    const wide half_2 = Pow_Double(A2, 0.3333333) * (1.0 + 0.6666667 * widen(beta2));
    const float centres = f32(r0 * (half_1 + half_2) + d);
    // 1.44 MeV fm is e^2 / (4 pi eps0).
    return f32(1.44 * widen(Z1) * Z2 / centres);
}
