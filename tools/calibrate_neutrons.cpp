// Fits the parameters of the fragments' energy balance to the calibration
// figures and prints the figures against the evaluated U-235 yields
// (ENDF/B-VIII.1, MT454) and the energies of U-235 + thermal neutrons and
// Cf-252 spontaneous fission.
//
//   calibrate_neutrons [--fit] [ENDF_FILE]
//
// Without --fit it prints the figures for the built-in parameters.  With
// --fit it first fixes, in turn until they settle, the tip distance at
// scission from the mean pre-neutron TKE of U-235 + thermal neutrons, the
// pre-scission kinetic fraction from the prompt nu-bar of Cf-252, the
// least deformation energy from the mean laboratory energy of the U-235
// prompt neutrons and the yrast moment of inertia from the U-235 prompt
// nu-bar, and prints the figures for the fitted values.  Other systems'
// figures follow, for comparison with evaluations; nothing is fitted to
// them.  (The
// saddle's level-density ratio of multiple-chance fission keeps its value,
// fixed earlier by the Y(Z) figure at 14 MeV.)

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "endf/endf_reader.h"
#include "endf/yield_comparison.h"
#include "input/input_error.h"
#include "neutrons/multi_chance.h"
#include "neutrons/prompt_neutrons.h"
#include "results/run_calculation.h"
#include "results/yield_summaries.h"

namespace fission {
namespace {

constexpr int32_t A_CN = 236;

struct Reference {
    Yield_Maps maps;
    double nu_bar;  // A_CN - <A_L> - <A_H> of the post-neutron yields
};

Reference Reference_At(const Fission_Yield_Material& m, std::size_t energy) {
    Reference r;
    r.maps = Yield_Maps_Of(m.independent.at(energy).products);
    const Group_Masses g = Mean_Group_Masses(r.maps.by_mass, A_CN);
    r.nu_bar = A_CN - g.light - g.heavy;
    return r;
}

// Mean |ln ratio| of Y(A) after emission and of Y(Z), against the file.
struct Figures {
    double masses, elements;
};

Figures Compare(const Nuclide_Table& post, const Reference& ref) {
    const Yield_Comparison c =
        Compare_Yields({Positive_Map(post.By_Element(A_CN)), Positive_Map(post.By_Mass(A_CN))}, ref.maps);
    return {c.masses.mean_abs_log_ratio.value_or(NAN), c.elements.mean_abs_log_ratio.value_or(NAN)};
}

// The calibration figures (published values; neutrons/README.md cites them).
constexpr double U235_Kinetic_Energy = 170.93;  // mean pre-neutron TKE, U-235 + thermal n (MeV)
constexpr double U235_Lab_Energy = 2.00;        // mean lab energy of its prompt neutrons (MeV)
constexpr double Cf252_Nu_Bar = 3.759;          // prompt nu-bar of Cf-252 SF (MF1/MT456)
constexpr double U235_Nu_Bar = 2.419;           // prompt nu-bar of U-235 + thermal n

// The value in low..high at which `figure` of the parameter set to it
// crosses `target`, by bisection (the figure monotonic in it).
template <typename Set, typename Figure>
double Solve(Prompt_Neutron_Parameters& p, Set set, Figure figure, double target, double low, double high,
             bool rising) {
    for (int step = 0; step < 40; ++step) {
        set(p, 0.5 * (low + high));
        ((figure(p) < target) == rising ? low : high) = 0.5 * (low + high);
    }
    set(p, 0.5 * (low + high));
    return 0.5 * (low + high);
}

// Fits the tip distance to the U-235 TKE, the pre-scission kinetic
// fraction to the Cf-252 nu-bar, the least deformation energy to the mean
// lab energy of the U-235 neutrons and the yrast inertia fraction to the
// U-235 nu-bar, each in turn until none moves by more than 1e-5 of itself
// in a round (the four couple: the tip distance moves the Cf-252 nu-bar).
Prompt_Neutron_Parameters Fit(const Calculation_Result& u235, const Calculation_Result& cf252) {
    Prompt_Neutron_Parameters p;
    auto values = [](const Prompt_Neutron_Parameters& q) {
        return std::vector<double>{q.tip_distance, q.pre_scission_kinetic_fraction, q.least_deformation_energy,
                                   q.yrast_inertia_fraction};
    };
    for (int round = 0; round < 60; ++round) {
        const std::vector<double> before = values(p);
        Solve(p, [](Prompt_Neutron_Parameters& q, double x) { q.tip_distance = x; },
              [&](const Prompt_Neutron_Parameters& q) { return Emit_Prompt_Neutrons(u235, q).energies.total_kinetic_energy; },
              U235_Kinetic_Energy, 0.0, 10.0, false);
        Solve(p, [](Prompt_Neutron_Parameters& q, double x) { q.pre_scission_kinetic_fraction = x; },
              [&](const Prompt_Neutron_Parameters& q) { return Emit_Prompt_Neutrons(cf252, q).nu_bar; }, Cf252_Nu_Bar,
              0.0, 1.0, false);
        Solve(p, [](Prompt_Neutron_Parameters& q, double x) { q.least_deformation_energy = x; },
              [&](const Prompt_Neutron_Parameters& q) {
                  return Emit_Prompt_Neutrons(u235, q).energies.prompt_neutron_mean_energy_lab;
              },
              U235_Lab_Energy, 0.5, 10.0, false);
        Solve(p, [](Prompt_Neutron_Parameters& q, double x) { q.yrast_inertia_fraction = x; },
              [&](const Prompt_Neutron_Parameters& q) { return Emit_Prompt_Neutrons(u235, q).nu_bar; }, U235_Nu_Bar,
              0.1, 2.0, true);
        const std::vector<double> after = values(p);
        bool settled = true;
        for (std::size_t i = 0; i < after.size(); ++i) settled = settled && std::fabs(after[i] - before[i]) <= 1e-5 * after[i];
        if (settled) break;
    }
    return p;
}

// Pre-neutron yields by mass, summed over the channels.
std::vector<double> Pre_Neutron_Mass_Yields(const Calculation_Result& r) {
    std::vector<double> y(static_cast<std::size_t>(r.compound.A) + 1, 0.0);
    for (int k = 0; k < Channels; ++k) {
        const std::vector<double> channel = Mass_Yields(r, k);
        for (std::size_t A = 0; A < y.size(); ++A) y[A] += channel[A];
    }
    return y;
}

void Print_Thermal(const Case& c, const Calculation_Result& thermal, const Prompt_Neutron_Parameters& p,
                   const Reference& ref) {
    const Post_Neutron_Result post = Emit_Prompt_Neutrons(thermal, p);
    const Figures f = Compare(post.yield, ref);
    const std::vector<double> y = Pre_Neutron_Mass_Yields(thermal);
    const auto [light, heavy] = Light_And_Heavy_Neutrons(y, post.nu_by_mass, thermal.compound.A);
    std::printf("%s: nu-bar %.4f (file %.4f, %+.2f %%), light %.3f heavy %.3f, width of P(nu) %.3f, "
                "<E_n> %.3f MeV (fragment frame)\n",
                Case_Description(c).c_str(), post.nu_bar, ref.nu_bar, 100.0 * (post.nu_bar / ref.nu_bar - 1.0),
                light, heavy, Multiplicity_Width(post.multiplicity), post.mean_neutron_energy);
    std::printf("  mean |ln ratio|: Y(A) post-neutron %.4f, Y(Z) %.4f\n", f.masses, f.elements);
    std::printf("  TKE %.2f MeV (width %.2f), after the neutrons %.2f; <E_n> lab %.3f MeV; gamma rays %.2f of %.2f MeV\n",
                post.energies.total_kinetic_energy, post.energies.total_kinetic_energy_width, post.energies.post_neutron_kinetic_energy,
                post.energies.prompt_neutron_mean_energy_lab, post.energies.prompt_gamma_multiplicity, post.energies.prompt_gamma_energy);
    std::printf("  nu(A) where the yield is above 0.5 %%:");
    for (std::size_t A = 0; A < y.size(); ++A)
        if (y[A] > 0.005) std::printf(" %zu:%.2f", A, post.nu_by_mass[A]);
    std::printf("\n  P(nu):");
    for (double q : post.multiplicity)
        if (q >= 5e-5) std::printf(" %.4f", q);
    std::printf("\n");
}

// The energy figures of a case.
void Print_Energies(const Case& c, const Calculation_Result& r, const Prompt_Neutron_Parameters& p) {
    const Post_Neutron_Result post = Emit_Prompt_Neutrons(r, p);
    const std::vector<double> y = Pre_Neutron_Mass_Yields(r);
    const auto [light, heavy] = Light_And_Heavy_Neutrons(y, post.nu_by_mass, r.compound.A);
    std::printf("%s: nu-bar %.4f, width of P(nu) %.3f, light %.3f heavy %.3f\n", Case_Description(c).c_str(),
                post.nu_bar, Multiplicity_Width(post.multiplicity), light, heavy);
    std::printf("  TKE %.2f MeV (width %.2f), after the neutrons %.2f, TXE %.2f, Q %.2f; <E_n> lab %.3f MeV "
                "(fragment frame %.3f); gamma rays %.2f of %.2f MeV\n",
                post.energies.total_kinetic_energy, post.energies.total_kinetic_energy_width, post.energies.post_neutron_kinetic_energy,
                post.energies.total_excitation_energy, post.energies.balance.q_value, post.energies.prompt_neutron_mean_energy_lab,
                post.mean_neutron_energy, post.energies.prompt_gamma_multiplicity, post.energies.prompt_gamma_energy);
}

Figures Multi_Chance_Figures(const Case& c, const Multi_Chance_Parameters& p, const Reference& ref, bool print) {
    const Multi_Chance_Result m = Calculate_Multi_Chance(Calculate(c), p);
    const Figures f = Compare(m.post_neutron_yield, ref);
    if (print) {
        std::printf("%s: E* %.3f MeV, chances", Case_Description(c).c_str(), m.excitation_energy);
        for (const Fission_Chance& ch : m.chances)
            std::printf(" [%d n: %.3f at %.2f MeV, prompt nu-bar %.3f, TKE %.2f, TXE %.2f]", ch.neutrons_before,
                        ch.probability, ch.result.excitation_energy, ch.post_neutron.nu_bar,
                        ch.post_neutron.energies.total_kinetic_energy, ch.post_neutron.energies.total_excitation_energy);
        std::printf("\n  nu-bar %.4f (pre-fission %.3f, prompt %.3f; file %.4f), <E_n> %.3f MeV\n", m.nu_bar,
                    m.pre_fission_neutrons, m.prompt_neutrons, ref.nu_bar, m.mean_neutron_energy);
        std::printf("  mean |ln ratio|: Y(A) post-neutron %.4f, Y(Z) %.4f\n", f.masses, f.elements);
        const Fission_Energies& e = m.energies;
        std::printf("  combined: TKE %.2f MeV (width %.2f), after the neutrons %.2f, TXE %.2f; <E_n> lab %.3f MeV "
                    "(all neutrons); gamma rays %.2f of %.2f MeV\n",
                    e.total_kinetic_energy, e.total_kinetic_energy_width, e.post_neutron_kinetic_energy,
                    e.total_excitation_energy, e.prompt_neutron_mean_energy_lab, e.prompt_gamma_multiplicity,
                    e.prompt_gamma_energy);
    }
    return f;
}

// The figures of cases outside the calibration, printed for comparison
// with evaluations (never fitted): thermal fission of other actinides and
// U-235 at higher energies, over the chances.
void Print_Other_Systems(const Multi_Chance_Parameters& p) {
    const Case cases[] = {{{92, 233}, Projectile::neutron, 2.53e-8, 0}, {{94, 239}, Projectile::neutron, 2.53e-8, 0},
                          {{94, 241}, Projectile::neutron, 2.53e-8, 0}, {{93, 237}, Projectile::neutron, 2.53e-8, 0},
                          {{95, 241}, Projectile::neutron, 2.53e-8, 0}, {{92, 235}, Projectile::neutron, 2.0, 0},
                          {{92, 235}, Projectile::neutron, 5.0, 0}};
    for (const Case& c : cases) {
        const Calculation_Result r = Calculate(c);
        const Multi_Chance_Result m = Calculate_Multi_Chance(r, p);
        const Post_Neutron_Result& first = m.chances.front().post_neutron;
        std::printf("%s: nu-bar %.4f (pre-fission %.3f); first chance: TKE %.2f, Q %.2f, TXE %.2f, "
                    "post-neutron KE %.2f, <E_n> lab %.3f MeV\n",
                    Case_Description(c).c_str(), m.nu_bar, m.pre_fission_neutrons, first.energies.total_kinetic_energy,
                    first.energies.balance.q_value, first.energies.total_excitation_energy, first.energies.post_neutron_kinetic_energy,
                    first.energies.prompt_neutron_mean_energy_lab);
    }
}

int Run(int argc, char** argv) {
    bool fit = false;
    std::string path = std::string(SOURCE_DIR) + "/data/evaluated/nfy-092_U_235.endf";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fit")
            fit = true;
        else
            path = arg;
    }
    Fission_Yield_Material file;
    try {
        file = Read_Endf6_File(path);
    } catch (const Input_Error& e) {
        std::fprintf(stderr, "calibrate_neutrons: %s\n", e.what());
        return 2;
    }
    const Reference thermal_ref = Reference_At(file, 0), fast_ref = Reference_At(file, 1),
                    high_ref = Reference_At(file, 2);
    const Case thermal_case{{92, 235}, Projectile::neutron, 2.53e-8, 0};
    const Case fast_case{{92, 235}, Projectile::neutron, 0.5, 0};
    const Case high_case{{92, 235}, Projectile::neutron, 14.0, 0};
    const Calculation_Result thermal = Calculate(thermal_case);

    Multi_Chance_Parameters p;
    const Case cf_case{{98, 252}, Projectile::spontaneous, 0, 0};
    const Calculation_Result cf252 = Calculate(cf_case);
    if (fit) {
        p.prompt = Fit(thermal, cf252);
        std::printf("fitted: tip_distance %.4f fm, pre_scission_kinetic_fraction %.4f, least_deformation_energy %.4f "
                    "MeV, yrast_inertia_fraction %.4f\n",
                    p.prompt.tip_distance, p.prompt.pre_scission_kinetic_fraction, p.prompt.least_deformation_energy,
                    p.prompt.yrast_inertia_fraction);
    }
    Print_Thermal(thermal_case, thermal, p.prompt, thermal_ref);
    Print_Energies(cf_case, cf252, p.prompt);
    Multi_Chance_Figures(fast_case, p, fast_ref, true);
    Multi_Chance_Figures(high_case, p, high_ref, true);
    Print_Other_Systems(p);
    return 0;
}

}  // namespace
}  // namespace fission

int main(int argc, char** argv) {
    try {
        return fission::Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "calibrate_neutrons: %s\n", e.what());
        return 1;
    }
}
