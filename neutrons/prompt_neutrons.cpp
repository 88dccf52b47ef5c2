#include "neutrons/prompt_neutrons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "input/input_error.h"
#include "neutrons/neutron_cascade.h"
#include "neutrons/normal_distribution.h"
#include "neutrons/nucleus_data.h"
#include "neutrons/scission_energy.h"
#include "neutrons/laboratory_emission.h"
#include "model/parameters.h"
#include "physics/level_density.h"
#include "physics/liquid_drop.h"

namespace fission {

namespace {

// The scission shape of the fragments of one channel, per side of the
// calculation's tables and proton number: deformation and its liquid-drop
// energy above the sphere (the calculation's E_Defo).
struct Side_Shape {
    double deformation = 0, energy = 0;
    double channel_shell = 0;  // how firmly the channel's shell holds this side: 0 (not) to 1
};

// How firmly its channel's shell holds the fragment of mass A that carries
// it.  The shell holds the fragments of its own mass range: up to the
// channel's centre, and on the side towards the symmetric split (where the
// spherical shell at Z = 50, N = 82 comes in), fully; beyond the centre,
// away from symmetry, as far as the calculation's mass distribution of the
// channel reaches, relative to its top (channel 2's flat top of width
// Shell_2_Width with Gaussian edges, a Gaussian for the others): a heavy
// fragment far beyond its shell deforms like an open-shell nucleus.
double Shell_Hold(const Calculation_Result& r, int k, int32_t A) {
    const Channel_Summary& channel = r.channels[static_cast<std::size_t>(k)];
    const double beyond = k == 4 ? channel.position - A : A - channel.position;  // channel 4: the light fragment's shell
    if (!(beyond > 0) || !(channel.mass_width > 0)) return 1.0;
    const double sigma = channel.mass_width;
    if (k != 2) return std::exp(-0.5 * (beyond / sigma) * (beyond / sigma));
    // Channel 2: the flat top convolved with its edges, the high-mass edge
    // of width sigma, the low-mass edge Width_Ratio_2 sigma.
    const double half = 0.5 * static_cast<double>(P_Shell_2_Width);
    const double high = std::sqrt(2.0) * sigma, low = std::sqrt(2.0) * P_Width_Ratio_2 * sigma;
    auto shape = [&](double x) { return std::erf((half - x) / high) + std::erf((half + x) / low); };
    return shape(beyond) / shape(0.0);
}

class Channel_Shapes {
public:
    Channel_Shapes(const Calculation_Result& r, int k) : result_(r), channel_(k) {
        const int32_t Z_CN = r.compound.Z;
        for (int side = 0; side < 2; ++side) {
            shapes_[side].resize(static_cast<std::size_t>(Z_CN) + 1);
            for (int32_t Z = 1; Z < Z_CN && Z <= 150; ++Z) {
                Side_Shape& s = shapes_[side][static_cast<std::size_t>(Z)];
                // Channels 5 and 6 deform both fragments like fragment 2 of
                // channel 1 and of channel 2; E_Defo has no rows of their own.
                s.deformation = r.fragment_deformation(k, k >= 5 ? 1 : side + 1, Z);
                s.energy = k >= 5 ? r.deformation_energy(k == 5 ? 1 : 2, 2, Z) : r.deformation_energy(k, side + 1, Z);
                // Side 2 of channels 1 to 4 carries the channel's shell;
                // channels 5 and 6 have it in both fragments.
                s.channel_shell = k >= 5 || (k >= 1 && side == 1) ? 1.0 : 0.0;
            }
        }
    }

    // The shape of the fragment (Z, A) of the compound nucleus in the channel.
    Side_Shape Of(int32_t Z, int32_t A) const {
        const std::size_t z = static_cast<std::size_t>(Z);
        if (z >= shapes_[0].size()) return {};
        switch (Side_Of(channel_, A, result_.compound.A)) {
            case Fragment_Side::one: return shapes_[0][z];
            case Fragment_Side::two: {
                Side_Shape s = shapes_[1][z];
                if (channel_ <= 4) s.channel_shell *= Shell_Hold(result_, channel_, A);
                return s;
            }
            case Fragment_Side::both: break;
        }
        const Side_Shape& a = shapes_[0][z];
        const Side_Shape& b = shapes_[1][z];
        return {0.5 * (a.deformation + b.deformation), 0.5 * (a.energy + b.energy),
                0.5 * (a.channel_shell + b.channel_shell)};
    }

private:
    const Calculation_Result& result_;
    int channel_;
    std::array<std::vector<Side_Shape>, 2> shapes_;
};

// The constants of the balance in channel k: the pre-scission kinetic
// energy is the parameters' share of the descent energy from saddle to
// scission, as the calculation forms it (U_E_Descent, less the energy a
// channel entered below its barrier lacks).
Scission_Parameters Scission_Of(const Prompt_Neutron_Parameters& p, const Calculation_Result& r, int k) {
    const double descent = U_E_Descent(static_cast<float>(r.compound.Z), static_cast<float>(r.compound.A),
                                       P_Descent_Offset);
    const double below = std::max(-static_cast<double>(r.channels[static_cast<std::size_t>(k)].energy_above), 0.0);
    return {p.tip_distance,
            p.pre_scission_kinetic_fraction * std::max(descent - below, 0.0),
            p.kinetic_energy_width,
            p.shell_deformation_range,
            p.least_deformation_energy,
            p.yrast_inertia_fraction};
}

// Counts of fewer fissions than this (per fission) are left out of the
// spectra's shapes, where their share lies below the rounding of the
// spectra; their neutrons and gamma rays are counted in every sum.
constexpr double Least_Spectrum_Weight = 1e-12;

// Sums over all splits, to be divided by the number of fissions.
struct Sums {
    double fissions = 0;
    Energy_Balance energy;
    double kinetic_square = 0;  // of the TKE
    double neutrons = 0;        // per fission, by the split weight
    double gamma_multiplicity = 0;
    std::vector<double> kinetic_by_mass, weight_by_mass;          // split-weighted TKE by fragment mass
    std::vector<double> gamma_number_by_mass, gamma_energy_by_mass;  // yield-weighted
    Spectrum_Sum neutron_spectrum, gamma_spectrum;
};

// One fragment of a split: where it stands in the calculation's tables,
// its yield, and what the balance of the split gives it.
struct Split_Fragment {
    int32_t N, Z;
    double yield;  // 0 for a partner whose own yield is counted elsewhere or absent
    Scission_Fragment scission;
};

class Split_Emission {
public:
    Split_Emission(const Calculation_Result& r, const Model_Nucleus_Data& model, const Nucleus_Data& data,
                   const Prompt_Neutron_Parameters& p, Post_Neutron_Result& out, Sums& sums,
                   Neutron_Cascade::Known_Thresholds known)
        : r_(r), model_(model), data_(data), cascade_(data, std::move(known)), p_(p), out_(out), sums_(sums),
          weight_(r.box) {}

    // Yield of each pre-neutron fragment, summed over the channels so far.
    const Nuclide_Table& Weight() const { return weight_; }
    // The cascade's thresholds, once every channel is done.
    Neutron_Cascade::Known_Thresholds Take_Thresholds() { return cascade_.Take_Thresholds(); }

    void Channel(int k) {
        const Channel_Shapes shapes(r_, k);
        scission_ = Scission_Of(p_, r_, k);
        const Nuclide_Box& box = r_.box;
        const int32_t N_CN = r_.compound.A - r_.compound.Z, Z_CN = r_.compound.Z;
        const std::vector<float>& yield = r_.channel_yield[static_cast<std::size_t>(k)];
        for (int32_t N = box.N_low; N <= box.N_high; ++N)
            for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) {
                const std::size_t i = box.Index(N, Z);
                if (!(yield[i] > 0)) continue;
                const int32_t N2 = N_CN - N, Z2 = Z_CN - Z;
                const bool partner_in_box = box.Contains(N2, Z2);
                const std::size_t j = partner_in_box ? box.Index(N2, Z2) : i;
                // Each split once, from its fragment that comes first in the box.
                const bool partner_counted = partner_in_box && j < i && yield[j] > 0;
                if (partner_counted) continue;
                const bool symmetric = partner_in_box && j == i;
                const double y2 = partner_in_box && !symmetric ? static_cast<double>(yield[j]) : 0.0;
                Split(k, Fragment(k, shapes, N, Z, yield[i]), Fragment(k, shapes, N2, Z2, y2), 0.5 * (yield[i] + y2));
            }
    }

private:
    Split_Fragment Fragment(int k, const Channel_Shapes& shapes, int32_t N, int32_t Z, double yield) const {
        Split_Fragment f{N, Z, yield, {}};
        Scission_Fragment& s = f.scission;
        s.Z = Z;
        s.A = N + Z;
        const Side_Shape shape = shapes.Of(Z, N + Z);
        s.deformation = shape.deformation;
        s.drop_energy = shape.energy;
        s.channel_shell = shape.channel_shell;
        s.shell_correction = model_.Shell_Correction(Z, N + Z);
        if (r_.box.Contains(N, Z)) {
            const std::size_t i = r_.box.Index(N, Z);
            s.spin = r_.spin[static_cast<std::size_t>(k)][i];
            s.intrinsic_excitation = r_.excitation[static_cast<std::size_t>(k)][i];
        }
        return f;
    }

    // The split of the two fragments, `fissions` of them per fission.
    void Split(int k, const Split_Fragment& one, const Split_Fragment& two, double fissions) {
        const Nuclide& cn = r_.compound;
        const double q = model_.Binding_Energy(cn.Z, cn.A) - model_.Binding_Energy(one.Z, one.N + one.Z) -
                         model_.Binding_Energy(two.Z, two.N + two.Z);
        const Scission_Fragment& a = one.scission;
        const Scission_Fragment& b = two.scission;
        const double coulomb = U_Coulomb_Frag(static_cast<float>(a.Z), static_cast<float>(a.A),
                                              static_cast<float>(a.deformation), static_cast<float>(b.Z),
                                              static_cast<float>(b.A), static_cast<float>(b.deformation),
                                              static_cast<float>(p_.tip_distance));
        const Split_Energy split = Balance_Split(a, b, r_.excitation_energy, q, coulomb, scission_);
        if (!std::isfinite(split.excitation)) return;

        // Each fragment's neutrons: its excitation above the yrast line is a
        // Gaussian of width sqrt(s) sigma, cut where its excitation would
        // fall below 0.
        const double negligible = std::clamp(1e-14 / std::max(one.yield, two.yield), 1e-15, 1e-2);
        const Split_Fragment* fragments[2] = {&one, &two};
        std::array<Fragment_Emission, 2>& emission = emission_;
        std::array<double, 2> mean, shift;  // above the yrast line; mean fluctuation of the excitation
        for (int f = 0; f < 2; ++f) {
            const Fragment_Share& s = split.fragment[f];
            mean[f] = s.mean_excitation - s.rotational_energy;
            shift[f] = s.width * Moments_Above(s.lowest).mean;
            cascade_.Emission(fragments[f]->Z, fragments[f]->scission.A, mean[f], s.width, negligible,
                              mean[f] + s.width * s.lowest, emission[f]);
        }
        const Kinetic_Moments kinetic = Kinetic_Energy_Moments(split);
        Energy_Balance& e = sums_.energy;
        sums_.fissions += fissions;
        sums_.kinetic_square += fissions * kinetic.mean_square;
        e.compound_excitation += fissions * r_.excitation_energy;
        e.q_value += fissions * q;
        e.total_kinetic_energy += fissions * kinetic.mean;
        e.total_excitation_energy += fissions * (r_.excitation_energy + q - kinetic.mean);
        for (int f = 0; f < 2; ++f) {
            const Split_Fragment& frag = *fragments[f];
            const Fragment_Share& s = split.fragment[f];
            // What the fragment keeps beyond its rotation and intrinsic
            // excitation is deformation energy, its fluctuation included.
            e.deformation_energy += fissions * (s.mean_excitation + shift[f] - s.rotational_energy -
                                                frag.scission.intrinsic_excitation);
            e.rotational_energy += fissions * s.rotational_energy;
            e.intrinsic_excitation += fissions * frag.scission.intrinsic_excitation;
            const int32_t A = frag.scission.A, A_partner = fragments[1 - f]->scission.A;
            if (static_cast<std::size_t>(A) < sums_.kinetic_by_mass.size()) {
                sums_.kinetic_by_mass[static_cast<std::size_t>(A)] += fissions * kinetic.mean;
                sums_.weight_by_mass[static_cast<std::size_t>(A)] += fissions;
            }
            // The kinetic energy of this fragment's fissions by its own
            // excitation: TKE_0 less the partner's mean fluctuation and its own.
            Fragment_Tallies(k, frag, s, emission[f], mean[f], split.kinetic_energy - shift[1 - f],
                             static_cast<double>(A_partner), fissions);
        }
        Add_Multiplicity(emission, fissions);
    }

    // The tables of the fragment and its share of the energy sums, count by
    // count; `kinetic` is the TKE of the fissions at the fragment's mean
    // excitation `mean` (above the yrast line), falling as it rises.
    void Fragment_Tallies(int k, const Split_Fragment& frag, const Fragment_Share& s, const Fragment_Emission& em,
                          double mean, double kinetic, double A_partner, double fissions) {
        const int32_t A = frag.scission.A;
        const double A_split = A + A_partner;
        Energy_Balance& e = sums_.energy;
        if (frag.yield > 0) {
            Nuclide_Table& post = out_.channel_yield[static_cast<std::size_t>(k)];
            for (std::size_t n = 0; n < em.probability.size(); ++n)
                post.Add(frag.N - static_cast<int32_t>(n), frag.Z, frag.yield * em.probability[n]);
            out_.nu.Add(frag.N, frag.Z, frag.yield * em.mean_neutrons);
            out_.nu_bar += frag.yield * em.mean_neutrons;
            weight_.Add(frag.N, frag.Z, frag.yield);
            double excitation = s.rotational_energy;
            for (const Count_Emission& c : em.counts) excitation += c.probability * c.initial_excitation;
            out_.excitation.Add(frag.N, frag.Z, frag.yield * excitation);
        }
        const double inertia_energy = s.rotational_energy;
        for (std::size_t n = 0; n < em.counts.size(); ++n) {
            const Count_Emission& c = em.counts[n];
            if (!(c.probability > 0)) continue;
            const double w = fissions * c.probability;
            // The fragment's kinetic energy for these fissions: its share of
            // the TKE by momentum conservation.
            const double tke = kinetic - (c.initial_excitation - mean);
            const double fragment_kinetic = tke * A_partner / A_split;
            const double per_nucleon = fragment_kinetic / A;
            const Evaporation& ev = c.cascade;
            const double total_gamma = c.initial_excitation + inertia_energy - ev.separation_energy - ev.kinetic_energy;
            e.separation_energy += w * ev.separation_energy;
            e.neutron_kinetic_energy += w * ev.kinetic_energy;
            e.gamma_energy += w * total_gamma;
            e.post_neutron_kinetic_energy += w * fragment_kinetic * (A - ev.neutrons) / A;
            e.neutron_lab_energy += w * (ev.kinetic_energy + ev.neutrons * per_nucleon);
            sums_.neutrons += w * ev.neutrons;
            // Each neutron's spectrum at its daughter's temperature, cut at U;
            // both scaled alike (which scales the spectrum's mean) by what
            // the spread of the kinetic energies leaves the count's neutrons
            // of the means of their spectra.
            double means = 0;
            for (int32_t j = 0; j < ev.neutrons; ++j) means += ev.steps[static_cast<std::size_t>(j)].kinetic_energy;
            const double scale = means > 0 ? std::max(ev.kinetic_energy / means, 0.0) : 0.0;
            const bool shaped = w > Least_Spectrum_Weight;
            for (int32_t j = 0; shaped && j < ev.neutrons; ++j) {
                const Emitted_Neutron& step = ev.steps[static_cast<std::size_t>(j)];
                const double U = scale * step.excitation_above_separation;
                sums_.neutron_spectrum.Add_Neutrons(w, scale * step.temperature, U, per_nucleon);
            }
            // Gamma rays: the rotational energy as collective transitions,
            // the rest of what the neutrons leave as statistical ones.
            const double collective = std::clamp(total_gamma, 0.0, inertia_energy);
            const double statistical = total_gamma - collective;
            double number = 0;
            if (collective > 0 && frag.scission.spin > 0) {
                // Stretched transitions J -> J - 2: J/2 of them share the
                // rotational energy.
                const double mean_energy = inertia_energy / (0.5 * frag.scission.spin);
                number += collective / mean_energy;
                if (shaped) sums_.gamma_spectrum.Add_Collective_Gammas(w * collective / mean_energy, 2.0 * mean_energy);
            }
            if (statistical > 0) {
                const double T = data_.Temperature(frag.Z, A - ev.neutrons, statistical);
                const double mean_energy = Mean_Statistical_Gamma_Energy(statistical, T);
                number += statistical / mean_energy;
                if (shaped) sums_.gamma_spectrum.Add_Statistical_Gammas(w * statistical / mean_energy, statistical, T);
            }
            sums_.gamma_multiplicity += w * number;
            if (frag.yield > 0 && static_cast<std::size_t>(A) < sums_.gamma_number_by_mass.size()) {
                sums_.gamma_number_by_mass[static_cast<std::size_t>(A)] += frag.yield * c.probability * number;
                sums_.gamma_energy_by_mass[static_cast<std::size_t>(A)] += frag.yield * c.probability * total_gamma;
            }
        }
    }

    // P(nu_1 + nu_2) of the split: the two fragments' counts are independent.
    void Add_Multiplicity(const std::array<Fragment_Emission, 2>& em, double fissions) {
        const std::vector<double>& one = em[0].probability;
        const std::vector<double>& two = em[1].probability;
        if (out_.multiplicity.size() < one.size() + two.size() - 1)
            out_.multiplicity.resize(one.size() + two.size() - 1, 0.0);
        for (std::size_t a = 0; a < one.size(); ++a)
            for (std::size_t b = 0; b < two.size(); ++b) out_.multiplicity[a + b] += fissions * one[a] * two[b];
    }

    const Calculation_Result& r_;
    const Model_Nucleus_Data& model_;
    const Nucleus_Data& data_;
    Neutron_Cascade cascade_;
    const Prompt_Neutron_Parameters& p_;
    Scission_Parameters scission_{};  // of the channel in hand
    Post_Neutron_Result& out_;
    Sums& sums_;
    Nuclide_Table weight_;
    std::array<Fragment_Emission, 2> emission_;  // storage reused from split to split
};

// The tables cut to the lowest neutron number that any of them reaches.
void Trim_Post_Neutron_Box(Post_Neutron_Result& out, const Nuclide_Box& pre) {
    const Nuclide_Box& wide = out.yield.Box();
    int32_t lowest = pre.N_low;
    for (int32_t N = wide.N_low; N < pre.N_low && lowest == pre.N_low; ++N)
        for (int32_t Z = wide.Z_low; Z <= wide.Z_high; ++Z)
            if (out.yield.At(N, Z) != 0) {
                lowest = N;
                break;
            }
    const Nuclide_Box box{lowest, wide.N_high, wide.Z_low, wide.Z_high};
    auto trimmed = [&](const Nuclide_Table& t) {
        Nuclide_Table cut(box);
        for (int32_t N = box.N_low; N <= box.N_high; ++N)
            for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) cut.Set(N, Z, t.At(N, Z));
        return cut;
    };
    for (Nuclide_Table& t : out.channel_yield) t = trimmed(t);
    out.yield = trimmed(out.yield);
}

// Turns sums of yield times a value into yield-weighted means.
void Divide_By(Nuclide_Table& sums, const Nuclide_Table& weight) {
    const Nuclide_Box& box = sums.Box();
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z)
            if (weight.At(N, Z) > 0) sums.Set(N, Z, sums.At(N, Z) / weight.At(N, Z));
}

std::vector<double> Ratio(const std::vector<double>& numerator, const std::vector<double>& denominator) {
    std::vector<double> out(numerator.size(), 0.0);
    for (std::size_t i = 0; i < out.size() && i < denominator.size(); ++i)
        if (denominator[i] > 0) out[i] = numerator[i] / denominator[i];
    return out;
}

void Finish(const Calculation_Result& r, const Nuclide_Table& weight, Sums& sums, Post_Neutron_Result& out) {
    for (const Nuclide_Table& t : out.channel_yield) out.yield.Add_Scaled(t, 1.0);
    const int32_t A_CN = r.compound.A;
    const std::vector<double> yields = weight.By_Mass(A_CN);
    out.nu_by_mass = Ratio(out.nu.By_Mass(A_CN), yields);
    out.energies.gamma_multiplicity_by_mass = Ratio(sums.gamma_number_by_mass, yields);
    out.energies.gamma_energy_by_mass = Ratio(sums.gamma_energy_by_mass, yields);
    out.energies.kinetic_energy_A = Ratio(sums.kinetic_by_mass, sums.weight_by_mass);
    Divide_By(out.nu, weight);
    Divide_By(out.excitation, weight);
    const double F = sums.fissions;
    if (!(F > 0)) return;
    for (double& p : out.multiplicity) p /= F;
    Energy_Balance& e = sums.energy;
    for (double* v : {&e.compound_excitation, &e.q_value, &e.total_kinetic_energy, &e.total_excitation_energy,
                      &e.deformation_energy, &e.rotational_energy, &e.intrinsic_excitation, &e.separation_energy,
                      &e.neutron_kinetic_energy, &e.gamma_energy, &e.post_neutron_kinetic_energy,
                      &e.neutron_lab_energy})
        *v /= F;
    Fission_Energies& x = out.energies;
    x.balance = e;
    x.total_kinetic_energy = e.total_kinetic_energy;
    x.total_kinetic_energy_width =
        std::sqrt(std::max(sums.kinetic_square / F - e.total_kinetic_energy * e.total_kinetic_energy, 0.0));
    x.post_neutron_kinetic_energy = e.post_neutron_kinetic_energy;
    x.total_excitation_energy = e.total_excitation_energy;
    const double neutrons = sums.neutrons / F;
    out.mean_neutron_energy = neutrons > 0 ? e.neutron_kinetic_energy / neutrons : 0.0;
    x.prompt_neutron_mean_energy_lab = neutrons > 0 ? e.neutron_lab_energy / neutrons : 0.0;
    x.prompt_neutron_energy = e.neutron_lab_energy;
    x.spectrum_energy = Spectrum_Energies();
    x.prompt_neutron_spectrum = sums.neutron_spectrum.Densities(true);
    x.prompt_gamma_multiplicity = sums.gamma_multiplicity / F;
    x.prompt_gamma_energy = e.gamma_energy;
    x.prompt_gamma_spectrum = sums.gamma_spectrum.Densities(false);
    for (double& d : x.prompt_gamma_spectrum) d /= F;
}

}  // namespace

void Validate(const Prompt_Neutron_Parameters& p) {
    auto within = [](double x, double low, double high) { return std::isfinite(x) && x >= low && x <= high; };
    if (!within(p.tip_distance, 0.0, 20.0)) throw Input_Error("the tip distance at scission must lie between 0 and 20 fm");
    if (!within(p.pre_scission_kinetic_fraction, 0.0, 1.0))
        throw Input_Error("the pre-scission kinetic fraction must lie between 0 and 1");
    if (!within(p.kinetic_energy_width, 0.0, 0.5) || !(p.kinetic_energy_width > 0))
        throw Input_Error("the relative width of the kinetic energy must lie above 0 and at most 0.5");
    if (!within(p.shell_deformation_range, 0.0, 2.0) || !(p.shell_deformation_range > 0))
        throw Input_Error("the deformation range of the shell correction must lie above 0 and at most 2");
    if (!within(p.least_deformation_energy, 0.0, 20.0) || !(p.least_deformation_energy > 0))
        throw Input_Error("the least deformation energy must lie above 0 and at most 20 MeV");
    if (!within(p.yrast_inertia_fraction, 0.0, 2.0) || !(p.yrast_inertia_fraction > 0))
        throw Input_Error("the moment-of-inertia fraction must lie above 0 and at most 2");
}

Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& r, const Prompt_Neutron_Parameters& p) {
    Neutron_Cascade::Known_Thresholds none;
    return Emit_Prompt_Neutrons(r, p, none);
}

Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& r, const Prompt_Neutron_Parameters& p,
                                         Neutron_Cascade::Known_Thresholds& thresholds) {
    Validate(p);
    Post_Neutron_Result out;
    out.compound = r.compound;
    // The post-neutron box reaches as far below the calculation's as the
    // cascade can go.
    const Nuclide_Box post_box{std::max(r.box.N_low - Most_Fragment_Neutrons, 0), r.box.N_high, r.box.Z_low,
                               r.box.Z_high};
    for (Nuclide_Table& t : out.channel_yield) t = Nuclide_Table(post_box);
    out.yield = Nuclide_Table(post_box);
    out.nu = Nuclide_Table(r.box);
    out.excitation = Nuclide_Table(r.box);
    Sums sums;
    const std::size_t masses = static_cast<std::size_t>(r.compound.A) + 1;
    for (std::vector<double>* v : {&sums.kinetic_by_mass, &sums.weight_by_mass, &sums.gamma_number_by_mass,
                                   &sums.gamma_energy_by_mass})
        v->assign(masses, 0.0);
    Nuclide_Table weight;
    {
        const Model_Nucleus_Data model;
        const Remembered_Nucleus_Data data(model);
        Split_Emission splits(r, model, data, p, out, sums, std::move(thresholds));
        for (int k = 0; k < Channels; ++k) splits.Channel(k);
        weight = splits.Weight();
        out.diagnostics = model.Untabulated_Note();
        thresholds = splits.Take_Thresholds();
    }
    Finish(r, weight, sums, out);
    Trim_Post_Neutron_Box(out, r.box);
    return out;
}

double Multiplicity_Width(const std::vector<double>& multiplicity) {
    double mean = 0, square = 0;
    for (std::size_t n = 0; n < multiplicity.size(); ++n) {
        mean += static_cast<double>(n) * multiplicity[n];
        square += static_cast<double>(n * n) * multiplicity[n];
    }
    return std::sqrt(square - mean * mean);
}

Group_Neutrons Light_And_Heavy_Neutrons(const std::vector<double>& mass_yields, const std::vector<double>& nu_by_mass,
                                        int32_t A_CN) {
    double neutrons[2] = {0, 0}, weight[2] = {0, 0};
    for (std::size_t A = 0; A < mass_yields.size(); ++A) {
        const int32_t twice = 2 * static_cast<int32_t>(A);
        const double light_share = twice < A_CN ? 1.0 : twice == A_CN ? 0.5 : 0.0;
        for (int group = 0; group < 2; ++group) {
            const double w = mass_yields[A] * (group == 0 ? light_share : 1.0 - light_share);
            neutrons[group] += w * nu_by_mass[A];
            weight[group] += w;
        }
    }
    return {neutrons[0] / weight[0], neutrons[1] / weight[1]};
}

}  // namespace fission
