#pragma once
// Spectra of the prompt neutrons and gamma rays on a logarithmic energy
// grid, per MeV.
//
// A neutron evaporated by a fragment of kinetic energy e_f per nucleon
// with energy eps in the fragment's frame, isotropically, has in the
// laboratory an energy spread evenly over
//   (sqrt eps - sqrt e_f)^2 .. (sqrt eps + sqrt e_f)^2
// with density 1 / (4 sqrt(e_f eps)).  For the evaporation spectrum
// eps exp(-eps/T) / norm, cut at eps = U, the integral over eps is closed:
//   N(E) = [g(u_b) - g(u_a)] / (4 c sqrt(e_f T)),
//   g(u) = lower incomplete gamma function of order 3/2,
//   u_a = (sqrt E - sqrt e_f)^2 / T, u_b = min((sqrt E + sqrt e_f)^2, U) / T,
//   c = 1 - exp(-U/T) (1 + U/T).
// (D. G. Madland and J. R. Nix, Nucl. Sci. Eng. 81 (1982) 213, without
// their distribution of temperatures: each neutron here has its own.)
//
// Gamma rays: the statistical ones from the excitation U the neutrons
// leave above the yrast line, with the spectrum E^3 exp(-E/T) of dipole
// emission into levels of temperature T = sqrt(U/a), cut at E = U; the
// collective ones from the rotational energy J(J+1)/(2I), a cascade of
// stretched quadrupole transitions J -> J - 2 whose energies (4J - 2)/(2I)
// fall evenly from 2J/I down to 0, taken as spread evenly over 0 .. 2J/I.
//
// Spectra of many neutrons are summed on a grid of their parameters
// (temperature and the collective gamma rays' highest energy from 0.025
// MeV, e_f from 0, nodes 0.1 MeV apart, each
// component shared linearly between the neighbouring nodes, the cut at
// each node's weighted mean U/T), so their cost does not grow with the
// number of fragments.  Temperatures beyond 4 MeV and e_f beyond 3 MeV,
// out of reach below 100 MeV of excitation, would count at the last node.

#include <cstddef>
#include <vector>

namespace fission {

// The energies of every spectrum (MeV): 1 keV to 20 MeV, 25 per decade,
// both ends included.
const std::vector<double>& Spectrum_Energies();

// Lab density (per MeV) of neutrons emitted isotropically with energies
// evenly spread over eps_low..eps_high in the frame of a source of e_f MeV
// per nucleon.  With e_f = 0 the source is at rest.
double Lab_Density_Of_Band(double E, double eps_low, double eps_high, double e_f);

// The same for the evaporation spectrum at temperature T cut at U.
double Lab_Density_Of_Evaporation(double E, double T, double U, double e_f);

// Mean of E^3 exp(-E/T) on 0..U (MeV), and its normalised density at E.
double Mean_Statistical_Gamma_Energy(double U, double T);
double Statistical_Gamma_Density(double E, double U, double T);

// Sums of spectra, weighted, evaluated on Spectrum_Energies().
class Spectrum_Sum {
public:
    Spectrum_Sum();
    // A neutron of the evaporation spectrum (T, U) from a source of e_f MeV per nucleon.
    void Add_Neutrons(double weight, double T, double U, double e_f);
    // Statistical gamma rays from U at temperature T.
    void Add_Statistical_Gammas(double weight, double U, double T);
    // Collective gamma rays spread evenly over 0..highest (MeV).
    void Add_Collective_Gammas(double weight, double highest);

    double Weight() const { return weight_; }
    // Density per MeV on Spectrum_Energies(), the sum of the weights times
    // the normalised shapes; divided by its integral over the grid when
    // `normalised` (an empty sum gives 0 everywhere).
    std::vector<double> Densities(bool normalised) const;

private:
    struct Cell {
        double weight = 0, weighted_cut = 0;  // sums of w and of w * U/T
    };
    // Spreads weight over the nodes of (first, second), each of step
    // Node_Step, linearly; a value beyond the last node goes to it.
    void Add(std::vector<Cell>& cells, std::size_t second_nodes, double weight, double first, double second,
             double cut_ratio);

    std::vector<Cell> neutrons_, statistical_, collective_;
    double weight_ = 0;
};

// The integral over the grid (trapezoidal rule in E) and the mean energy
// of a density on Spectrum_Energies().
double Spectrum_Integral(const std::vector<double>& density);
double Spectrum_Mean_Energy(const std::vector<double>& density);

}  // namespace fission
