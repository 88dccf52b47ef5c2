#include "neutrons/evaporation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "neutrons/series_sum.h"

namespace fission {

namespace {

// The mean of eps * exp(-eps/T) on 0..U is U * Spectrum_Shape(U / T): with
// x = U / T it is T * (int_0^x t^2 e^-t dt) / (int_0^x t e^-t dt), and the
// shape is that ratio over x.  Below x = 1 the closed forms lose digits to
// cancellation, so the integrals are summed from their series there,
// int_0^x t^m e^-t dt = sum_n (-1)^n x^(n+m+1) / (n! (n+m+1)).
double Spectrum_Shape(double x) {
    if (x >= 1.0) {
        const double e = std::exp(-x);
        const double second = 2.0 - e * (x * x + 2.0 * x + 2.0);
        const double first = 1.0 - e * (1.0 + x);
        return second / (x * first);
    }
    double second = 0, first = 0, term = 1;  // term = (-x)^n / n!, falling for x < 1
    for (int n = 0; n < 20; ++n) {  // the 20th term is below 1e-18
        const double to_second = term / (n + 3), to_first = term / (n + 2);
        if (Leaves_Sum_Unchanged(to_second, second) && Leaves_Sum_Unchanged(to_first, first)) break;
        second += to_second;
        first += to_first;
        term *= -x / (n + 1);
    }
    return second / first;
}

// The moments int_0^x t^m e^-t dt for m = 1, 2, 3, each over x^(m+1):
// by their series below x = 1, where the closed forms lose digits.
struct Scaled_Moments {
    double first, second, third;
};
Scaled_Moments Moments_Of(double x) {
    if (x >= 1.0) {
        const double e = std::exp(-x);
        return {(1.0 - e * (1.0 + x)) / (x * x), (2.0 - e * (x * x + 2.0 * x + 2.0)) / (x * x * x),
                (6.0 - e * (((x + 3.0) * x + 6.0) * x + 6.0)) / (x * x * x * x)};
    }
    Scaled_Moments m{0, 0, 0};
    double term = 1;  // (-x)^n / n!, falling for x < 1
    for (int n = 0; n < 20; ++n) {
        const double to_first = term / (n + 2), to_second = term / (n + 3), to_third = term / (n + 4);
        if (Leaves_Sum_Unchanged(to_first, m.first) && Leaves_Sum_Unchanged(to_second, m.second) &&
            Leaves_Sum_Unchanged(to_third, m.third))
            break;
        m.first += to_first;
        m.second += to_second;
        m.third += to_third;
        term *= -x / (n + 1);
    }
    return m;
}

// The level-density systematics of Ignatyuk, Smirenkin and Tishin (1975).
constexpr double Asymptotic_Per_A = 0.154, Asymptotic_Per_A2 = 6.3e-5;  // a~ (1/MeV)
constexpr double Shell_Fade_Rate = 0.054;                               // gamma (1/MeV)
// The power of U in the pre-exponential factor of the total level density
// (Gilbert and Cameron 1965).
constexpr double Pre_Exponential_Power = 1.5;

}  // namespace

double Evaporation_Energy_Variance(double U, double T) {
    if (!(U > 0)) return 0.0;
    // Over x = U / T: mean U M2/M1, mean square U^2 M3/M1 (scaled moments).
    const Scaled_Moments m = Moments_Of(U / T);
    const double mean = m.second / m.first;
    return std::max(U * U * (m.third / m.first - mean * mean), 0.0);
}

double Mean_Evaporation_Energy(double U, double T) {
    if (!(U > 0)) return 0.0;
    return U * Spectrum_Shape(U / T);
}

double Residual_Excitation(double U, const Temperature_Of& temperature) {
    if (!(U > 0)) return U;
    return U - Mean_Evaporation_Energy(U, temperature(U));
}

double Excitation_For_Residual(double residual, const Temperature_Of& temperature) {
    if (!(residual > 0)) return 0.0;
    if (std::isinf(residual)) return residual;
    // U / 3 <= residual(U) <= U brackets the answer in [residual, 3 residual].
    // Secant steps from the large-U form U - 2 T, kept inside the bracket by
    // bisection.
    double low = residual, high = 3.0 * residual;
    double U = std::fmin(std::fmax(residual + 2.0 * temperature(residual), low), high);
    double slope = 1.0;
    double miss = Residual_Excitation(U, temperature) - residual;
    for (int step = 0; step < 100 && miss != 0; ++step) {
        (miss > 0 ? high : low) = U;
        double next = U - miss / slope;
        if (!(next > low && next < high)) next = 0.5 * (low + high);
        const double next_miss = Residual_Excitation(next, temperature) - residual;
        if (std::fabs(next - U) <= 1e-13 * U) return next;
        if (next_miss != miss) slope = (next_miss - miss) / (next - U);
        U = next;
        miss = next_miss;
    }
    return U;
}

double Ignatyuk_Level_Density(double A, double shell, double U) {
    const double asymptotic = Asymptotic_Per_A * A - Asymptotic_Per_A2 * A * A;
    // (1 - exp(-gamma U)) / U, by its series where U is small.
    const double fade = Shell_Fade_Rate * U < 1e-6 ? Shell_Fade_Rate * (1.0 - 0.5 * Shell_Fade_Rate * U)
                                                    : -std::expm1(-Shell_Fade_Rate * U) / U;
    return asymptotic * (1.0 + shell * fade);
}

double Fragment_Temperature(double A, double shell, double U) {
    if (!(U > 0)) return 0.0;
    const double asymptotic = Asymptotic_Per_A * A - Asymptotic_Per_A2 * A * A;
    // S = 2 sqrt(a(U) U) with a(U) U = a~ (U + shell (1 - exp(-gamma U))).
    const double aU = std::max(asymptotic * (U - shell * std::expm1(-Shell_Fade_Rate * U)),
                               std::numeric_limits<double>::min());
    const double slope = asymptotic * (1.0 + shell * Shell_Fade_Rate * std::exp(-Shell_Fade_Rate * U)) / std::sqrt(aU);
    const double inverse = std::max(slope - Pre_Exponential_Power / U, 0.5 * slope);
    return 1.0 / inverse;
}

}  // namespace fission
