#include "presentation/energy_tables.h"

#include <cstddef>
#include <string>
#include <vector>

#include "neutrons/ternary_particles.h"
#include "presentation/neutron_tables.h"
#include "presentation/report_tables.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

// One set of tables: their names' and quantities' prefix ("" or
// "combined_") and how their titles name the calculation.
struct Table_Set {
    std::string prefix, kind;
};

Table Balance_Table(const Fission_Energies& x, const Table_Set& set, const Multi_Chance_Result* chances,
                    double ternary_kinetic_energy) {
    const Energy_Balance& e = x.balance;
    Value_List list{{set.prefix + "fission_energy",
                     "Energy of a fission, " + set.kind +
                         ", per fission: E* + Q = TKE + TXE (pre-neutron); TXE = deformation + rotation + intrinsic "
                         "excitation = neutron separation + neutron kinetic (fragment frame) + gamma-ray energy; the "
                         "energy release as MF1/MT458 gives it: fragments' kinetic energy after the neutrons (EFR), "
                         "prompt neutrons' (ENP) and gamma rays' (EGP); the light particles of ternary fission take "
                         "their kinetic energy from TKE",
                     {},
                     {},
                     {}}};
    const auto add = [&](const std::string& quantity, const std::string& unit, const std::string& label, double value) {
        list.Add(set.prefix + quantity, unit, label, value);
    };
    if (chances) {
        add("excitation_energy", "MeV", "E* of the compound nucleus", chances->excitation_energy);
        const bool protons = chances->pre_fission_protons > 0;
        add("pre_fission_separation_energy", "MeV",
            protons ? "pre-fission neutrons' and protons' separation" : "pre-fission neutrons' separation",
            chances->pre_fission_separation_energy);
        add("pre_fission_kinetic_energy", "MeV", "pre-fission neutrons' kinetic", chances->pre_fission_kinetic_energy);
        if (protons)
            add("pre_fission_proton_kinetic_energy", "MeV", "pre-fission protons' kinetic",
                chances->pre_fission_proton_kinetic_energy);
    }
    add("fissioning_excitation_energy", "MeV", "E* at fission", e.compound_excitation);
    add("q_value", "MeV", "Q (ground states)", e.q_value);
    add("total_kinetic_energy", "MeV", "TKE", x.total_kinetic_energy);
    add("total_kinetic_energy_width", "MeV", "sigma TKE", x.total_kinetic_energy_width);
    add("ternary_kinetic_energy", "MeV", "light particles' share of TKE", ternary_kinetic_energy);
    add("total_excitation_energy", "MeV", "TXE", x.total_excitation_energy);
    add("deformation_energy", "MeV", "deformation", e.deformation_energy);
    add("rotational_energy", "MeV", "rotation", e.rotational_energy);
    add("intrinsic_excitation", "MeV", "intrinsic", e.intrinsic_excitation);
    add("neutron_separation_energy", "MeV", "neutron separation", e.separation_energy);
    add("neutron_kinetic_energy", "MeV", "neutron kinetic (fragment frame)", e.neutron_kinetic_energy);
    add("post_neutron_kinetic_energy", "MeV", "KE after the neutrons (EFR)", x.post_neutron_kinetic_energy);
    add("prompt_neutron_energy", "MeV", "prompt neutrons' energy (ENP)", x.prompt_neutron_energy);
    add("prompt_neutron_mean_energy_lab", "MeV", "<E_n> lab", x.prompt_neutron_mean_energy_lab);
    add("prompt_gamma_multiplicity", "gamma rays per fission", "gamma rays", x.prompt_gamma_multiplicity);
    add("prompt_gamma_energy", "MeV", "gamma-ray energy (EGP)", x.prompt_gamma_energy);
    return std::move(list.table);
}

Table By_Mass_Table(const Fission_Energies& x, const Table_Set& set, const std::vector<double>& pre_neutron_yield,
                    const Yield_Scale& scale) {
    const std::string p = set.prefix;
    return Series_Table(p + "energy_by_mass",
                        "Mean pre-neutron TKE of the fissions giving a fragment of pre-neutron mass A, and that "
                        "fragment's prompt gamma rays (number, energy), " +
                            set.kind,
                        Key::A,
                        {{{p + "kinetic_energy_A", All_Channels, "MeV", "TKE(A)"}, x.kinetic_energy_A, false},
                         {{p + "gamma_multiplicity_A", All_Channels, "gamma rays per fragment", "M_gamma(A)"},
                          x.gamma_multiplicity_by_mass,
                          false},
                         {{p + "gamma_energy_A", All_Channels, "MeV", "E_gamma(A)"}, x.gamma_energy_by_mass, false}},
                        pre_neutron_yield, scale);
}

Table Spectra_Table(const Fission_Energies& x, const Table_Set& set) {
    const std::string p = set.prefix;
    Table t{p + "prompt_spectra",
            "Prompt spectra in the laboratory, " + set.kind +
                ": neutrons chi(E) per MeV normalised to 1, gamma rays per MeV per fission, at the energy E",
            {},
            {{p + "spectrum_energy", All_Channels, "MeV", "E"},
             {p + "prompt_neutron_spectrum", All_Channels, "per MeV", "chi_n(E)"},
             {p + "prompt_gamma_spectrum", All_Channels, "per MeV per fission", "gamma rays(E)"}},
            {}};
    for (std::size_t i = 0; i < x.spectrum_energy.size(); ++i)
        t.rows.push_back({{},
                          {static_cast<float>(x.spectrum_energy[i]),
                           static_cast<float>(i < x.prompt_neutron_spectrum.size() ? x.prompt_neutron_spectrum[i] : 0.0),
                           static_cast<float>(i < x.prompt_gamma_spectrum.size() ? x.prompt_gamma_spectrum[i] : 0.0)}});
    return t;
}

void Add_Set(const Fission_Energies& x, const Table_Set& set, const Multi_Chance_Result* chances,
             double ternary_kinetic_energy, const std::vector<double>& pre_neutron_yield, const Yield_Scale& scale,
             Case_Report& report) {
    report.tables.push_back(Balance_Table(x, set, chances, ternary_kinetic_energy));
    report.tables.push_back(By_Mass_Table(x, set, pre_neutron_yield, scale));
    report.tables.push_back(Spectra_Table(x, set));
}

}  // namespace

void Add_Energy_Tables(const Calculation_Result& r, const Case_Neutrons& neutrons, const Report_Settings& settings,
                       Case_Report& report) {
    const Yield_Scale scale(settings);
    Add_Set(neutrons.first_chance.energies, {"", std::string(Single_Calculation)}, nullptr,
            Ternary_Kinetic_Energy(Ternary_Particles(r)), Mass_Yields(r), scale, report);
    if (const auto& m = neutrons.chances)
        Add_Set(m->energies, {"combined_", Combined_Kind()}, &*m, Ternary_Kinetic_Energy(Ternary_Particles(*m)),
                m->pre_neutron_yield.By_Mass(m->compound.A), scale, report);
}

}  // namespace fission
