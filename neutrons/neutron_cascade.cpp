#include "neutrons/neutron_cascade.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "neutrons/evaporation.h"
#include "neutrons/normal_distribution.h"

namespace fission {

Evaporation Neutron_Cascade::Evaporate(int32_t Z, int32_t A, double excitation, int32_t most_neutrons) const {
    Evaporation out;
    double E = excitation;
    while (out.neutrons < most_neutrons) {
        const double S = data_.Separation_Energy(Z, A);
        if (!(E > S)) break;
        const double U = E - S;
        const double T = data_.Temperature(Z, A - 1, U);
        const double kinetic = Mean_Evaporation_Energy(U, T);
        out.steps[static_cast<std::size_t>(out.neutrons)] = {U, T, kinetic};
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
    return Point(Z, A, k).energy;
}

double Neutron_Cascade::Threshold_Spread(int32_t Z, int32_t A, int32_t k) {
    if (k < 1) return 0.0;
    return std::sqrt(Point(Z, A, k).variance);
}

Neutron_Cascade::Threshold_Point Neutron_Cascade::Point(int32_t Z, int32_t A, int32_t k) {
    if (k > Most_Fragment_Neutrons) return {INFINITY, INFINITY};
    const int32_t slot = Nuclide_Slot(Z, A);
    if (slot < 0) return Point_From_Daughter(Z, A, k);
    if (!asked_.empty()) Ask_Separation_Energies(Z, A, k, asked_[static_cast<std::size_t>(slot)]);
    // The recursion only adds to the tables of lighter isotopes, so `known` stays valid.
    std::vector<Threshold_Point>& known = thresholds_[static_cast<std::size_t>(slot)];
    while (static_cast<int32_t>(known.size()) < k)
        known.push_back(Point_From_Daughter(Z, A, static_cast<int32_t>(known.size()) + 1));
    return known[static_cast<std::size_t>(k - 1)];
}

// E_k of (Z, A) comes from the separation energies of (Z, A) down to
// (Z, A - k + 1), one for each neutron.
void Neutron_Cascade::Ask_Separation_Energies(int32_t Z, int32_t A, int32_t k, int32_t& asked) const {
    for (; asked < k; ++asked) data_.Separation_Energy(Z, A - asked);
}

Neutron_Cascade::Threshold_Point Neutron_Cascade::Point_From_Daughter(int32_t Z, int32_t A, int32_t k) {
    // The first neutron leaves above S; the next ones need the daughter,
    // with what the first leaves it, above its own threshold for one less.
    // The first neutron's kinetic energy spreads what it leaves by the
    // variance of its spectrum, on top of the daughter's own spread.
    const double S = data_.Separation_Energy(Z, A);
    if (k == 1) return {S, 0.0};
    const Threshold_Point daughter = Point(Z, A - 1, k - 1);
    const Temperature_Of temperature = [&](double U) { return data_.Temperature(Z, A - 1, U); };
    const double U = Excitation_For_Residual(daughter.energy, temperature);
    const double E = S + U;
    if (std::isnan(E) || std::isinf(E)) return {INFINITY, INFINITY};
    return {E, daughter.variance + Evaporation_Energy_Variance(U, temperature(U))};
}

Fragment_Emission Neutron_Cascade::Emission(int32_t Z, int32_t A, double mean_excitation, double width,
                                            double negligible, double lowest) {
    Fragment_Emission out;
    Emission(Z, A, mean_excitation, width, negligible, lowest, out);
    return out;
}

void Neutron_Cascade::Emission(int32_t Z, int32_t A, double mean_excitation, double width, double negligible,
                               double lowest, Fragment_Emission& out) {
    // In units of the width: the cut, and the share of the Gaussian above it.
    const double cut = std::isfinite(lowest) ? (lowest - mean_excitation) / width : -INFINITY;
    const double kept = Upper_Tail(cut);
    // The thresholds E_k - s_k y at each point y of the spread, kept
    // non-decreasing in k, in units of the width from the mean (not below
    // the cut), and the Gaussian's tail (P(E > E_k - s_k y)) and density
    // there; followed up to the first whose tail is negligible at every
    // point.
    std::array<std::array<double, Most_Fragment_Neutrons>, Spread_Points> limits, above, density;
    std::array<double, Most_Fragment_Neutrons> spreads;
    std::size_t count = 0;
    double largest_tail = 1;
    while (count < spreads.size() && largest_tail >= negligible) {
        const Threshold_Point point = Point(Z, A, static_cast<int32_t>(count) + 1);
        if (std::isinf(point.energy)) break;
        spreads[count] = std::sqrt(point.variance);
        largest_tail = 0;
        for (std::size_t j = 0; j < Spread_Points; ++j) {
            const double x = (point.energy - spreads[count] * Spread_Offsets[j] - mean_excitation) / width;
            limits[j][count] = std::max({x, cut, count ? limits[j][count - 1] : -INFINITY});
            above[j][count] = Upper_Tail(limits[j][count]) / kept;
            density[j][count] = Normal_Density(limits[j][count]);
            largest_tail = std::max(largest_tail, above[j][count]);
        }
        ++count;
    }
    const double cut_density = Normal_Density(cut);
    out.probability.assign(count + 1, 0.0);
    out.counts.resize(count + 1);
    out.mean_neutrons = 0;
    out.kinetic_energy = 0;
    for (std::size_t n = 0; n <= count; ++n) {
        // The nuclei that emit this many lie, at each point of the spread,
        // between its two thresholds (and above the cut); their neutrons'
        // energy is taken at their mean initial excitation less the mean
        // shortfall of the kinetic energies before the n-th neutron.
        std::array<double, Spread_Points> parts;
        double mean_X = 0, shortfall = 0;
        for (std::size_t j = 0; j < Spread_Points; ++j) {
            const double upper = n == 0 ? 1.0 : above[j][n - 1];
            parts[j] = std::max(upper - (n < count ? above[j][n] : 0.0), 0.0);
            if (!(parts[j] > 0)) continue;
            const double low = n == 0 ? cut : limits[j][n - 1], high = n < count ? limits[j][n] : INFINITY;
            const double low_density = n == 0 ? cut_density : density[j][n - 1];
            const double high_density = n < count ? density[j][n] : 0.0;
            const double w = Spread_Weights[j] * parts[j];
            mean_X += w * std::clamp((low_density - high_density) / (parts[j] * kept), low, high);
            if (n > 0) shortfall += w * spreads[n - 1] * Spread_Offsets[j];
        }
        const double share = Spread_Weights[0] * parts[0] + Spread_Weights[1] * (parts[1] + parts[2]);
        out.probability[n] = share;
        out.mean_neutrons += static_cast<double>(n) * share;
        Count_Emission& c = out.counts[n];
        c.probability = share;
        c.cascade.neutrons = 0;
        c.cascade.kinetic_energy = c.cascade.separation_energy = 0;
        if (!(share > 0)) {
            c.initial_excitation = mean_excitation;
            c.cascade.gamma_energy = mean_excitation;
            continue;
        }
        c.initial_excitation = mean_excitation + width * mean_X / share;
        if (n > 0 && share > negligible) {
            const double effective = c.initial_excitation + shortfall / share;
            c.cascade = Evaporate(Z, A, effective, static_cast<int32_t>(n));
            c.cascade.kinetic_energy += c.initial_excitation - effective;
            out.kinetic_energy += share * c.cascade.kinetic_energy;
        } else {
            c.cascade.gamma_energy = c.initial_excitation;
        }
    }
}

}  // namespace fission
