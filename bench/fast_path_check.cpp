// Checks the evaluations in double against the wide formulas on tens of
// millions of random inputs per formula, on all cores, and reports how
// often the double evaluation declined (the wide formula was then taken).
// Any input whose public result differs from the wide formula is printed;
// the exit status is 1 if there is one.
//
//   fast_path_check [MILLIONS_PER_FORMULA]   (default 50)

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "numeric/certain_float.h"
#include "numeric/float32.h"
#include "physics/charge_helpers.h"
#include "physics/level_density.h"
#include "physics/liquid_drop.h"

namespace {

struct Tally {
    std::atomic<long> declined{0};
    std::atomic<long> differing{0};
};

std::mutex Print_Mutex;

void Report(const char* formula, float p, float q, float got, float wide) {
    const std::lock_guard<std::mutex> lock(Print_Mutex);
    std::printf("DIFFERS %s(%.9g, %.9g): %.9g, wide %.9g\n", formula, static_cast<double>(p), static_cast<double>(q),
                static_cast<double>(got), static_cast<double>(wide));
}

// One formula's check on n inputs drawn by one thread.
using Check = void (*)(std::mt19937_64& random, long n, Tally& tally);

void Check_Level_Density(std::mt19937_64& random, long n, Tally& tally) {
    // Level-density parameters of light to superheavy nuclei, energies up
    // to the range of float.
    std::uniform_real_distribution<float> a(0.5f, 45.0f), unit(0.0f, 1.0f);
    long declined = 0;
    for (long i = 0; i < n; ++i) {
        const float ai = a(random);
        const float U = 0.5f + unit(random) * (2000.0f / ai);
        float fast;
        if (!U_Level_Density_In_Double(ai, U, fast)) ++declined;
        const float got = U_Level_Density(ai, U), wide = U_Level_Density_Wide(ai, U);
        if (float_bits(got) != float_bits(wide)) {
            ++tally.differing;
            Report("U_Level_Density", ai, U, got, wide);
        }
    }
    tally.declined += declined;
}

void Check_Log_Slope_Temp(std::mt19937_64& random, long n, Tally& tally) {
    // Level densities 0.1 MeV apart, as the temperature takes them.
    std::uniform_real_distribution<float> a(0.5f, 45.0f), unit(0.0f, 1.0f);
    long declined = 0;
    for (long i = 0; i < n; ++i) {
        const float ai = a(random);
        const float U = 0.5f + unit(random) * (1900.0f / ai);
        const float rho1 = U_Level_Density_Wide(ai, U);
        const float rho2 = U_Level_Density_Wide(ai, static_cast<float>(static_cast<double>(U) + 0.1));
        float fast;
        if (!U_Log_Slope_Temp_In_Double(rho1, rho2, fast)) ++declined;
        const float got = U_Log_Slope_Temp(rho1, rho2), wide = U_Log_Slope_Temp_Wide(rho1, rho2);
        if (float_bits(got) != float_bits(wide)) {
            ++tally.differing;
            Report("U_Log_Slope_Temp", rho1, rho2, got, wide);
        }
    }
    tally.declined += declined;
}

void Check_Gauss_Norm(std::mt19937_64& random, long n, Tally& tally) {
    // Charge and mass widths from none to wide, distances over the whole
    // tail (beyond 30 widths the share is 0 without an exponential).
    std::uniform_real_distribution<float> s(0.0f, 8.0f), x(-60.0f, 60.0f);
    long declined = 0;
    for (long i = 0; i < n; ++i) {
        const float si = s(random), xi = x(random);
        const Gauss_Norm_Width width = U_Gauss_Norm_Width(si);
        float fast;
        if (!U_Gauss_Norm_In_Double(width, xi, fast)) ++declined;
        const float got = U_Gauss_Norm(xi, si), wide = U_Gauss_Norm_Wide(width, xi);
        if (float_bits(got) != float_bits(wide)) {
            ++tally.differing;
            Report("U_Gauss_Norm", xi, si, got, wide);
        }
    }
    tally.declined += declined;
}

void Check_Level_Param_And_Const_Temperature(std::mt19937_64& random, long n, Tally& tally) {
    // Mass numbers of fragments and compound nuclei, integer or not, and
    // shell corrections of the constant temperature.
    std::uniform_real_distribution<float> A(1.0f, 400.0f), S(-12.0f, 6.0f), y(0.5f, 2.0f);
    long declined = 0;
    for (long i = 0; i < n; ++i) {
        const float Ai = (i % 2 == 0) ? std::round(A(random)) : A(random);
        const float Si = S(random), yi = y(random);
        const Mass_Power power = U_Mass_Power(Ai);
        float fast;
        if (!U_Level_Param_In_Double(power, fast)) ++declined;
        const float a = U_Level_Param_Of(power), a_wide = U_Level_Param_Wide(Ai);
        if (float_bits(a) != float_bits(a_wide)) {
            ++tally.differing;
            Report("U_Level_Param", Ai, 0, a, a_wide);
        }
        const double s = static_cast<double>(0.057 + 0.00193 * static_cast<long double>(Si));
        if (!U_Const_Temperature_In_Double(power, s, fast)) ++declined;
        const float T = U_Temp_Const_Of(power, Si, yi);
        const float T_wide = static_cast<float>(static_cast<long double>(yi) * U_Const_Temperature_Wide(Ai, s));
        if (float_bits(T) != float_bits(T_wide)) {
            ++tally.differing;
            Report("U_Temp_Const", Ai, Si, T, T_wide);
        }
    }
    tally.declined += declined;
}

void Check_Coulomb(std::mt19937_64& random, long n, Tally& tally) {
    // Fragment charges, masses and deformations of the deformation search.
    std::uniform_real_distribution<float> Z(5.0f, 80.0f), ratio(2.0f, 3.0f), beta(-0.7f, 1.5f), d(0.0f, 3.0f);
    long declined = 0;
    for (long i = 0; i < n; ++i) {
        const float Z1 = Z(random), Z2 = Z(random);
        const float A1 = Z1 * ratio(random), A2 = Z2 * ratio(random);
        const float b1 = beta(random), b2 = beta(random), di = d(random);
        const Drop_Mass_Terms m1 = U_Drop_Mass_Terms(A1), m2 = U_Drop_Mass_Terms(A2);
        const float wide = U_Coulomb_Of(U_Coulomb_Charge(Z1, Z2), U_Half_Length(m1, b1), U_Half_Length(m2, b2), di);
        float fast;
        if (!U_Coulomb_In_Double(U_Coulomb_Charge_Double(Z1, Z2), U_Half_Length_Double(m1, b1),
                                 U_Half_Length_Double(m2, b2), di, fast)) {
            ++declined;
        } else if (float_bits(fast) != float_bits(wide)) {
            ++tally.differing;
            Report("U_Coulomb_Of", A1, b1, fast, wide);
        }
    }
    tally.declined += declined;
}

struct Formula {
    const char* name;
    Check check;
};

}  // namespace

int main(int argc, char** argv) {
    const long millions = argc > 1 ? std::max(1L, std::atol(argv[1])) : 50;
    const long n = millions * 1000000;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const Formula formulas[] = {{"U_Level_Density", Check_Level_Density},
                                {"U_Log_Slope_Temp", Check_Log_Slope_Temp},
                                {"U_Gauss_Norm", Check_Gauss_Norm},
                                {"U_Level_Param, U_Temp_Const", Check_Level_Param_And_Const_Temperature},
                                {"U_Coulomb_Of", Check_Coulomb}};
    bool all_equal = true;
    for (const Formula& f : formulas) {
        Tally tally;
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                std::mt19937_64 random(1000 + t);
                f.check(random, n / threads + (t < n % threads ? 1 : 0), tally);
            });
        for (std::thread& t : pool) t.join();
        std::printf("%-28s %ld inputs: %ld differ from the wide formula, %ld declined by the double evaluation\n",
                    f.name, n, tally.differing.load(), tally.declined.load());
        all_equal = all_equal && tally.differing == 0;
    }
    return all_equal ? 0 : 1;
}
