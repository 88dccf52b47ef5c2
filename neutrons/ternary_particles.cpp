#include "neutrons/ternary_particles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fission {

namespace {

// A light particle as measured in the spontaneous fission of Cf-252: its
// yield per fission (Whetstone and Thomas 1967) and mean kinetic energy
// (MeV): 4He 15.7 and 6He 12.3 (Y. N. Kopatch et al., Phys. Rev. C 65
// (2002) 044614); the hydrogen isotopes about 8.4, the tritons' (8He taken
// as 6He), the mean energy of a particle changing little from one system to
// another (S. Vermote, thesis, Ghent University 2009).
struct Measured_Particle {
    int32_t Z, A;
    double californium_yield;
    double mean_kinetic_energy;
};

constexpr double Californium_Alphas = 3.27e-3;

constexpr std::array<Measured_Particle, 6> Particles = {{
    {1, 1, 5.1e-5, 8.4},
    {1, 2, 2.0e-5, 8.4},
    {1, 3, 1.90e-4, 8.4},
    {2, 4, Californium_Alphas, 15.7},
    {2, 6, 7.8e-5, 12.3},
    {2, 8, 5.9e-6, 12.3},
}};

// Long-range alphas per fission of the nucleus at E*.
double Alphas(Nuclide fissioning, double excitation, const Ternary_Parameters& p) {
    const double fissility = static_cast<double>(fissioning.Z) * fissioning.Z / fissioning.A;
    const double cold = std::max(0.0, p.alpha_reference + p.alpha_slope * (fissility - p.reference_fissility));
    const double falling_energy = p.thermal_excitation / std::log(p.spontaneous_over_thermal);
    return cold * std::exp(-std::max(excitation, 0.0) / falling_energy);
}

// The sum over fissions of several nuclei, each weighted by its share.
void Add_Scaled(std::vector<Ternary_Particle>& sum, const std::vector<Ternary_Particle>& part, double share) {
    if (sum.empty()) {
        sum = part;
        for (Ternary_Particle& t : sum) t.yield = 0;
    }
    for (std::size_t i = 0; i < sum.size() && i < part.size(); ++i) sum[i].yield += share * part[i].yield;
}

}  // namespace

std::vector<Ternary_Particle> Ternary_Particles(Nuclide fissioning, double excitation, const Ternary_Parameters& p) {
    const double alphas = Alphas(fissioning, excitation, p);
    std::vector<Ternary_Particle> out;
    for (const Measured_Particle& m : Particles)
        out.push_back({m.Z, m.A, alphas * m.californium_yield / Californium_Alphas, m.mean_kinetic_energy});
    return out;
}

std::vector<Ternary_Particle> Ternary_Particles(const Calculation_Result& r) {
    return Ternary_Particles(r.compound, r.excitation_energy);
}

std::vector<Ternary_Particle> Ternary_Particles(const Multi_Chance_Result& m) {
    std::vector<Ternary_Particle> sum;
    for (const Fission_Chance& c : m.chances) Add_Scaled(sum, Ternary_Particles(c.result), c.probability);
    return sum;
}

double Ternary_Yield(const std::vector<Ternary_Particle>& particles) {
    double sum = 0;
    for (const Ternary_Particle& t : particles) sum += t.yield;
    return sum;
}

double Ternary_Kinetic_Energy(const std::vector<Ternary_Particle>& particles) {
    double sum = 0;
    for (const Ternary_Particle& t : particles) sum += t.yield * t.mean_kinetic_energy;
    return sum;
}

}  // namespace fission
