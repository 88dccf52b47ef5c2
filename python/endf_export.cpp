#include "python/endf_export.h"

#include <algorithm>
#include <cmath>

#include "endf/endf_writer.h"
#include "presentation/comparison_tables.h"
#include "presentation/endf_output.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"
#include "results/run_calculation.h"

namespace fission {

namespace {

const Energy_Yields& Yields_At(const Fission_Yield_Material& file, double energy_eV) {
    const Energy_Yields* nearest = nullptr;
    for (const Energy_Yields& e : file.independent)
        if (!nearest || std::abs(std::log(e.energy_eV / energy_eV)) < std::abs(std::log(nearest->energy_eV / energy_eV)))
            nearest = &e;
    const bool within = nearest && (nearest->energy_eV == energy_eV ||
                                    std::abs(std::log(nearest->energy_eV / energy_eV)) <= std::log1p(Energy_Match_Tolerance));
    if (within) return *nearest;
    std::string energies;
    for (const Energy_Yields& e : file.independent)
        energies += (energies.empty() ? "" : ", ") + Number_Text(e.energy_eV);
    throw Input_Error("the file has independent yields at " + energies + " eV, none within " +
                      Number_Text(100 * Energy_Match_Tolerance) + " % of " + Number_Text(energy_eV) +
                      " eV (give energy_eV=)");
}

}  // namespace

Nuclide_Table Independent_Yields(const Result_View& c, bool& post_neutron) {
    post_neutron = static_cast<bool>(c.neutrons);
    if (c.neutrons) return c.neutrons->Post_Neutron_Yields();
    const Calculation_Result& r = *c.result;
    Nuclide_Table table(r.box);
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) table.Set(N, Z, r.yield[r.box.Index(N, Z)]);
    return table;
}

std::string Endf6_File(const std::vector<Result_View>& results, const std::vector<Parameter_Change>& parameters) {
    if (results.empty()) throw Input_Error("no results to write");
    std::vector<Endf6_Energy> energies;
    for (const Result_View& r : results) {
        if (static_cast<bool>(r.isomers) != static_cast<bool>(results.front().isomers))
            throw Input_Error("some results have isomers and some do not: one file resolves its isomers or not");
        const Case& c = r.result->input;
        const std::string refusal = Endf6_Refusal(c);
        if (!refusal.empty()) throw Input_Error(Case_Description(c) + ": " + refusal);
        if (!r.neutrons)
            throw Input_Error(Case_Description(c) +
                              ": calculated without prompt neutrons; MT454 holds the yields after them");
        if (Endf6_File_Name(c) != Endf6_File_Name(results.front().result->input))
            throw Input_Error("cases of two materials cannot share one ENDF-6 file");
        energies.push_back(Endf6_Energy_Of(c, *r.result, *r.neutrons, r.isomers.get(), r.decay_data.get()));
    }
    const Case& first = results.front().result->input;
    const Result_View& one = results.front();
    const Endf6_Description description{static_cast<bool>(one.neutrons->chances),
                                        one.isomers ? one.decay_data_name : "", parameters, {}};
    return Write_Endf6(Endf6_Material(first, std::move(energies), description));
}

Model_Comparison Compare_With_File(const Result_View& c, const Fission_Yield_Material& file,
                                   std::optional<double> energy_eV) {
    const Case& input = c.result->input;
    const Nuclide compound = c.result->compound;
    const Nuclide file_compound{Compound_Charge_Number(file), Compound_Mass_Number(file)};
    if (file_compound != compound)
        throw Input_Error("the file's fissioning nucleus is " + Nuclide_Name(file_compound) + ", the result's " +
                          Nuclide_Name(compound));
    const bool spontaneous = input.projectile == Projectile::spontaneous;
    if (!energy_eV && !Strikes_Target(input.projectile) && !spontaneous)
        throw Input_Error("the result is not of a projectile on a target (" + Case_Description(input) +
                          "): give energy_eV= of the file's yields to compare with");

    Model_Comparison out;
    const Energy_Yields& reference = Yields_At(file, energy_eV ? *energy_eV : Endf6_Energy_eV(input));
    out.energy_eV = reference.energy_eV;
    const Yield_Maps model_maps = Model_Yield_Maps(Independent_Yields(c, out.post_neutron), compound);
    const Yield_Maps reference_maps = Yield_Maps_Of(reference.products);
    out.figures = Compare_Yields(model_maps, reference_maps);
    out.compound_mass = file_compound.A;
    out.model = Mean_Group_Masses(model_maps.by_mass, compound.A);
    out.reference = Mean_Group_Masses(reference_maps.by_mass, out.compound_mass);
    out.model_neutrons = Neutrons_From_Masses(model_maps.by_mass, compound.A);
    out.reference_neutrons = Neutrons_From_Masses(reference_maps.by_mass, out.compound_mass);
    return out;
}

}  // namespace fission
