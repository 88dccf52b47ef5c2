#pragma once
// The model beside an ENDF-6 fission-yield file (--compare FILE): for every
// case whose incident energy the file has, the post-neutron yields that
// stand for the case (neutron_tables.h) against the file's independent
// yields (MF8/MT454), as three tables:
//   comparison_element_yields  Y(Z), the model's beside the file's
//   comparison_mass_yields     Y(A), the model's beside the file's
//   comparison_summary         the mean masses of the light and heavy groups and the
//                              neutrons the mass balance gives (A_CN - 2 <A>);
//                              mean |ln(model/file)| of Y(Z) over the elements the
//                              file has above 0.5 % and of Y(A) over the masses above
//                              0.1 % (endf/yield_comparison.h), with the counts compared
//                              and missing; the light ternary particles the file lists
//                              apart, counted and kept out of the figures, and the model's
//   comparison_ternary_particles  where the file lists light particles of ternary
//                              fission: each particle's yield, the model's beside the
//                              file's (its states summed), and their ratio
// A case matches an energy of the file when it is of the file's material (a
// neutron, proton or photon on its target as its sub-library says, or its
// nucleus fissioning spontaneously) and its
// energy lies within Energy_Match_Tolerance of one of the file's (the
// nearest, on a logarithmic scale): the files tabulate a few energies
// (thermal, a fission spectrum's 0.5 MeV, 14 MeV), and a case a few per
// cent off one is compared with it, as the page does.  The file's
// cumulative yields (MT459), when it has them, are read and not compared:
// the model gives independent yields.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "endf/fission_yield_data.h"
#include "endf/yield_comparison.h"
#include "presentation/case_report.h"
#include "neutrons/nuclide_table.h"
#include "neutrons/ternary_particles.h"
#include "results/case.h"

namespace fission {

struct Reference_Yields {
    std::string name;  // the file as given
    Fission_Yield_Material material;
};

// The file, read with the project's reader: Input_Error "NAME:LINE: reason"
// for a malformed file, and also when it cannot be opened or has no
// independent yields (MT454).
Reference_Yields Read_Reference_Yields(const std::string& path);

// The relative difference of a case's incident energy from a file's within
// which the two are compared.
constexpr double Energy_Match_Tolerance = 0.1;

// The index of the file's MT454 energy that the case matches, or none.
std::optional<std::size_t> Matching_Energy(const Reference_Yields& reference, const Case& c);

// One line for the head of the document: the file, which case matched
// which energy, the file's energies without a case, and the cases without
// an energy of the file, each with its cause (another material, or no
// energy of the file within the tolerance).
std::string Comparison_Statement(const Reference_Yields& reference, const std::vector<Case>& cases);

// Y(Z) and Y(A) of the model's yields of the compound nucleus `compound`,
// their positive entries: what the figures compare with the file's.
Yield_Maps Model_Yield_Maps(const Nuclide_Table& model, Nuclide compound);

// The tables for the file's energy `energy`; `model` holds the
// post-neutron yields of the compound nucleus `compound` and `ternary` its
// light particles of ternary fission, `kind` says what they are ("combined
// over the chances ...", "single calculation ...").
void Add_Comparison_Tables(const Reference_Yields& reference, std::size_t energy, const Nuclide_Table& model,
                           const std::vector<Ternary_Particle>& ternary, Nuclide compound, const std::string& kind,
                           const Report_Settings& settings, Case_Report& report);

}  // namespace fission
