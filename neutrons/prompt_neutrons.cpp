#include "neutrons/prompt_neutrons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "input/input_error.h"
#include "neutrons/neutron_cascade.h"
#include "neutrons/nucleus_data.h"

namespace fission {

namespace {

// The calculation's deformation energy at scission of the fragment of mass
// A and proton number Z in channel k, from the side of its tables that
// describes that fragment; at the symmetric split the mean of both sides.
double Deformation_Energy(const Calculation_Result& r, int k, int32_t A, int32_t Z) {
    if (Z < 0 || Z > 150) return 0.0;
    const BoundedArray<float>& table = r.deformation_energy;
    // Channels 5 and 6 deform both fragments like fragment 2 of channel 1
    // and of channel 2; the table has no rows of its own for them.
    if (k >= 5) return table(k == 5 ? 1 : 2, 2, Z);
    switch (Side_Of(k, A, r.compound.A)) {
        case Fragment_Side::one: return table(k, 1, Z);
        case Fragment_Side::two: return table(k, 2, Z);
        case Fragment_Side::both: break;
    }
    return 0.5 * (static_cast<double>(table(k, 1, Z)) + table(k, 2, Z));
}

// A fragment's mean initial excitation and its neutrons.
struct Fragment {
    double excitation;
    Fragment_Emission emission;
};

// Every fragment with a yield in one channel.
struct Channel_Fragments {
    std::vector<int32_t> record;  // per nuclide of the calculation's box: index into `fragments`, or -1
    std::vector<Fragment> fragments;

    const Fragment* Of(const Nuclide_Box& box, int32_t N, int32_t Z) const {
        if (!box.Contains(N, Z)) return nullptr;
        const int32_t i = record[box.Index(N, Z)];
        return i < 0 ? nullptr : &fragments[static_cast<std::size_t>(i)];
    }
};

Channel_Fragments Fragments_Of_Channel(const Calculation_Result& r, int k, const Prompt_Neutron_Parameters& p,
                                       Neutron_Cascade& cascade) {
    Channel_Fragments out;
    out.record.assign(r.box.Size(), -1);
    const std::vector<float>& yield = r.channel_yield[static_cast<std::size_t>(k)];
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const std::size_t i = r.box.Index(N, Z);
            if (!(yield[i] > 0)) continue;
            const double excitation = r.excitation[static_cast<std::size_t>(k)][i] +
                                      Deformation_Energy(r, k, N + Z, Z) + p.neck_energy;
            // Each fragment's counts resolved to 1e-14 per fission.
            const double negligible = std::clamp(1e-14 / yield[i], 1e-15, 1e-2);
            out.record[i] = static_cast<int32_t>(out.fragments.size());
            out.fragments.push_back(
                {excitation, cascade.Emission(Z, N + Z, excitation, p.excitation_width, negligible)});
        }
    return out;
}

using All_Fragments = std::array<Channel_Fragments, Channels>;

int32_t Most_Neutrons(const All_Fragments& all) {
    std::size_t most = 0;
    for (const Channel_Fragments& channel : all)
        for (const Fragment& f : channel.fragments) most = std::max(most, f.emission.probability.size() - 1);
    return static_cast<int32_t>(most);
}

// Adds weight times the distribution of the sum of two independent counts.
void Add_Convolution(std::vector<double>& total, const std::vector<double>& a, const std::vector<double>& b,
                     double weight) {
    if (total.size() < a.size() + b.size() - 1) total.resize(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) total[i + j] += weight * a[i] * b[j];
}

// Turns sums of yield times a value into yield-weighted means.
void Divide_By(Nuclide_Table& sums, const Nuclide_Table& weight) {
    const Nuclide_Box& box = sums.Box();
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z)
            if (weight.At(N, Z) > 0) sums.Set(N, Z, sums.At(N, Z) / weight.At(N, Z));
}

// Every table and figure of the result from the fragments of all channels.
void Collect(const Calculation_Result& r, const All_Fragments& all, Post_Neutron_Result& out) {
    const Nuclide_Box& pre = r.box;
    const int32_t N_CN = r.compound.A - r.compound.Z, Z_CN = r.compound.Z;
    const std::vector<double> no_neutrons{1.0};
    Nuclide_Table weight(pre);
    double fissions = 0, kinetic = 0;
    for (int k = 0; k < Channels; ++k) {
        const std::vector<float>& yield = r.channel_yield[static_cast<std::size_t>(k)];
        const Channel_Fragments& channel = all[static_cast<std::size_t>(k)];
        Nuclide_Table& post = out.channel_yield[static_cast<std::size_t>(k)];
        for (int32_t N = pre.N_low; N <= pre.N_high; ++N)
            for (int32_t Z = pre.Z_low; Z <= pre.Z_high; ++Z) {
                const Fragment* f = channel.Of(pre, N, Z);
                if (!f) continue;
                const Fragment_Emission& e = f->emission;
                const double y = yield[pre.Index(N, Z)];
                for (std::size_t n = 0; n < e.probability.size(); ++n)
                    post.Add(N - static_cast<int32_t>(n), Z, y * e.probability[n]);
                weight.Add(N, Z, y);
                out.nu.Add(N, Z, y * e.mean_neutrons);
                out.excitation.Add(N, Z, y * f->excitation);
                out.nu_bar += y * e.mean_neutrons;
                kinetic += y * e.kinetic_energy;
                // Each fragment with its partner of the same split: half its
                // yield is the number of such fissions, since both fragments
                // of every split are counted.
                const Fragment* partner = channel.Of(pre, N_CN - N, Z_CN - Z);
                Add_Convolution(out.multiplicity, e.probability,
                                partner ? partner->emission.probability : no_neutrons, 0.5 * y);
                fissions += 0.5 * y;
            }
        out.yield.Add_Scaled(post, 1.0);
    }
    const std::vector<double> neutrons = out.nu.By_Mass(r.compound.A), yields = weight.By_Mass(r.compound.A);
    out.nu_by_mass.assign(neutrons.size(), 0.0);
    for (std::size_t A = 0; A < neutrons.size(); ++A)
        if (yields[A] > 0) out.nu_by_mass[A] = neutrons[A] / yields[A];
    Divide_By(out.nu, weight);
    Divide_By(out.excitation, weight);
    if (fissions > 0)
        for (double& p : out.multiplicity) p /= fissions;
    out.mean_neutron_energy = out.nu_bar > 0 ? kinetic / out.nu_bar : 0.0;
}

}  // namespace

void Validate(const Prompt_Neutron_Parameters& p) {
    if (!std::isfinite(p.excitation_width) || !(p.excitation_width > 0))
        throw Input_Error("the width of the fragment excitation must be a positive number of MeV");
    if (!std::isfinite(p.neck_energy)) throw Input_Error("the neck energy must be a finite number of MeV");
}

Post_Neutron_Result Emit_Prompt_Neutrons(const Calculation_Result& r, const Prompt_Neutron_Parameters& p) {
    Validate(p);
    Post_Neutron_Result out;
    out.compound = r.compound;
    All_Fragments all;
    {
        const Model_Nucleus_Data model;
        const Remembered_Nucleus_Data data(model);
        Neutron_Cascade cascade(data);
        for (int k = 0; k < Channels; ++k) all[static_cast<std::size_t>(k)] = Fragments_Of_Channel(r, k, p, cascade);
        out.diagnostics = model.Untabulated_Note();
    }
    const int32_t reach = Most_Neutrons(all);
    const Nuclide_Box post_box{std::max(r.box.N_low - reach, 0), r.box.N_high, r.box.Z_low, r.box.Z_high};
    for (Nuclide_Table& t : out.channel_yield) t = Nuclide_Table(post_box);
    out.yield = Nuclide_Table(post_box);
    out.nu = Nuclide_Table(r.box);
    out.excitation = Nuclide_Table(r.box);
    Collect(r, all, out);
    return out;
}

}  // namespace fission
