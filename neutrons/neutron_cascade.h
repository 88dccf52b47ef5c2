#pragma once
// Prompt-neutron emission from one fission fragment.
//
// A fragment (Z, A) with excitation E emits a neutron while E exceeds the
// separation energy S of the nucleus it has become; each neutron takes S
// plus the mean kinetic energy of the evaporation spectrum at the
// daughter's temperature (evaporation.h), and what is left when E no longer
// exceeds S goes to gamma rays.  The number emitted therefore grows
// stepwise with the initial energy: k neutrons leave exactly when E lies
// above the k-th threshold E_k.
//
// The neutrons' kinetic energies fluctuate about those means, with the
// variance of the evaporation spectrum: what the first k - 1 neutrons
// leave, and so whether a k-th one follows, spreads about its mean by s_k,
// the root of the sum of their variances along the cascade that reaches
// E_k (s_1 = 0: the first neutron needs only its separation energy).  That
// spread is followed as three points of the unit normal distribution
// (y = -sqrt 3, 0, sqrt 3 with weights 1/6, 2/3, 1/6: the Gauss-Hermite rule,
// exact in the moments up to the fifth), the thresholds at each point
// E_k - s_k y: the kinetic energies fall short of their means by s_k y.
// The neutrons of a count then carry their mean kinetic energy less that
// shortfall, so that energy is conserved count by count.
//
// With the initial excitation spread as a Gaussian about its mean, the
// multiplicity distribution follows from the thresholds without sampling:
// P(nu >= k) = sum over the points of their weight times
// Q((E_k - s_k y - mean) / width), Q the upper tail of the unit normal,
// smooth in the mean energy.  The Gaussian may be cut below some energy (the
// fragment's excitation cannot fall below 0), and is then renormalised above
// the cut.

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "neutrons/nucleus_data.h"

namespace fission {

// Most neutrons a fragment's cascade is followed for; no fragment of the
// model's excitation energies comes near it.
constexpr int32_t Most_Fragment_Neutrons = 40;

// The spread of the neutrons' kinetic energies as points of the unit
// normal distribution and their weights: the middle, then the symmetric
// pair (whose equal weights are added first, so that they sum to 1
// exactly).
constexpr std::size_t Spread_Points = 3;
constexpr std::array<double, Spread_Points> Spread_Offsets{0.0, -1.7320508075688772, 1.7320508075688772};
constexpr std::array<double, Spread_Points> Spread_Weights{2.0 / 3.0, 1.0 / 6.0, 1.0 / 6.0};
static_assert(Spread_Weights[1] == Spread_Weights[2], "the pair of points is symmetric");

// One neutron of a cascade: the excitation U above the separation energy
// of the nucleus that emits it, and the temperature of the daughter at U,
// which shapes its spectrum.
struct Emitted_Neutron {
    double excitation_above_separation;  // U (MeV)
    double temperature;                  // T (MeV)
    double kinetic_energy;               // mean of its spectrum (MeV)
};

// The cascade from one excitation energy.
struct Evaporation {
    int32_t neutrons = 0;
    double kinetic_energy = 0;     // of all its neutrons together, in the fragment's frame (MeV)
    double separation_energy = 0;  // spent on unbinding them (MeV)
    double gamma_energy = 0;       // left for gamma rays (MeV)
    std::array<Emitted_Neutron, Most_Fragment_Neutrons> steps;  // the first `neutrons` are set, the rest left unset
};

// The fragments that emit one count of neutrons.
struct Count_Emission {
    double probability = 0;         // P(nu = this count)
    double initial_excitation = 0;  // their mean initial excitation (MeV)
    // Their cascade: that of their mean excitation less the mean shortfall
    // of the neutrons' kinetic energies (which sets the neutrons' spectra),
    // its kinetic energy then raised by that shortfall, so that separation,
    // kinetic and gamma-ray energy add up to the initial excitation.  None
    // for a negligible count.
    Evaporation cascade;
};

// A fragment's neutrons for an initial excitation spread as a Gaussian.
struct Fragment_Emission {
    std::vector<double> probability;  // P(nu = 0, 1, ...), summing to 1
    double mean_neutrons = 0;
    double kinetic_energy = 0;  // expected kinetic energy of all its neutrons together (MeV)
    std::vector<Count_Emission> counts;  // per count 0, 1, ... as in `probability`
};

class Neutron_Cascade {
public:
    struct Threshold_Point {
        double energy;    // E_k
        double variance;  // s_k^2
    };
    // Thresholds a cascade has worked out, E_1, E_2, ... per nuclide (by
    // Nuclide_Slot): they follow from the data alone.
    using Known_Thresholds = std::vector<std::vector<Threshold_Point>>;

    // The data must outlive the cascade.
    explicit Neutron_Cascade(const Nucleus_Data& data) : data_(data), thresholds_(Nuclide_Slots) {}
    // One that starts from the thresholds an earlier cascade worked out on
    // data giving the same values (empty: none), which are costly to work
    // out again: the chances of a case and the cases of a run share them
    // (threshold_store.h).  It still asks its data for the separation
    // energies those it uses come from, as if it worked them out, so that
    // the data see every nucleus they would.
    Neutron_Cascade(const Nucleus_Data& data, Known_Thresholds known)
        : data_(data), thresholds_(std::move(known)), asked_(thresholds_.empty() ? 0 : Nuclide_Slots, 0) {
        thresholds_.resize(Nuclide_Slots);
    }
    // Its thresholds, for a later cascade; this one is then used no more.
    Known_Thresholds Take_Thresholds() { return std::move(thresholds_); }

    // The cascade of (Z, A) from `excitation`, stopped after `most_neutrons`.
    Evaporation Evaporate(int32_t Z, int32_t A, double excitation,
                          int32_t most_neutrons = Most_Fragment_Neutrons) const;

    // E_k: the cascade of (Z, A) emits at least k neutrons exactly when its
    // excitation is above it.  Non-decreasing in k (minus infinity for
    // k < 1); infinity beyond what the data allow.  Remembered per nuclide.
    double Threshold(int32_t Z, int32_t A, int32_t k);
    // s_k: the standard deviation of what the first k - 1 neutrons of the
    // cascade that reaches E_k leave (0 for k <= 1, infinity with E_k).
    double Threshold_Spread(int32_t Z, int32_t A, int32_t k);

    // The neutrons of (Z, A) for an initial excitation with the given mean
    // and standard deviation (MeV, width > 0).  Thresholds are followed up
    // to the first that the excitation exceeds with a probability below
    // `negligible` at every point of the spread, which then counts with it; the kinetic energy is worked
    // out for the counts more probable than that.  A caller weighting
    // fragments by their yields may raise it for the rare ones.  With a
    // finite `lowest`, the Gaussian is cut below that excitation.
    Fragment_Emission Emission(int32_t Z, int32_t A, double mean_excitation, double width,
                               double negligible = 1e-15, double lowest = -INFINITY);

    // The same into `out`, whose storage is reused.
    void Emission(int32_t Z, int32_t A, double mean_excitation, double width, double negligible, double lowest,
                  Fragment_Emission& out);

private:
    Threshold_Point Point(int32_t Z, int32_t A, int32_t k);
    Threshold_Point Point_From_Daughter(int32_t Z, int32_t A, int32_t k);
    // Asks the data for what E_k of (Z, A) comes from, beyond the first `asked` thresholds.
    void Ask_Separation_Energies(int32_t Z, int32_t A, int32_t k, int32_t& asked) const;

    const Nucleus_Data& data_;
    Known_Thresholds thresholds_;  // by Nuclide_Slot; others are worked out each time
    // By Nuclide_Slot, for thresholds taken over: how many of the nuclide's
    // thresholds this cascade has asked its data for (empty: all of them).
    std::vector<int32_t> asked_;
};

}  // namespace fission
