#include "neutrons/multi_chance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calculation/u_yields.h"
#include "neutrons/evaporation.h"
#include "neutrons/nucleus_data.h"
#include "neutrons/laboratory_emission.h"
#include "results/run_calculation.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

// The chances the calculation can treat: up to the first nucleus it
// refuses; the first chance alone if that leaves none.
std::vector<Chance> Treatable(std::vector<Chance> chances, Nuclide compound, double excitation) {
    const auto refused = std::find_if(chances.begin(), chances.end(), [&](const Chance& c) {
        return !U_Yields_Supported(compound.Z - c.protons_before, compound.A - c.neutrons_before - c.protons_before);
    });
    chances.erase(refused, chances.end());
    double total = 0;
    for (const Chance& c : chances) total += c.probability;
    if (!(total > 0)) return {{0, 1.0, excitation}};
    for (Chance& c : chances) c.probability /= total;
    return chances;
}

// The separation energies of the particles emitted before a chance,
// together: the protons' from the compound nucleus, then the neutrons'
// (the sum is the difference of the binding energies, whatever the order).
double Spent_On(const Chance& chance, Nuclide compound, const Nucleus_Data& data) {
    double spent = 0;
    for (int32_t p = 0; p < chance.protons_before; ++p)
        spent += data.Proton_Separation_Energy(compound.Z - p, compound.A - p);
    const Nuclide after{compound.Z - chance.protons_before, compound.A - chance.protons_before};
    for (int32_t n = 0; n < chance.neutrons_before; ++n) spent += data.Separation_Energy(after.Z, after.A - n);
    return spent;
}

Calculation_Result Calculate_Chance(const Calculation_Result& first, const Chance& chance) {
    if (chance.neutrons_before == 0 && chance.protons_before == 0) return first;
    const Nuclide nucleus{first.compound.Z - chance.protons_before,
                          first.compound.A - chance.neutrons_before - chance.protons_before};
    return Calculate(Case{nucleus, Projectile::excitation, chance.excitation_energy, first.input.spin});
}

// The temperature whose evaporation spectrum, cut at U, has the given mean
// energy (below 2U/3, the mean of the cut alone), by bisection.
double Temperature_Of_Mean(double mean, double U) {
    double low = 0, high = mean;  // the mean is at most 2T
    for (int step = 0; step < 60; ++step) {
        const double T = 0.5 * (low + high);
        (Mean_Evaporation_Energy(U, T) < mean ? low : high) = T;
    }
    return 0.5 * (low + high);
}

// A weighted mean over the chances of a value per mass number, each chance
// weighted by its share times its pre-neutron mass yields.
std::vector<double> By_Mass_Over_Chances(const std::vector<Fission_Chance>& chances, std::size_t masses,
                                         const std::vector<std::vector<double>>& yields,
                                         const std::vector<double>& (*value)(const Fission_Chance&)) {
    std::vector<double> sum(masses, 0.0), weight(masses, 0.0);
    for (std::size_t i = 0; i < chances.size(); ++i) {
        const std::vector<double>& v = value(chances[i]);
        for (std::size_t A = 0; A < masses && A < v.size() && A < yields[i].size(); ++A) {
            sum[A] += chances[i].probability * yields[i][A] * v[A];
            weight[A] += chances[i].probability * yields[i][A];
        }
    }
    for (std::size_t A = 0; A < masses; ++A) sum[A] = weight[A] > 0 ? sum[A] / weight[A] : 0.0;
    return sum;
}

// The chances' energies combined, the pre-fission neutrons counted.
void Combine_Energies(Multi_Chance_Result& out, const std::vector<std::vector<double>>& yields,
                      double excitation_above_first_separation) {
    if (out.chances.size() == 1 && out.chances[0].neutrons_before == 0 && out.chances[0].protons_before == 0) {
        out.energies = out.chances[0].post_neutron.energies;  // the single calculation's, exactly
        return;
    }
    Fission_Energies& x = out.energies;
    Energy_Balance& b = x.balance;
    std::vector<double> neutron_density(Spectrum_Energies().size(), 0.0);
    Spectrum_Sum pre_fission;
    double kinetic_square = 0, neutron_lab_energy = 0;
    for (const Fission_Chance& c : out.chances) {
        const double p = c.probability;
        const Fission_Energies& e = c.post_neutron.energies;
        const Energy_Balance& eb = e.balance;
        for (auto [sum, value] : {std::pair{&b.compound_excitation, eb.compound_excitation}, {&b.q_value, eb.q_value},
                                  {&b.total_kinetic_energy, eb.total_kinetic_energy},
                                  {&b.total_excitation_energy, eb.total_excitation_energy},
                                  {&b.deformation_energy, eb.deformation_energy},
                                  {&b.rotational_energy, eb.rotational_energy},
                                  {&b.intrinsic_excitation, eb.intrinsic_excitation},
                                  {&b.separation_energy, eb.separation_energy},
                                  {&b.neutron_kinetic_energy, eb.neutron_kinetic_energy},
                                  {&b.gamma_energy, eb.gamma_energy},
                                  {&b.post_neutron_kinetic_energy, eb.post_neutron_kinetic_energy},
                                  {&b.neutron_lab_energy, eb.neutron_lab_energy},
                                  {&x.prompt_gamma_multiplicity, e.prompt_gamma_multiplicity}})
            *sum += p * value;
        out.pre_fission_separation_energy += p * c.pre_fission_separation_energy;
        out.pre_fission_kinetic_energy += p * c.pre_fission_kinetic_energy;
        out.pre_fission_proton_kinetic_energy += p * c.pre_fission_proton_kinetic_energy;
        kinetic_square += p * (e.total_kinetic_energy_width * e.total_kinetic_energy_width +
                               e.total_kinetic_energy * e.total_kinetic_energy);
        neutron_lab_energy += p * (eb.neutron_lab_energy + c.pre_fission_kinetic_energy);
        for (std::size_t i = 0; i < neutron_density.size() && i < e.prompt_neutron_spectrum.size(); ++i)
            neutron_density[i] += p * c.post_neutron.nu_bar * e.prompt_neutron_spectrum[i];
        if (x.prompt_gamma_spectrum.size() < e.prompt_gamma_spectrum.size())
            x.prompt_gamma_spectrum.resize(e.prompt_gamma_spectrum.size(), 0.0);
        for (std::size_t i = 0; i < e.prompt_gamma_spectrum.size(); ++i)
            x.prompt_gamma_spectrum[i] += p * e.prompt_gamma_spectrum[i];
        if (c.neutrons_before > 0) {
            const double mean = c.pre_fission_kinetic_energy / c.neutrons_before;
            const double U = std::max(excitation_above_first_separation, 1.6 * mean);
            pre_fission.Add_Neutrons(p * c.neutrons_before, Temperature_Of_Mean(mean, U), U, 0.0);
        }
    }
    x.total_kinetic_energy = b.total_kinetic_energy;
    x.total_kinetic_energy_width = std::sqrt(std::max(kinetic_square - b.total_kinetic_energy * b.total_kinetic_energy, 0.0));
    x.post_neutron_kinetic_energy = b.post_neutron_kinetic_energy;
    x.total_excitation_energy = b.total_excitation_energy;
    x.prompt_gamma_energy = b.gamma_energy;
    x.prompt_neutron_energy = neutron_lab_energy;
    x.prompt_neutron_mean_energy_lab = out.nu_bar > 0 ? neutron_lab_energy / out.nu_bar : 0.0;
    x.spectrum_energy = Spectrum_Energies();
    const std::vector<double> pre = pre_fission.Densities(false);
    for (std::size_t i = 0; i < neutron_density.size(); ++i) neutron_density[i] += pre[i];
    const double total = Spectrum_Integral(neutron_density);
    if (total > 0)
        for (double& d : neutron_density) d /= total;
    x.prompt_neutron_spectrum = std::move(neutron_density);
    const std::size_t masses = static_cast<std::size_t>(out.compound.A) + 1;
    x.kinetic_energy_A = By_Mass_Over_Chances(out.chances, masses, yields, [](const Fission_Chance& c) -> const std::vector<double>& {
        return c.post_neutron.energies.kinetic_energy_A;
    });
    x.gamma_multiplicity_by_mass = By_Mass_Over_Chances(out.chances, masses, yields, [](const Fission_Chance& c) -> const std::vector<double>& {
        return c.post_neutron.energies.gamma_multiplicity_by_mass;
    });
    x.gamma_energy_by_mass = By_Mass_Over_Chances(out.chances, masses, yields, [](const Fission_Chance& c) -> const std::vector<double>& {
        return c.post_neutron.energies.gamma_energy_by_mass;
    });
}

void Combine(Multi_Chance_Result& out, double excitation_above_first_separation) {
    Nuclide_Box pre_box, post_box;
    for (const Fission_Chance& c : out.chances) {
        pre_box = Enclosing_Box(pre_box, c.result.box);
        post_box = Enclosing_Box(post_box, c.post_neutron.yield.Box());
    }
    out.pre_neutron_yield = Nuclide_Table(pre_box);
    out.post_neutron_yield = Nuclide_Table(post_box);
    const std::size_t masses = static_cast<std::size_t>(out.compound.A) + 1;
    std::vector<double> neutrons_by_mass(masses, 0.0), yield_by_mass(masses, 0.0);
    std::vector<std::vector<double>> chance_yields;  // pre-neutron Y(A) of each chance
    double kinetic = 0;
    for (const Fission_Chance& c : out.chances) {
        const Calculation_Result& r = c.result;
        std::vector<double>& chance_yield = chance_yields.emplace_back(masses, 0.0);
        for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
            for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z)
                out.pre_neutron_yield.Add(N, Z, c.probability * r.yield[r.box.Index(N, Z)]);
        out.post_neutron_yield.Add_Scaled(c.post_neutron.yield, c.probability);
        for (int k = 0; k < Channels; ++k) {
            const std::vector<double> y = Mass_Yields(r, k);
            for (std::size_t A = 0; A < y.size() && A < masses; ++A) {
                chance_yield[A] += y[A];
                yield_by_mass[A] += c.probability * y[A];
                neutrons_by_mass[A] += c.probability * y[A] * c.post_neutron.nu_by_mass[A];
            }
        }
        out.pre_fission_neutrons += c.probability * c.neutrons_before;
        out.pre_fission_protons += c.probability * c.protons_before;
        out.prompt_neutrons += c.probability * c.post_neutron.nu_bar;
        kinetic += c.probability * (c.pre_fission_kinetic_energy +
                                    c.post_neutron.nu_bar * c.post_neutron.mean_neutron_energy);
        const std::vector<double>& p = c.post_neutron.multiplicity;
        const std::size_t shift = static_cast<std::size_t>(c.neutrons_before);
        if (out.multiplicity.size() < p.size() + shift) out.multiplicity.resize(p.size() + shift, 0.0);
        for (std::size_t n = 0; n < p.size(); ++n) out.multiplicity[n + shift] += c.probability * p[n];
    }
    out.nu_by_mass.assign(masses, 0.0);
    for (std::size_t A = 0; A < masses; ++A)
        if (yield_by_mass[A] > 0) out.nu_by_mass[A] = neutrons_by_mass[A] / yield_by_mass[A];
    out.nu_bar = out.pre_fission_neutrons + out.prompt_neutrons;
    out.mean_neutron_energy = out.nu_bar > 0 ? kinetic / out.nu_bar : 0.0;
    Combine_Energies(out, chance_yields, excitation_above_first_separation);
}

}  // namespace

Multi_Chance_Result Calculate_Multi_Chance(const Calculation_Result& first, const Multi_Chance_Parameters& p) {
    Neutron_Cascade::Known_Thresholds none;
    return Calculate_Multi_Chance(first, p, none);
}

Multi_Chance_Result Calculate_Multi_Chance(const Calculation_Result& first, const Multi_Chance_Parameters& p,
                                           Neutron_Cascade::Known_Thresholds& thresholds) {
    Validate(p.chances);
    Validate(p.prompt);
    Multi_Chance_Result out;
    out.compound = first.compound;
    out.excitation_energy = first.excitation_energy;
    std::vector<Chance> chances;
    std::vector<double> separation;  // of the particles emitted before each chance, together
    double first_separation = 0;     // of the compound nucleus
    {
        const Model_Nucleus_Data data;
        chances = Treatable(Fission_Chances(out.compound, out.excitation_energy, data, p.chances), out.compound,
                            out.excitation_energy);
        first_separation = data.Separation_Energy(out.compound.Z, out.compound.A);
        for (const Chance& chance : chances) separation.push_back(Spent_On(chance, out.compound, data));
        if (data.Untabulated_Nuclei() > 0) out.diagnostics = "fission chances: " + data.Untabulated_Note();
    }
    for (std::size_t i = 0; i < chances.size(); ++i) {
        Fission_Chance f;
        f.neutrons_before = chances[i].neutrons_before;
        f.probability = chances[i].probability;
        f.result = Calculate_Chance(first, chances[i]);
        // What the chance's calculation starts from (its excitation as it took it).
        f.protons_before = chances[i].protons_before;
        f.pre_fission_proton_kinetic_energy = chances[i].proton_kinetic_energy;
        f.pre_fission_kinetic_energy = out.excitation_energy - separation[i] - f.result.excitation_energy -
                                       f.pre_fission_proton_kinetic_energy;
        f.pre_fission_separation_energy = separation[i];
        f.post_neutron = Emit_Prompt_Neutrons(f.result, p.prompt, thresholds);
        if (!f.post_neutron.diagnostics.empty())
            out.diagnostics += "fragments of " + Nuclide_Name(f.result.compound) + ": " + f.post_neutron.diagnostics;
        out.chances.push_back(std::move(f));
    }
    Combine(out, out.excitation_energy - first_separation);
    return out;
}

}  // namespace fission
