#pragma once
// The explorer's ENDF-6 output (--format endf6): fission-product yield
// files as evaluated libraries and depletion codes read them, written and
// read with the project's own writer and reader (endf/).
//
// One material per file: a target struck by neutrons, protons or photons
// (sub-libraries 11, 10011 and 1, NSUB = 10 IPART + ITYPE of the ENDF-6
// formats manual; ZA and AWR of the target, one LIST per incident energy of
// the run in eV) or a nucleus fissioning spontaneously (sub-library 5, one
// LIST at 0 eV).  The manual defines no sub-library for alpha-induced
// yields (20041): those cases are refused.
// MF1/MT451 says which program and model version made the file, that the
// yields are this model's, the compound nucleus' spin, that uncertainties
// are not given (DY = 0; with sampled parameters the model's 1 sigma,
// uncertainty_tables.h), how isomers are treated and which model
// parameters the run changed.  MF8/MT454 holds the post-neutron yields that stand for the
// case (neutron_tables.h: combined over the chances where there are
// chances), per fission, both fragments counted; the products are named
// by ZAFP = 1000 Z + A and FPS = 0, in ascending order, the light charged
// particles of ternary fission (1H, 2H, 3H, 4He, 6He, 8He) among them as
// JEFF-3.3 and JENDL-5 list them, their yields per fission apart from the
// binary products' sum of 2.  None may be
// negative; products below Smallest_Endf_Yield are left out, which keeps a
// file the size of an evaluated one (about 1300 products an energy) and
// changes the sum of 2 by less than 1e-9.  No MT459: the model gives
// independent yields only.  With --isomers (a report with the isomer
// tables of isomer_tables.h) MT454 gives each product by FPS 0, 1, 2 as
// the isomer split shares it, MT459 the cumulative yields after the decay
// network at the same energies, and MF1 says how the isomers were assigned
// and from which decay data.
//
// AWR is the mass of the neutral atom over the neutron mass, from the
// model's ground-state binding energy B (its measured table where it has
// the nuclide): M = Z M(1H) + N m_n - B / u, electron binding neglected,
// with the CODATA 2018 masses (U-235: 233.0248; the ENDF/B file has
// 233.0250).  MAT is the number the ENDF-6 numbering gives the nucleus
// (endf/material_numbers.h: U-235 9228, Cf-252 9861), 9999 where it gives
// none.  The dates of the standard text lines are those of the program's
// version, so that a run gives the same file whenever it runs.
//
// Each case gives its yields at its energy (Endf6_Energy_Of, on any thread
// or process); the run puts those of one material into its file, the
// energies ascending, and writes it in one pass.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cases/case_result.h"
#include "cases/parameter_overrides.h"
#include "endf/fission_yield_data.h"
#include "input/nuclides.h"
#include "results/case.h"

namespace fission {

constexpr double Smallest_Endf_Yield = 1e-12;  // per fission

// Why the case cannot go to an ENDF-6 yield file, or "" when it can:
// neutron-, proton- or photon-induced fission at an energy above 0, or
// spontaneous fission, of a nucleus with an element symbol.
std::string Endf6_Refusal(const Case& c);

// The nucleus of the material a case belongs to (the target, or the
// nucleus that fissions spontaneously), and its file in --output-dir:
// "U-235_n.endf", "U-238_p.endf", "U-238_g.endf", "Cf-252_sf.endf".
Nuclide Endf6_Material_Nucleus(const Case& c);
std::string Endf6_File_Name(const Case& c);

// The incident energy of a case as the file gives it: eV; 0 for spontaneous fission.
double Endf6_Energy_eV(const Case& c);

// The sub-library of a case's file (the case not refused).
int32_t Endf6_Sublibrary(const Case& c);

// Prepares the model on the calling thread.
double Atomic_Weight_Ratio(Nuclide nucleus);
int32_t Material_Number(Nuclide nucleus);

// The yields of one case at its energy, as its material's file holds them:
// the post-neutron independent yields that stand for the case (by FPS when
// the result has isomers), and with isomers the cumulative ones.
struct Endf6_Energy {
    Energy_Yields independent;
    std::optional<Energy_Yields> cumulative;
    double spin = 0;  // of the compound nucleus of the case (hbar)
};

// From the case's single calculation and prompt neutrons and, when
// resolved, its isomers (with the decay data they come from; both null
// otherwise); the ternary particles in MT454 only.  Input_Error for a case
// Endf6_Refusal refuses or a negative yield.
Endf6_Energy Endf6_Energy_Of(const Case& c, const Calculation_Result& calculation, const Case_Neutrons& neutrons,
                             const Isomer_Result* isomers, const Decay_Table* decay_data);

// What the MF1 text of a material says beyond its cases.
struct Endf6_Description {
    bool combined = false;  // the cases' yields are combined over the chances
    std::string decay_data;  // the decay data of the isomers and MT459 (Decay_Data_Name); empty without
    std::vector<Parameter_Change> parameters;  // the run's model parameters that differ from the built-in ones
    // How the DY were made (uncertainty_tables.h), in place of the line
    // that says there are none; empty without sampled parameters.
    std::vector<std::string> uncertainty_lines;
};

// The file of one material: its header from `c`, one of its cases, and its
// energies, ascending; MF1 says how the yields were made, the spin of the
// compound nucleus, the decay data and the model parameters, and its dates
// are those of the program's version.  Input_Error for two energies alike,
// or energies with and without cumulative yields.
Fission_Yield_Material Endf6_Material(const Case& c, std::vector<Endf6_Energy> energies,
                                      const Endf6_Description& description);

}  // namespace fission
