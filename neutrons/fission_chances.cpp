#include "neutrons/fission_chances.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "input/input_error.h"

namespace fission {

namespace {

// Most chances followed; each takes a particle and its separation energy,
// so even the highest excitation the calculation accepts ends well before.
constexpr int32_t Most_Chances = 40;

// e^2 (MeV fm), the proton's mass (MeV) and hbar c (MeV fm), CODATA 2018.
constexpr double Charge_Squared = 1.43996448;
constexpr double Proton_Mass = 938.27208816;
constexpr double Hbar_C = 197.3269804;

// The distance (fm) of the centres of a proton and the daughter of a
// nucleus of mass A at the top of their Coulomb barrier.
double Barrier_Radius(int32_t A, const Chance_Parameters& p) {
    return p.coulomb_radius * (std::cbrt(static_cast<double>(A - 1)) + 1.0) + p.coulomb_distance;
}

// Nuclei at one excitation energy: a point (width 0) or a grid cell of the
// given width centred on `energy`; and the kinetic energy the protons they
// emitted before took away, per nucleus.
struct Nuclei {
    double energy;
    double number;
    double width;
    double proton_energy = 0;
};

// How an emitted particle leaves a nucleus at excitation E: the daughter
// keeps at most E - threshold (the separation energy, and a proton's
// Coulomb barrier), spread by (eps - barrier) rho(E - S - eps - gap), with
// the daughter's pairing gap and level-density parameter.
struct Emission {
    double threshold;
    double barrier;  // the least kinetic energy of the particle (0 for a neutron)
    double gap;
    double a;
    bool proton;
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
          neutron_factor_(2.0 * std::pow(static_cast<double>(nucleus.A - 1), 2.0 / 3.0) / p.neutron_width_energy),
          barrier_(Proton_Coulomb_Barrier(nucleus.Z, nucleus.A, p)),
          proton_threshold_(data.Proton_Separation_Energy(nucleus.Z, nucleus.A) + barrier_),
          proton_gap_(data.Pairing_Gap(nucleus.Z - 1, nucleus.A - 1)),
          proton_factor_(Proton_Width_Factor(nucleus.A, p)),
          least_proton_ratio_(p.least_proton_width_ratio) {}

    Emission Neutron() const { return {separation_, 0.0, daughter_gap_, a_n_, false}; }
    Emission Proton() const { return {proton_threshold_, barrier_, proton_gap_, a_n_, true}; }

    // The fissioning share of the nuclei and their mean excitation; the
    // share that emits a particle, and the part of it that are protons.
    // The rest decays by gamma rays.
    struct Division {
        double fission = 0, fission_energy = 0, emission = 0, proton_share = 0;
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
        const double neutron = Neutron_Width(nuclei.energy), proton = Proton_Width(nuclei.energy);
        if (neutron > 0 || proton > 0) {
            d.emission = 1.0 - d.fission;
            d.proton_share = proton / (neutron + proton);
        }
        return d;
    }

private:
    // (2s + 1) 2 m_p R_b^2 / hbar^2, R_b the radius of the barrier.
    static double Proton_Width_Factor(int32_t A, const Chance_Parameters& p) {
        const double radius = Barrier_Radius(A, p);
        return 4.0 * Proton_Mass * radius * radius / (Hbar_C * Hbar_C);
    }
    double Neutron_Width(double E) const {
        return neutron_factor_ * Neutron_Phase_Space(E - separation_ - daughter_gap_, a_n_);
    }
    // The proton width where it matters, else 0.
    double Proton_Width(double E) const {
        const double proton = proton_factor_ * Neutron_Phase_Space(E - proton_threshold_ - proton_gap_, a_n_);
        return proton > 0 && proton >= least_proton_ratio_ * Neutron_Width(E) ? proton : 0.0;
    }
    double Fission_Probability(double E) const {
        const double fission = Fission_Phase_Space(E - fission_threshold_, a_f_);
        const double emission = Neutron_Width(E) + Proton_Width(E);
        return fission + emission > 0 ? fission / (fission + emission) : 0.0;
    }

    double fission_threshold_, separation_, daughter_gap_, a_n_, a_f_, neutron_factor_;
    double barrier_, proton_threshold_, proton_gap_, proton_factor_, least_proton_ratio_;
};

// The daughters of the emitting nuclei, on the grid of cells of width h
// centred on top - (t + 1/2) h.  From excitation E a neutron of kinetic
// energy eps leaves E - S - eps; the spectrum is eps rho(E - S - eps - gap),
// over residual excitations from the daughter's pairing gap up to E - S (a
// proton's the same with its Coulomb barrier in S and eps - V for eps).
// Sums over the grid make the work linear in the number of cells.
std::vector<Nuclei> Daughters(const std::vector<Nuclei>& emitting, const Emission& e, double top, double h) {
    const double gap = e.gap;
    if (!(top - gap > 0.5 * h)) return {};
    const std::size_t cells = static_cast<std::size_t>(std::floor((top - gap) / h - 0.5)) + 1;
    auto energy = [&](std::size_t t) { return top - (static_cast<double>(t) + 0.5) * h; };
    // Level density of every cell, scaled to the highest for range.
    const double a = e.a;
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
    // each group enters the two running sums at its first cell.  The
    // protons' kinetic energy goes along the same way: what the group's
    // protons took before, and a proton's own U - E_t + V.
    std::vector<double> start(cells, 0.0), start_U(cells, 0.0);
    std::vector<double> start_carried(cells, 0.0), start_U_carried(cells, 0.0), start_UU(cells, 0.0);
    bool carried = e.proton;
    for (const Nuclei& n : emitting) {
        const double U = n.energy - e.threshold;
        const double first_cell = std::ceil((top - U) / h - 0.5);
        if (!(first_cell < static_cast<double>(cells))) continue;
        const std::size_t first = static_cast<std::size_t>(std::max(first_cell, 0.0));
        const double norm = U * from_rho[first] - from_e_rho[first];
        if (!(norm > 0)) continue;
        start[first] += n.number / norm;
        start_U[first] += n.number * U / norm;
        if (n.proton_energy == 0 && !e.proton) continue;
        carried = true;
        start_carried[first] += n.number * n.proton_energy / norm;
        start_U_carried[first] += n.number * U * n.proton_energy / norm;
        start_UU[first] += n.number * U * U / norm;
    }
    std::vector<Nuclei> out;
    double share = 0, share_U = 0, share_carried = 0, share_U_carried = 0, share_UU = 0;
    for (std::size_t t = 0; t < cells; ++t) {
        share += start[t];
        share_U += start_U[t];
        const double number = rho[t] * (share_U - energy(t) * share);
        double proton_energy = 0;
        if (carried) {
            share_carried += start_carried[t];
            share_U_carried += start_U_carried[t];
            share_UU += start_UU[t];
            const double E = energy(t), weight = share_U - E * share;
            double kinetic = share_U_carried - E * share_carried;
            if (e.proton) kinetic += share_UU - 2.0 * E * share_U + E * E * share + e.barrier * weight;
            if (weight > 0) proton_energy = kinetic / weight;
        }
        if (number > 0) out.push_back({energy(t), number, h, proton_energy});
    }
    return out;
}

// Two populations on the same grid, as one: cells at the same energy add.
std::vector<Nuclei> Merged(const std::vector<Nuclei>& a, const std::vector<Nuclei>& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    std::vector<Nuclei> out;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].energy > b[j].energy)) {
            out.push_back(a[i++]);
        } else if (i == a.size() || b[j].energy > a[i].energy) {
            out.push_back(b[j++]);
        } else {
            const double number = a[i].number + b[j].number;
            out.push_back({a[i].energy, number, a[i].width,
                           (a[i].number * a[i].proton_energy + b[j].number * b[j].proton_energy) / number});
            ++i;
            ++j;
        }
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
    if (!positive(p.coulomb_radius)) throw Input_Error("the Coulomb radius constant must be a positive number of fm");
    if (!(std::isfinite(p.coulomb_distance) && p.coulomb_distance >= 0))
        throw Input_Error("the Coulomb distance of the surfaces must be a number of fm, 0 or more");
    if (!(p.least_proton_width_ratio >= 0))
        throw Input_Error("the least ratio of the proton width must be a number, 0 or more");
}

double Proton_Coulomb_Barrier(int32_t Z, int32_t A, const Chance_Parameters& p) {
    if (Z < 2 || A < 2) return 0.0;
    return Charge_Squared * (Z - 1) / Barrier_Radius(A, p);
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
    // The nuclei after k particles, by the protons among them.
    std::map<int32_t, std::vector<Nuclei>> after{{0, {{excitation, 1.0, 0.0}}}};
    double total = 0;
    for (int32_t k = 0; k < Most_Chances && !after.empty(); ++k) {
        std::map<int32_t, std::vector<Nuclei>> next;
        for (const auto& [protons, nuclei] : after) {
            const Nuclide nucleus{compound.Z - protons, compound.A - k};
            if (nucleus.A - nucleus.Z <= 1 || nucleus.Z <= 1) continue;
            const Competition competition(nucleus, data, p);
            double fission = 0, fission_energy = 0, proton_energy = 0;
            std::vector<Nuclei> neutron_emitting, proton_emitting;
            for (const Nuclei& n : nuclei) {
                const Competition::Division d = competition.Divide(n);
                fission += n.number * d.fission;
                fission_energy += n.number * d.fission * d.fission_energy;
                proton_energy += n.number * d.fission * n.proton_energy;
                if (!(d.emission > 0)) continue;
                const double emitting = n.number * d.emission;
                if (d.proton_share < 1) neutron_emitting.push_back({n.energy, emitting * (1.0 - d.proton_share), n.width, n.proton_energy});
                if (d.proton_share > 0) proton_emitting.push_back({n.energy, emitting * d.proton_share, n.width, n.proton_energy});
            }
            if (fission > 0)
                chances.push_back({k - protons, fission, fission_energy / fission, protons, proton_energy / fission});
            total += fission;
            const auto add = [&](int32_t key, std::vector<Nuclei> daughters) {
                if (!daughters.empty()) next[key] = Merged(next[key], daughters);
            };
            add(protons, Daughters(neutron_emitting, competition.Neutron(), excitation, p.energy_step));
            if (!proton_emitting.empty())
                add(protons + 1, Daughters(proton_emitting, competition.Proton(), excitation, p.energy_step));
        }
        after = std::move(next);
    }
    if (!(total > 0)) return {{0, 1.0, excitation}};
    for (Chance& c : chances) c.probability /= total;
    return chances;
}

}  // namespace fission
