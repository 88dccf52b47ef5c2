#pragma once
// Isomers and beta decay of the post-neutron products: each
// product's independent yield shared over its ground state and long-lived
// isomers by its spin, and those yields carried through the NUBASE decay
// network (decay/) to cumulative yields, chain yields and the
// delayed-neutron precursor sum.  The decay data: the evaluated decay
// sublibrary of ENDF/B-VIII.1 with NUBASE2020 for the nuclides it lacks, or
// NUBASE2020 alone (Decay_Data; decay_table.h).
//
// The spin of a product.  Each pre-neutron fragment's spins are those of
// its levels at its initial excitation E* (the prompt-neutron layer's mean
// initial excitation: intrinsic, deformation and rotational energy, the
// deformation energy turned to heat once the fragment has relaxed from its
// scission shape), the spin distribution of the level density
//     rho(J) ~ (2J + 1) exp(-(J + 1/2)^2 / (2 sigma^2)),
//     sigma^2 = 0.391 A^0.675 (E* - Pa'/2)^0.312   (hbar^2, E* in MeV),
// the spin cut-off that T. von Egidy and D. Bucurescu (Phys. Rev. C 80
// (2009) 054310) found from the spins of the low-lying levels and the
// neutron resonances of 310 nuclei (nothing of fission), Pa' the deuteron
// pairing energy (M(Z+1, A+2) - 2 M(Z, A) + M(Z-1, A-2)) / 2, here of the
// pairing terms of the model's masses (Pairing_Gap: Pa'/2 = +Delta for
// even-even, 0 for odd-A, -Delta for odd-odd nuclei).  Its mean of
// J(J + 1) is 2 sigma^2 - 1/4; J_rms^2 = 2 sigma^2 is taken for it, so that
// the split below takes sigma itself.
// The calculation's own spins stay as they are (the energy balance takes
// them); the split does not use them, since the calculation sets a
// fragment's spin by its intrinsic excitation at scission, and energy
// sorting leaves the light fragments of the asymmetric channels cold there
// (U-235 + thermal neutrons: below 0.1 MeV up to A = 97, against 6 to 12
// MeV there once their deformation has relaxed), so their spins, about 3 hbar,
// are those of a cold nucleus whose inertia pairing reduces.  Measured
// fragment spins (J. N. Wilson et al., Nature 590 (2021) 566) are
// uncorrelated between the partners, those of the light fragments like the
// heavy ones', and rise with mass in each group as the prompt neutrons do:
// the spin goes with the fragment's excitation after scission, not with
// its heat at scission.  For the heavy fragments, which keep 3 to 4 MeV of
// heat at scission (a third of their excitation), the two agree within 10 %.
// Each prompt neutron changes the fragment's mean-square spin as the
// statistical model of evaporation has it (T. Ericson, Adv. Phys. 9 (1960)
// 425): the neutron leaves with orbital angular momentum l, whose spread a
// black-disk transmission gives from its energy and the fragment's radius,
//     <l(l+1)> = (kR)^2 / 2,  k^2 = 2 m_n eps / hbar^2,  R = 1.2 A^(1/3) fm,
// eps = 2 T the mean energy of an evaporation spectrum at the fragment's
// temperature T = sqrt(E* / a) (its mean initial excitation and the model's
// level-density parameter), and the residual nucleus takes each spin J' in
// proportion to its level density, exp(-J'^2 / (2 sigma_r^2)) with the
// rigid-body spin cut-off sigma_r^2 = 0.01389 A^(5/3) T (hbar^2/MeV times
// MeV).  With J and l as vectors of Gaussian spread (sigma_l^2 = <l(l+1)>/3
// each component) the residual's mean square is
//     <J'^2> = c^2 <J^2> + 3 c sigma_l^2,  c = sigma_r^2 / (sigma_r^2 + sigma_l^2):
// a neutron draws the spin toward the residual's level-density spin and
// changes it little (a few tenths of hbar) either way, since its l is small
// against sigma_r; the spin is not reduced by a fixed amount per neutron.
// The residual's cut-off is taken at the fragment's initial temperature.
// The neutron library gives each
// fragment's mean number of neutrons nu, not its distribution; the
// fragment is taken to emit floor(nu) neutrons with weight 1 - frac(nu)
// and one more with weight frac(nu), which keeps nu and the post-neutron
// masses' spread of the evaporation at its least.  The product's J_rms is
// then the rms over the fragments that reach it, weighted by their yield
// and these weights; with multiple-chance fission, by each chance's share
// as well.
//
// Its spin distribution.  For P(J) ~ (2J + 1) exp(-J(J + 1) / (2 sigma^2))
// the mean of J(J + 1) is 2 sigma^2 (the distribution taken as continuous
// in J(J + 1)), and J_rms^2 is taken for it: sigma = J_rms / sqrt(2), at
// least Smallest_Spin_Width.  Split_By_Spin (decay/isomers.h) gives each
// long-lived state the spins closest to its own.  A state of unknown spin
// stays with the ground state, and a product whose ground state has no
// spin keeps its whole yield there; both are flagged, as are spins from
// systematics or uncertain ones.  The files number at most
// Highest_Fps isomers; a further long-lived isomer's share stays with the
// ground state, flagged.  A product NUBASE lacks is a ground state only,
// flagged, and leaves the decay network (its lost yield).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decay/decay_network.h"
#include "decay/decay_table.h"
#include "decay/delayed_neutrons.h"
#include "endf/fission_yield_data.h"
#include "neutrons/nucleus_data.h"
#include "neutrons/nuclide_table.h"
#include "neutrons/prompt_neutrons.h"
#include "results/calculation_result.h"

namespace fission {

// The level density's spin cut-off of von Egidy and Bucurescu (2009), above.
constexpr double Spin_Cutoff_Coefficient = 0.391;      // hbar^2
constexpr double Spin_Cutoff_Mass_Exponent = 0.675;
constexpr double Spin_Cutoff_Energy_Exponent = 0.312;  // of the excitation in MeV
constexpr double Rigid_Inertia_Coefficient = 0.01389;  // hbar^2/MeV per A^(5/3): (2/5) m_u (1.2 fm)^2
constexpr double Neutron_Radius_Parameter_fm = 1.2;
constexpr double Hbar_Squared_Over_Two_Neutron_Masses = 20.7355;  // MeV fm^2
constexpr double Smallest_Spin_Width = 0.1;  // hbar: a sigma for products of (nearly) no spin
constexpr int32_t Highest_Fps = 2;           // the isomers the files number: FPS 1 and 2

// Which decay data: the evaluated sublibrary's (the program keeps its
// compact table built in, data/decay_endfb_viii1.txt), NUBASE2020 filling
// the nuclides it lacks; or NUBASE2020 alone, each beta decay to the
// daughter's ground state but where NUBASE gives the feeding.
enum class Decay_Data { Evaluated, Nubase };

// What --isomers needs: the decay data, read once for the run.
struct Isomer_Settings {
    std::shared_ptr<const Decay_Table> decay_data;
    Decay_Data choice = Decay_Data::Evaluated;
    std::string nubase_name;  // the NUBASE file as given
};

// The file the project keeps (data/nubase_1.mas20 in the source tree).
std::string Default_Nubase_Path();

// The built-in evaluated decay table, read once for the process.
std::shared_ptr<const Decay_Table> Evaluated_Decay_Table();

// Reads NUBASE for --isomers and --cumulative-from and makes the decay data
// `choice` names: Input_Error naming the file when it cannot be opened or
// is malformed.
Isomer_Settings Read_Isomer_Settings(const std::string& nubase_path, Decay_Data choice = Decay_Data::Evaluated);

// "ENDF/B-VIII.1 decay sublibrary, NUBASE2020 where it has no data" or
// "NUBASE2020": the decay data's name for titles and descriptions.
std::string Decay_Data_Name(Decay_Data choice);

// The words that choose the decay data (--decay-data, decay_data=):
// "evaluated" and "nubase".
constexpr const char* Evaluated_Decay_Data_Word = "evaluated";
constexpr const char* Nubase_Decay_Data_Word = "nubase";

// The choice a word names; Input_Error naming `what` for any other word.
Decay_Data Read_Decay_Data_Choice(std::string_view word, const std::string& what);

// The pre-neutron fragments of one calculation and their prompt neutrons,
// with the share of fission they stand for.
struct Spin_Source {
    const Calculation_Result* fragments;
    const Post_Neutron_Result* neutrons;
    double weight;
};

// Pa' / 2 (MeV) of (Z, A) from the pairing terms of `nuclei`' masses.
double Half_Deuteron_Pairing(const Nucleus_Data& nuclei, int32_t Z, int32_t A);

// sigma^2 (hbar^2) of the levels of a nucleus of mass A at excitation E*
// (MeV), given Pa' / 2: 0 at or below E* = Pa' / 2.
double Spin_Cutoff_Square(int32_t A, double excitation, double half_deuteron_pairing);

// <J^2> after one neutron from a fragment of mass A at temperature T (MeV).
double Spin_Square_After_Neutron(double spin_square, int32_t A, double T);

// The rms spin (hbar) of every post-neutron product the sources reach, as
// described above, the level-density parameters and pairing terms from
// `nuclei`; 0 where no fragment reaches it.
Nuclide_Table Post_Neutron_Rms_Spin(const std::vector<Spin_Source>& sources, const Nucleus_Data& nuclei);

// sigma = J_rms / sqrt(2), at least Smallest_Spin_Width.
double Spin_Width(double rms_spin);

// Bits of Product_States::flags.
enum Isomer_Flag : int32_t {
    Spin_Unknown = 1,           // a long-lived state without a spin: left with the ground state
    Spin_From_Systematics = 2,  // a spin used is from systematics ("#") or uncertain ("(...)")
    Beyond_Highest_Fps = 4,     // a further isomer's share kept by the ground state
    Not_In_Decay_Data = 8,      // the nuclide is not in the decay data: ground state only
};

struct Product_States {
    int32_t Z = 0;
    int32_t A = 0;
    double rms_spin = 0;                                   // hbar
    double sigma = 0;                                      // hbar
    std::array<double, Highest_Fps + 1> yield{};           // per fission, by FPS
    std::array<double, Highest_Fps + 1> excitation_keV{};  // of each FPS the nuclide has
    int32_t states = 1;                                    // the FPS it has, 1 to Highest_Fps + 1
    int32_t flags = 0;
};

// The FPS yields of each product of the post-neutron yields, by Z then A;
// products with a yield of 0 are left out.  The table's state of each FPS,
// by its fps_order.
std::vector<Product_States> Split_Products(const Decay_Table& decay_data, const Nuclide_Table& post_neutron_yields,
                                           const Nuclide_Table& rms_spin);

// The products' yields by FPS: Z, A, FPS, its yield per fission, for every
// FPS each product has (those the decay data lack as FPS 0), in the products' order.
std::vector<Product_Yield> Products_By_Fps(const std::vector<Product_States>& products);

// The independent yields by the table's state, ready for Propagate_Decays.
State_Yields State_Yields_Of(const Decay_Table& decay_data, const std::vector<Product_States>& products);

// A state's yields by FPS: Z, A, FPS, its yield per fission.  States that
// are no product states (no FPS) are left out; Z then A then FPS.
std::vector<Product_Yield> Fps_Yields(const Decay_Table& decay_data, const State_Yields& yields);

// The classic pairs of a long-lived isomer (FPS 1) and its ground state.
struct Isomer_Pair {
    int32_t Z;
    int32_t A;
};
extern const std::array<Isomer_Pair, 6> Classic_Isomer_Pairs;  // Xe-135, Te-129, Sb-126, Sn-121, Pm-148, Ag-110

// Y(FPS 1) / (Y(FPS 0) + Y(FPS 1)) of the products, none when both are 0.
std::optional<double> Isomeric_Ratio(const std::vector<Product_Yield>& products, Isomer_Pair pair);

// Everything the tables report for one case.
struct Isomer_Result {
    std::vector<Product_States> products;
    Decay_Result decay;
    Delayed_Neutron_Data delayed_neutrons;  // of the products' independent yields
};

// A nuclide's yields by FPS.
struct Nuclide_State_Yields {
    int32_t Z = 0;
    int32_t A = 0;
    std::array<double, Highest_Fps + 1> yield{};
};

// The cumulative yields after all decays by nuclide and FPS (the states
// Fps_Yields keeps), by Z then A.
std::vector<Nuclide_State_Yields> Cumulative_By_Nuclide(const Decay_Table& decay_data, const Isomer_Result& isomers);

// Needs the model prepared on the calling thread (the level densities).
// `fit_groups`: the delayed neutrons' group fits too (Calculate_Delayed_Neutrons).
Isomer_Result Calculate_Isomers(const Decay_Table& decay_data, const Nuclide_Table& post_neutron_yields,
                                const std::vector<Spin_Source>& sources, bool fit_groups = true);

}  // namespace fission
