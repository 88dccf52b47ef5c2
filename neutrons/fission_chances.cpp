#include "neutrons/fission_chances.h"

#include <algorithm>
#include <cmath>

#include "input/input_error.h"

namespace fission {

namespace {

// Most chances followed; each takes a neutron and its separation energy,
// so even the highest excitation the calculation accepts ends well before.
constexpr int32_t Most_Chances = 40;

// Nuclei at one excitation energy: a point (width 0) or a grid cell of the
// given width centred on `energy`.
struct Nuclei {
    double energy;
    double number;
    double width;
};

// The widths of one nucleus of the chain, and how its nuclei divide.
class Competition {
public:
    Competition(Nuclide nucleus, const Nucleus_Data& data, const Chance_Parameters& p)
        : fission_threshold_(data.Fission_Barrier(nucleus.Z, nucleus.A) + data.Pairing_Gap(nucleus.Z, nucleus.A)),
          separation_(data.Separation_Energy(nucleus.Z, nucleus.A)),
          daughter_gap_(data.Pairing_Gap(nucleus.Z, nucleus.A - 1)),
          a_n_(data.Level_Density_Parameter(nucleus.A - 1)),
          a_f_(p.saddle_level_density_ratio * data.Level_Density_Parameter(nucleus.A)),
          neutron_factor_(2.0 * std::pow(static_cast<double>(nucleus.A - 1), 2.0 / 3.0) / p.neutron_width_energy) {}

    double Separation() const { return separation_; }
    double Daughter_Gap() const { return daughter_gap_; }
    double Daughter_Level_Density() const { return a_n_; }

    // The fissioning share of the nuclei and their mean excitation; and the
    // share that emits a neutron.  The rest decays by gamma rays.
    struct Division {
        double fission = 0, fission_energy = 0, emission = 0;
    };
    Division Divide(const Nuclei& nuclei) const {
        Division d;
        // A cell straddling the threshold fissions with the part above it,
        // at the mean energy of that part.
        const double half = 0.5 * nuclei.width;
        const double upper_edge = nuclei.energy + half;
        const bool open = half > 0 ? upper_edge > fission_threshold_ : nuclei.energy > fission_threshold_;
        if (open) {
            const double above = half > 0 ? std::min(1.0, (upper_edge - fission_threshold_) / nuclei.width) : 1.0;
            d.fission_energy = std::max(nuclei.energy, fission_threshold_ + above * half);
            d.fission = above * Fission_Probability(d.fission_energy);
        }
        if (Neutron_Width(nuclei.energy) > 0) d.emission = 1.0 - d.fission;
        return d;
    }

private:
    double Neutron_Width(double E) const {
        return neutron_factor_ * Neutron_Phase_Space(E - separation_ - daughter_gap_, a_n_);
    }
    double Fission_Probability(double E) const {
        const double fission = Fission_Phase_Space(E - fission_threshold_, a_f_);
        const double neutron = Neutron_Width(E);
        return fission + neutron > 0 ? fission / (fission + neutron) : 0.0;
    }

    double fission_threshold_, separation_, daughter_gap_, a_n_, a_f_, neutron_factor_;
};

// The daughters of the emitting nuclei, on the grid of cells of width h
// centred on top - (t + 1/2) h.  From excitation E a neutron of kinetic
// energy eps leaves E - S - eps; the spectrum is eps rho(E - S - eps - gap),
// over residual excitations from the daughter's pairing gap up to E - S.
// Sums over the grid make the work linear in the number of cells.
std::vector<Nuclei> Daughters(const std::vector<Nuclei>& emitting, const Competition& c, double top, double h) {
    const double gap = c.Daughter_Gap();
    if (!(top - gap > 0.5 * h)) return {};
    const std::size_t cells = static_cast<std::size_t>(std::floor((top - gap) / h - 0.5)) + 1;
    auto energy = [&](std::size_t t) { return top - (static_cast<double>(t) + 0.5) * h; };
    // Level density of every cell, scaled to the highest for range.
    const double a = c.Daughter_Level_Density();
    const double highest = 2.0 * std::sqrt(a * (energy(0) - gap));
    std::vector<double> rho(cells), from_rho(cells + 1, 0.0), from_e_rho(cells + 1, 0.0);
    for (std::size_t t = cells; t-- > 0;) {
        rho[t] = std::exp(2.0 * std::sqrt(a * std::max(energy(t) - gap, 0.0)) - highest);
        from_rho[t] = from_rho[t + 1] + rho[t];
        from_e_rho[t] = from_e_rho[t + 1] + energy(t) * rho[t];
    }
    // A group of n nuclei at E spreads over the cells t >= first (those at
    // most U = E - S) as n (U - E_t) rho_t / norm.  Summed over the groups
    // that reach cell t, that is rho_t (sum n U / norm - E_t sum n / norm):
    // each group enters the two running sums at its first cell.
    std::vector<double> start(cells, 0.0), start_U(cells, 0.0);
    for (const Nuclei& n : emitting) {
        const double U = n.energy - c.Separation();
        const double first_cell = std::ceil((top - U) / h - 0.5);
        if (!(first_cell < static_cast<double>(cells))) continue;
        const std::size_t first = static_cast<std::size_t>(std::max(first_cell, 0.0));
        const double norm = U * from_rho[first] - from_e_rho[first];
        if (!(norm > 0)) continue;
        start[first] += n.number / norm;
        start_U[first] += n.number * U / norm;
    }
    std::vector<Nuclei> out;
    double share = 0, share_U = 0;
    for (std::size_t t = 0; t < cells; ++t) {
        share += start[t];
        share_U += start_U[t];
        const double number = rho[t] * (share_U - energy(t) * share);
        if (number > 0) out.push_back({energy(t), number, h});
    }
    return out;
}

}  // namespace

void Validate(const Chance_Parameters& p) {
    auto positive = [](double x) { return std::isfinite(x) && x > 0; };
    if (!positive(p.saddle_level_density_ratio))
        throw Input_Error("the ratio of the level-density parameters must be a positive number");
    if (!positive(p.neutron_width_energy))
        throw Input_Error("the energy of the neutron width must be a positive number of MeV");
    if (!(p.energy_step >= Finest_Step && p.energy_step <= Coarsest_Step))
        throw Input_Error("the energy step must lie between 0.001 and 1 MeV");
}

double Neutron_Phase_Space(double U, double a) {
    if (!(U > 0)) return 0.0;
    // With y = sqrt(a U): [e^2y (4y^2 - 6y + 3) + 2y^2 - 3] / (4 a^2).  The
    // bracket is sum_n (2y)^n / n! (n - 1)(n - 3) over n >= 4 (the lower
    // powers cancel); below y = 2 that series is summed, as the closed form
    // would lose digits to the cancellation.
    const double y = std::sqrt(a * U);
    double bracket = 0;
    if (y < 2.0) {
        double term = std::pow(2.0 * y, 4) / 24.0;  // (2y)^n / n! from n = 4
        for (int n = 4; n < 60; ++n) {
            bracket += term * (n - 1.0) * (n - 3.0);
            term *= 2.0 * y / (n + 1);
        }
    } else {
        bracket = std::exp(2.0 * y) * (4.0 * y * y - 6.0 * y + 3.0) + 2.0 * y * y - 3.0;
    }
    return bracket / (4.0 * a * a);
}

double Fission_Phase_Space(double U, double a) {
    if (!(U > 0)) return 0.0;
    // With y = sqrt(a U): [e^2y (2y - 1) + 1] / (2 a).
    const double y = std::sqrt(a * U);
    return (std::expm1(2.0 * y) * (2.0 * y - 1.0) + 2.0 * y) / (2.0 * a);
}

std::vector<Chance> Fission_Chances(Nuclide compound, double excitation, const Nucleus_Data& data,
                                    const Chance_Parameters& p) {
    Validate(p);
    std::vector<Chance> chances;
    std::vector<Nuclei> nuclei{{excitation, 1.0, 0.0}};
    Nuclide nucleus = compound;
    double total = 0;
    for (int32_t i = 0; i < Most_Chances && !nuclei.empty() && nucleus.A - nucleus.Z > 1; ++i) {
        const Competition competition(nucleus, data, p);
        double fission = 0, fission_energy = 0;
        std::vector<Nuclei> emitting;
        for (const Nuclei& n : nuclei) {
            const Competition::Division d = competition.Divide(n);
            fission += n.number * d.fission;
            fission_energy += n.number * d.fission * d.fission_energy;
            if (d.emission > 0) emitting.push_back({n.energy, n.number * d.emission, n.width});
        }
        if (fission > 0) chances.push_back({i, fission, fission_energy / fission});
        total += fission;
        nuclei = Daughters(emitting, competition, excitation, p.energy_step);
        --nucleus.A;
    }
    if (!(total > 0)) return {{0, 1.0, excitation}};
    for (Chance& c : chances) c.probability /= total;
    return chances;
}

}  // namespace fission
