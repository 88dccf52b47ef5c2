#include "presentation/table_catalog.h"

#include <algorithm>

#include "input/input_error.h"

namespace fission {

const std::vector<Table_Entry>& Report_Tables() {
    static const std::vector<Table_Entry> tables = {
        {"summary", "the compound nucleus and the mean pre-neutron fragment properties of the single calculation"},
        {"channels", "barrier, yield, position and width of each fission channel"},
        {"mass_yields", "pre-neutron Y(A), total and per channel"},
        {"element_yields", "pre-neutron Y(Z), total and per channel"},
        {"nuclide_yields", "pre-neutron Y(N, Z) per channel, with excitation energy and rms spin"},
        {"prompt_neutrons", "prompt nu-bar and mean neutron energy of the single calculation"},
        {"post_neutron_mass_yields", "post-neutron Y(A) of the single calculation"},
        {"neutrons_by_mass", "nu-bar(A) of the pre-neutron fragments (the saw-tooth)"},
        {"neutron_multiplicity", "P(nu), the distribution of the number of prompt neutrons"},
        {"post_neutron_nuclide_yields", "post-neutron independent yields Y(N, Z) of the single calculation"},
        {"fragment_neutrons", "per pre-neutron fragment: mean neutrons, excitation and spin after emission"},
        {"fission_chances", "with chances: the chances of multiple-chance fission"},
        {"combined_neutrons", "with chances: nu-bar combined over the chances, pre-fission neutrons apart"},
        {"combined_mass_yields", "with chances: pre- and post-neutron Y(A) combined over the chances"},
        {"combined_element_yields", "with chances: Y(Z) combined over the chances"},
        {"combined_neutrons_by_mass", "with chances: nu-bar(A) combined over the chances"},
        {"combined_neutron_multiplicity", "with chances: P(nu) combined over the chances"},
        {"combined_nuclide_yields", "with chances: post-neutron Y(N, Z) combined over the chances"},
        {"fission_energy", "the energy balance of a fission (E* + Q = TKE + TXE) and the MT458 energies"},
        {"energy_by_mass", "TKE(A) and the prompt gamma rays by fragment mass"},
        {"prompt_spectra", "prompt neutron chi(E) and gamma-ray spectra in the laboratory"},
        {"combined_fission_energy", "with chances: the energy balance combined over the chances"},
        {"combined_energy_by_mass", "with chances: TKE(A) and gamma rays combined over the chances"},
        {"combined_prompt_spectra", "with chances: the spectra combined over the chances"},
        {"ternary_particles", "the light charged particles of ternary fission per fission, apart from the binary yields"},
        {"comparison_element_yields", "--compare: Y(Z) of the model beside the evaluated file's"},
        {"comparison_mass_yields", "--compare: Y(A) of the model beside the evaluated file's"},
        {"comparison_summary", "--compare: mean masses, nu-bar by mass balance, mean |ln ratio|"},
        {"comparison_ternary_particles", "--compare: the light particles of ternary fission beside the file's"},
        {"isomeric_yields", "--isomers: post-neutron independent yields by state (FPS)"},
        {"product_spins", "--isomers: the spin distribution that shares each product over its states"},
        {"isomeric_ratios", "--isomers: isomeric ratios of the classic pairs"},
        {"cumulative_yields", "--isomers: cumulative yields by state after all beta decays"},
        {"chain_yields", "--isomers: chain yields Y(A)"},
        {"decay_summary", "--isomers: delayed neutrons per fission and the yield lost from the network"},
        {"delayed_neutron_groups", "--isomers: nu_d and the 6- and 8-group parameters of the delayed neutrons"},
        {"delayed_neutron_precursors", "--isomers: the delayed-neutron precursors, largest contributors first"},
        {"uncertainty_summary", "--samples: the scalars' central value, sample mean and 1 sigma"},
        {"mass_yield_uncertainties", "--samples: Y(A) central, mean and 1 sigma"},
        {"charge_yield_uncertainties", "--samples: Y(Z) central, mean and 1 sigma"},
        {"independent_yield_uncertainties", "--samples: independent yields by state, central, mean and 1 sigma"},
        {"cumulative_yield_uncertainties", "--samples with --isomers: cumulative yields, central, mean, 1 sigma"},
        {"chain_yield_uncertainties", "--samples with --isomers: chain yields, central, mean and 1 sigma"},
    };
    return tables;
}

std::vector<std::string> Parse_Table_Names(std::string_view list) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name(list.substr(start, comma - start));
        const auto& tables = Report_Tables();
        if (name.empty()) throw Input_Error("the list " + Quoted(list) + " has an empty name");
        if (std::none_of(tables.begin(), tables.end(), [&](const Table_Entry& t) { return t.name == name; }))
            throw Input_Error("no table is named " + Quoted(name));
        if (std::find(names.begin(), names.end(), name) != names.end())
            throw Input_Error("the table " + Quoted(name) + " is named twice");
        names.push_back(name);
        if (comma == list.size()) return names;
        start = comma + 1;
    }
}

bool Asks_For_Nuclide_Yields(const std::vector<std::string>& names) {
    return names.empty() || std::any_of(names.begin(), names.end(), [](const std::string& name) {
               return name.size() >= 14 && name.compare(name.size() - 14, 14, "nuclide_yields") == 0;
           });
}

}  // namespace fission
