#include "neutrons/laboratory_emission.h"

#include <algorithm>
#include <cmath>

#include "neutrons/normal_distribution.h"
#include "neutrons/series_sum.h"

namespace fission {

namespace {

constexpr double Lowest_Energy = 1e-3, Highest_Energy = 20.0;
constexpr int Points_Per_Decade = 25;

constexpr double Node_Step = 0.1;
constexpr double First_Temperature = 0.025;  // first node of the temperature and of the collective energy
constexpr std::size_t Temperature_Nodes = 40;  // 0.025 .. 3.925 MeV
constexpr std::size_t Velocity_Nodes = 31;     // e_f 0 .. 3 MeV per nucleon
constexpr std::size_t Collective_Nodes = 200;  // highest energy 0.025 .. 19.925 MeV

// Lower incomplete gamma function of order 3/2.
double Gamma_3_2(double u) {
    if (!(u > 0)) return 0.0;
    const double r = std::sqrt(u);
    return 0.5 * std::sqrt(Pi) * std::erf(r) - r * std::exp(-u);
}

// 1 - e^-x (1 + x), the share of eps exp(-eps/T) below eps = x T; by its
// series where the difference would lose digits.
double Evaporation_Share(double x) {
    if (x > 0.5) return 1.0 - std::exp(-x) * (1.0 + x);
    // sum over n >= 2 of (-1)^n (n - 1) x^n / n!
    double sum = 0, term = x * x / 2.0;  // (-1)^n x^n / n!, (n - 1) times it falling for x <= 1/2
    for (int n = 2; n < 32; ++n) {
        const double addend = (n - 1.0) * term;
        if (Leaves_Sum_Unchanged(addend, sum)) break;
        sum += addend;
        term *= -x / (n + 1.0);
    }
    return sum;
}

// Integrals of E^3 e^-E and E^4 e^-E over 0..x: closed forms above x = 2
// (the fourth from the third: I4 = 4 I3 - x^4 e^-x), their series below,
// where the closed forms would lose digits.
struct Gamma_Moments {
    double third, fourth;
};
Gamma_Moments Moments_3_4(double x) {
    if (x > 2.0) {
        const double e = std::exp(-x);
        const double third = 6.0 - e * (((x + 3.0) * x + 6.0) * x + 6.0);
        return {third, 4.0 * third - x * x * x * x * e};
    }
    // int_0^x t^m e^-t dt = sum_n (-1)^n x^(n+m+1) / (n! (n+m+1)); below
    // x = 2 the 40th term is below 1e-17 of the sum.
    const double x4 = x * x * x * x;
    double third = 0, fourth = 0, term = 1;  // (-x)^n / n!, not rising beyond n = 1 for x <= 2
    for (int n = 0; n < 40; ++n) {
        const double to_third = term / (n + 4), to_fourth = term * x / (n + 5);
        if (Leaves_Sum_Unchanged(to_third, third) && Leaves_Sum_Unchanged(to_fourth, fourth)) break;
        third += to_third;
        fourth += to_fourth;
        term *= -x / (n + 1);
    }
    return {x4 * third, x4 * fourth};
}

// The evaporation spectrum eps exp(-eps/T) cut at U, as seen from a source
// of e_f MeV per nucleon: its constants once, its density at any E.
class Evaporation_In_Lab {
public:
    Evaporation_In_Lab(double T, double U, double e_f)
        : T_(T), U_(U), e_f_(e_f), root_(std::sqrt(e_f)), norm_(T * T * Evaporation_Share(U / T)),
          factor_(e_f > 0 ? std::pow(T, 1.5) / (4.0 * std::sqrt(e_f) * norm_) : 0.0) {}

    double operator()(double E) const {
        if (!(E > 0) || !(T_ > 0) || !(U_ > 0)) return 0.0;
        if (!(e_f_ > 0)) return E <= U_ ? E * std::exp(-E / T_) / norm_ : 0.0;
        const double a = std::sqrt(E) - root_, b = std::sqrt(E) + root_;
        const double low = a * a, high = std::min(b * b, U_);
        if (!(high > low)) return 0.0;
        // int sqrt(eps) e^(-eps/T) d eps = T^(3/2) [g(high/T) - g(low/T)].
        return factor_ * (Gamma_3_2(high / T_) - Gamma_3_2(low / T_));
    }

private:
    double T_, U_, e_f_, root_, norm_, factor_;
};

// E^3 exp(-E/T) on 0..U, normalised: its constants once, its density at
// any E, and its share below E.
class Statistical_Gammas {
public:
    Statistical_Gammas(double U, double T) : U_(U), T_(T), norm_(T * Moments_3_4(U / T).third) {}
    double operator()(double E) const {
        if (!(E > 0) || !(E <= U_) || !(T_ > 0)) return 0.0;
        const double t = E / T_;
        return t * t * t * std::exp(-t) / norm_;
    }
    double Below(double E) const {
        if (!(E > 0)) return 0.0;
        return T_ * Moments_3_4(std::min(E, U_) / T_).third / norm_;
    }

private:
    double U_, T_, norm_;
};

// The cell of every point of the grid: from the middle between it and the
// point below to the middle between it and the point above (the grid's
// ends close the first and the last), so that the trapezoidal rule gives
// each point its cell's width.
struct Grid_Cells {
    std::vector<double> low, high;
};
Grid_Cells Make_Cells(const std::vector<double>& E) {
    Grid_Cells c{std::vector<double>(E.size()), std::vector<double>(E.size())};
    for (std::size_t i = 0; i < E.size(); ++i) {
        c.low[i] = i ? 0.5 * (E[i - 1] + E[i]) : E[i];
        c.high[i] = i + 1 < E.size() ? 0.5 * (E[i] + E[i + 1]) : E[i];
    }
    return c;
}

std::vector<double> Make_Energies() {
    const int decades_points =
        static_cast<int>(std::lround(std::log10(Highest_Energy / Lowest_Energy) * Points_Per_Decade));
    std::vector<double> E;
    for (int i = 0; i < decades_points; ++i)
        E.push_back(Lowest_Energy * std::pow(10.0, static_cast<double>(i) / Points_Per_Decade));
    E.push_back(Highest_Energy);
    return E;
}

}  // namespace

const std::vector<double>& Spectrum_Energies() {
    static const std::vector<double> energies = Make_Energies();
    return energies;
}

double Lab_Density_Of_Band(double E, double eps_low, double eps_high, double e_f) {
    if (!(E > 0) || !(eps_high > eps_low)) return 0.0;
    if (!(e_f > 0)) return E >= eps_low && E <= eps_high ? 1.0 / (eps_high - eps_low) : 0.0;
    // Each eps spreads evenly over (sqrt eps -+ sqrt e_f)^2 with density
    // 1 / (4 sqrt(e_f eps)): integrated over the band's eps that reach E,
    // (sqrt eps_hi - sqrt eps_lo) / (2 sqrt e_f) per unit of the band's density.
    const double a = std::sqrt(E) - std::sqrt(e_f), b = std::sqrt(E) + std::sqrt(e_f);
    const double low = std::max(eps_low, a * a), high = std::min(eps_high, b * b);
    if (!(high > low)) return 0.0;
    return (std::sqrt(high) - std::sqrt(low)) / (2.0 * std::sqrt(e_f) * (eps_high - eps_low));
}

double Lab_Density_Of_Evaporation(double E, double T, double U, double e_f) {
    if (!(E > 0) || !(T > 0) || !(U > 0)) return 0.0;
    return Evaporation_In_Lab(T, U, e_f)(E);
}

double Mean_Statistical_Gamma_Energy(double U, double T) {
    if (!(U > 0) || !(T > 0)) return 0.0;
    const Gamma_Moments m = Moments_3_4(U / T);
    return T * m.fourth / m.third;
}

double Statistical_Gamma_Density(double E, double U, double T) {
    if (!(E > 0) || !(E <= U) || !(T > 0)) return 0.0;
    return Statistical_Gammas(U, T)(E);
}

Spectrum_Sum::Spectrum_Sum()
    : neutrons_(Temperature_Nodes * Velocity_Nodes), statistical_(Temperature_Nodes), collective_(Collective_Nodes) {}

void Spectrum_Sum::Add(std::vector<Cell>& cells, std::size_t second_nodes, double weight, double first,
                       double second, double cut_ratio) {
    if (!(weight > 0)) return;
    weight_ += weight;
    const std::size_t first_nodes = cells.size() / second_nodes;
    // The node below a value and the share of the one above.
    auto place = [](double x, std::size_t nodes, std::size_t& node, double& upper) {
        const double position = std::clamp(x / Node_Step, 0.0, static_cast<double>(nodes - 1));
        node = std::min(static_cast<std::size_t>(position), nodes - 1);
        upper = node + 1 < nodes ? position - static_cast<double>(node) : 0.0;
    };
    std::size_t i, j;
    double u, v;
    place(first, first_nodes, i, u);
    place(second, second_nodes, j, v);
    for (int di = 0; di < 2; ++di)
        for (int dj = 0; dj < 2; ++dj) {
            const double w = weight * (di ? u : 1.0 - u) * (dj ? v : 1.0 - v);
            if (!(w > 0)) continue;
            Cell& c = cells[(i + static_cast<std::size_t>(di)) * second_nodes + j + static_cast<std::size_t>(dj)];
            c.weight += w;
            c.weighted_cut += w * cut_ratio;
        }
}

void Spectrum_Sum::Add_Neutrons(double weight, double T, double U, double e_f) {
    if (!(T > 0) || !(U > 0)) return;
    Add(neutrons_, Velocity_Nodes, weight, T - First_Temperature, e_f, U / T);
}

void Spectrum_Sum::Add_Statistical_Gammas(double weight, double U, double T) {
    if (!(T > 0) || !(U > 0)) return;
    Add(statistical_, 1, weight, T - First_Temperature, 0.0, U / T);
}

void Spectrum_Sum::Add_Collective_Gammas(double weight, double highest) {
    if (!(highest > 0)) return;
    Add(collective_, 1, weight, highest - First_Temperature, 0.0, 0.0);
}

std::vector<double> Spectrum_Sum::Densities(bool normalised) const {
    const std::vector<double>& energies = Spectrum_Energies();
    std::vector<double> density(energies.size(), 0.0);
    auto add = [&](double weight, auto shape) {
        for (std::size_t e = 0; e < energies.size(); ++e) density[e] += weight * shape(energies[e]);
    };
    for (std::size_t n = 0; n < neutrons_.size(); ++n) {
        const Cell& c = neutrons_[n];
        if (!(c.weight > 0)) continue;
        const double T = First_Temperature + Node_Step * static_cast<double>(n / Velocity_Nodes);
        const double e_f = Node_Step * static_cast<double>(n % Velocity_Nodes);
        add(c.weight, Evaporation_In_Lab(T, T * c.weighted_cut / c.weight, e_f));
    }
    // The gamma rays' spectra end sharply (the statistical one at its cut,
    // the collective band at its highest energy), between the grid's
    // points: each point takes the mean density of its cell, so that the
    // integral counts every gamma ray.
    static const Grid_Cells cells = Make_Cells(energies);
    auto add_cells = [&](double weight, auto below) {
        for (std::size_t e = 0; e < energies.size(); ++e)
            if (cells.high[e] > cells.low[e])
                density[e] += weight * (below(cells.high[e]) - below(cells.low[e])) / (cells.high[e] - cells.low[e]);
    };
    for (std::size_t n = 0; n < statistical_.size(); ++n) {
        const Cell& c = statistical_[n];
        if (!(c.weight > 0)) continue;
        const double T = First_Temperature + Node_Step * static_cast<double>(n);
        const Statistical_Gammas shape(T * c.weighted_cut / c.weight, T);
        add_cells(c.weight, [&](double E) { return shape.Below(E); });
    }
    for (std::size_t n = 0; n < collective_.size(); ++n) {
        const Cell& c = collective_[n];
        const double highest = First_Temperature + Node_Step * static_cast<double>(n);
        if (!(c.weight > 0)) continue;
        add_cells(c.weight, [&](double E) { return std::min(E, highest) / highest; });
    }
    if (normalised) {
        const double total = Spectrum_Integral(density);
        if (total > 0)
            for (double& d : density) d /= total;
    }
    return density;
}

double Spectrum_Integral(const std::vector<double>& density) {
    const std::vector<double>& E = Spectrum_Energies();
    double sum = 0;
    for (std::size_t i = 1; i < E.size() && i < density.size(); ++i)
        sum += 0.5 * (density[i] + density[i - 1]) * (E[i] - E[i - 1]);
    return sum;
}

double Spectrum_Mean_Energy(const std::vector<double>& density) {
    const std::vector<double>& E = Spectrum_Energies();
    double sum = 0;
    for (std::size_t i = 1; i < E.size() && i < density.size(); ++i)
        sum += 0.5 * (E[i] * density[i] + E[i - 1] * density[i - 1]) * (E[i] - E[i - 1]);
    const double total = Spectrum_Integral(density);
    return total > 0 ? sum / total : 0.0;
}

}  // namespace fission
