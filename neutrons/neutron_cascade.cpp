#include "neutrons/neutron_cascade.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "neutrons/evaporation.h"

namespace fission {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Upper tail of the unit normal distribution, and its density.
double Upper_Tail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }
double Density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * Pi); }

// Mean of a Gaussian (mean, width) restricted to low..high, whose
// probability `share` is known; kept inside the interval against rounding.
double Mean_Within(double mean, double width, double low, double high, double share) {
    const double a = (low - mean) / width, b = (high - mean) / width;
    const double density_low = std::isfinite(a) ? Density(a) : 0.0;
    const double density_high = std::isfinite(b) ? Density(b) : 0.0;
    const double m = mean + width * (density_low - density_high) / share;
    return std::clamp(m, low, high);
}

}  // namespace

Evaporation Neutron_Cascade::Evaporate(int32_t Z, int32_t A, double excitation, int32_t most_neutrons) const {
    Evaporation out;
    double E = excitation;
    while (out.neutrons < most_neutrons) {
        const double S = data_.Separation_Energy(Z, A);
        if (!(E > S)) break;
        const double U = E - S;
        const double kinetic = Mean_Evaporation_Energy(U, data_.Level_Density_Parameter(A - 1));
        out.separation_energy += S;
        out.kinetic_energy += kinetic;
        E = U - kinetic;
        --A;
        ++out.neutrons;
    }
    out.gamma_energy = E;
    return out;
}

double Neutron_Cascade::Threshold(int32_t Z, int32_t A, int32_t k) {
    if (k < 1) return -INFINITY;  // no neutron needs no energy
    if (k > Most_Fragment_Neutrons) return INFINITY;
    const int32_t slot = Nuclide_Slot(Z, A);
    if (slot < 0) return Threshold_From_Daughter(Z, A, k);
    // The recursion only adds to the tables of lighter isotopes, so `known` stays valid.
    std::vector<double>& known = thresholds_[static_cast<std::size_t>(slot)];
    while (static_cast<int32_t>(known.size()) < k)
        known.push_back(Threshold_From_Daughter(Z, A, static_cast<int32_t>(known.size()) + 1));
    return known[static_cast<std::size_t>(k - 1)];
}

double Neutron_Cascade::Threshold_From_Daughter(int32_t Z, int32_t A, int32_t k) {
    // The first neutron leaves above S; the next ones need the daughter,
    // with what the first leaves it, above its own threshold for one less.
    const double S = data_.Separation_Energy(Z, A);
    if (k == 1) return S;
    const double E =
        S + Excitation_For_Residual(Threshold(Z, A - 1, k - 1), data_.Level_Density_Parameter(A - 1));
    return std::isnan(E) ? INFINITY : E;
}

Fragment_Emission Neutron_Cascade::Emission(int32_t Z, int32_t A, double mean_excitation, double width,
                                            double negligible) {
    // P(E > E_k) for the thresholds up to the first whose tail is negligible.
    std::array<double, Most_Fragment_Neutrons> limits, above;
    std::size_t count = 0;
    while (count < limits.size() && (count == 0 || above[count - 1] >= negligible)) {
        const double E = Threshold(Z, A, static_cast<int32_t>(count) + 1);
        if (std::isinf(E)) break;
        limits[count] = E;
        above[count] = Upper_Tail((E - mean_excitation) / width);
        ++count;
    }
    Fragment_Emission out;
    out.probability.assign(count + 1, 0.0);
    for (std::size_t n = 0; n <= count; ++n) {
        const double share = std::max((n == 0 ? 1.0 : above[n - 1]) - (n < count ? above[n] : 0.0), 0.0);
        out.probability[n] = share;
        out.mean_neutrons += static_cast<double>(n) * share;
        // The neutrons' energy for this count, taken at the mean initial
        // excitation of the nuclei that emit this many.
        if (n > 0 && share > negligible) {
            const double low = limits[n - 1], high = n < count ? limits[n] : INFINITY;
            const double start = Mean_Within(mean_excitation, width, low, high, share);
            out.kinetic_energy += share * Evaporate(Z, A, start, static_cast<int32_t>(n)).kinetic_energy;
        }
    }
    return out;
}

}  // namespace fission
