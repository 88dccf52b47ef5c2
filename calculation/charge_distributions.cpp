// Independent yields of the fragment nuclides (N, Z): for every channel and
// fragment mass, the channel's mass yield times a Gaussian charge
// distribution around the polarised mean charge of that mass, times the
// odd-even factors of the proton and the neutron number.  Both fragments of
// every split count, so the total before normalisation is near 2.

#include <array>

#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "driver/console.h"
#include "numeric/float32.h"
#include "numeric/numeric_helpers.h"
#include "physics/charge_helpers.h"

namespace {

// Lightest fragment mass of the charge distributions.
constexpr int32_t Lightest_Fragment_Mass = 20;
// Neutron numbers of the nuclide tables.
constexpr int32_t Most_Neutrons = 200;
// Channel 2's mass peak has a flat top; all others are Gaussian.
constexpr int32_t Flat_Top_Channel = 2;
// Channels 5 and 6 have no charge polarisation.
constexpr int32_t No_Polarisation = -1;

// The inputs of one channel's nuclide yields.
struct Channel_Instance {
    float position;      // mass position of the channel
    float width;         // mass width
    float yield;         // normalised channel yield
    float charge_width;  // width of the charge distribution
    int32_t pol_channel;  // channel whose Z_Pol polarises the charge, or No_Polarisation
};

// Channels 5 and 6 sit at the symmetric split with channel 0's charge
// width; channel 4 takes channel 3's polarisation.
std::array<Channel_Instance, 7> Channel_Instances() {
    return {{
        {A_Pos_0, Sig_A_0, Yield_Mode[0], Sig_Pol_0, 0},
        {A_Pos_1, Sig_A_1, Yield_Mode[1], Sig_Pol_1, 1},
        {A_Pos_2, Sig_A_2, Yield_Mode[2], Sig_Pol_2, 2},
        {A_Pos_3, Sig_A_3, Yield_Mode[3], Sig_Pol_3, 3},
        {A_Pos_4, Sig_A_4, Yield_Mode[4], Sig_Pol_4, 3},
        {A_Pos_0, Sig_A_5, Yield_Mode[5], Sig_Pol_0, No_Polarisation},
        {A_Pos_0, Sig_A_6, Yield_Mode[6], Sig_Pol_0, No_Polarisation},
    }};
}

// Share of channel k's mass distribution at mass number A.  Channel 2's
// flat top of height 1/Shell_2_Width has a low-mass edge of standard
// deviation Width_Ratio_2 * sigma and a high-mass edge of sigma.
float Mass_Shape(int32_t k, const Channel_Instance& ch, int32_t A) {
    const float distance = f32(widen(ch.position) - A);
    if (k != Flat_Top_Channel) return U_Gauss_Norm(distance, ch.width);
    const float s_lo = f32(widen(Width_Ratio_2) * ch.width * Sqrt_2);
    const float s_hi = f32(widen(ch.width) * Sqrt_2);
    return U_Gauss_Bin2(distance, s_lo, s_hi, Shell_2_Width);
}

// Fills Y_NZ_Mode(k, N, Z) for every split of channel k.
void Channel_Nuclide_Yields(int32_t k, const Channel_Instance& ch) {
    for (int32_t A = Lightest_Fragment_Mass; A <= A_CN - Lightest_Fragment_Mass; ++A) {
        const int32_t A2 = A_CN - A;
        const float F = Mass_Shape(k, ch, A);
        const float y = f32((widen(F) + Mass_Shape(k, ch, A2)) * ch.yield);
        // The polarisation of fragment 1 at the lighter mass of the split; the
        // heavier fragment (and either at the symmetric split) is shifted the
        // other way.
        float p = 0.0f;
        if (ch.pol_channel != No_Polarisation)
            p = A < A2 ? Z_Pol(ch.pol_channel, 1, A) : -Z_Pol(ch.pol_channel, 1, A2);
        const wide unchanged_density_charge = widen(Z_CN) / A_CN * A;
        for (int32_t Z = Fewest_Nucleons; Z <= Z_CN - Fewest_Nucleons; ++Z) {
            const int32_t Z2 = Z_CN - Z;
            const int32_t N = A - Z;
            const int32_t N2 = A2 - Z2;
            if (N < 0 || N2 < 0 || N > Most_Neutrons || N2 > Most_Neutrons) continue;
            // Distance of Z from the mean charge of mass A.
            const float x = ch.pol_channel != No_Polarisation ? f32(unchanged_density_charge + p - Z)
                                                               : f32(unchanged_density_charge - Z);
            float v = f32(widen(U_Gauss_Norm(x, ch.charge_width)) * y);
            v = f32(widen(U_Even_Odd(Z, Delta_OE_Z(k, 1, A))) * v);
            v = f32(widen(U_Even_Odd(N, Delta_OE_N(k, 1, A))) * v);
            Y_NZ_Mode(k, N, Z) = v;
        }
    }
}

}  // namespace

void Charge_Distributions() {
    const int32_t N_high = N_CN - Fewest_Nucleons;
    const int32_t Z_high = Z_CN - Fewest_Nucleons;
    for (int32_t N = Fewest_Nucleons; N <= N_high; ++N)
        for (int32_t Z = Fewest_Nucleons; Z <= Z_high; ++Z)
            for (int32_t k = 0; k <= 6; ++k) Y_NZ_Mode(k, N, Z) = 0.0f;

    const std::array<Channel_Instance, 7> channels = Channel_Instances();
    for (int32_t k = 0; k <= 6; ++k) Channel_Nuclide_Yields(k, channels[k]);

    // Negative yields (odd-even amplitudes above 1) are left out of the sum.
    float Y_Sum = 0.0f;
    for (int32_t N = Fewest_Nucleons; N <= N_high; ++N)
        for (int32_t Z = Fewest_Nucleons; Z <= Z_high; ++Z) {
            Y_NZ(N, Z) = 0.0f;
            for (int32_t k = 0; k <= 6; ++k) {
                const float v = Y_NZ_Mode(k, N, Z);
                if (v > 0) {
                    Y_Sum = f32(widen(v) + Y_Sum);
                    Y_NZ(N, Z) = f32(widen(v) + Y_NZ(N, Z));
                }
            }
        }

    Message_Total_Yield(Y_Sum);

    for (int32_t N = Fewest_Nucleons; N <= N_high; ++N)
        for (int32_t Z = Fewest_Nucleons; Z <= Z_high; ++Z) {
            Y_NZ(N, Z) = f32(widen(Y_NZ(N, Z)) / Y_Sum);
            for (int32_t k = 0; k <= 6; ++k) Y_NZ_Mode(k, N, Z) = f32(widen(Y_NZ_Mode(k, N, Z)) / Y_Sum);
        }
}
