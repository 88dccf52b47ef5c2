#include "decay/product_isomers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "decay/built_in_decay_table.h"
#include "decay/isomers.h"
#include "input/input_error.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

// The sums over the fragments that reach a product: their weight and
// their weight times J_rms^2 after the neutrons.
struct Spin_Sums {
    Nuclide_Table weight;
    Nuclide_Table weighted_square;
};

// A fragment's spin and temperature, and what it emits.
struct Emitting_Fragment {
    int32_t N, Z;
    double rms_spin;
    double temperature;  // MeV
};

void Add_Fragment(Spin_Sums& sums, const Emitting_Fragment& f, double weight, int32_t neutrons) {
    const int32_t N_after = f.N - neutrons;
    if (weight <= 0 || !sums.weight.Box().Contains(N_after, f.Z)) return;
    double J2 = f.rms_spin * f.rms_spin;
    for (int32_t k = 0; k < neutrons; ++k) J2 = Spin_Square_After_Neutron(J2, f.N - k + f.Z, f.temperature);
    sums.weight.Add(N_after, f.Z, weight);
    sums.weighted_square.Add(N_after, f.Z, weight * J2);
}

// sqrt(E* / a), 0 for a fragment without excitation or level density.
double Temperature(double excitation, double level_density_parameter) {
    return excitation > 0 && level_density_parameter > 0 ? std::sqrt(excitation / level_density_parameter) : 0.0;
}

void Add_Source(Spin_Sums& sums, const Spin_Source& source, const Nucleus_Data& nuclei) {
    const Calculation_Result& r = *source.fragments;
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const std::size_t cell = r.box.Index(N, Z);
            const double yield = source.weight * r.yield[cell];
            if (!(yield > 0)) continue;
            const double nu = std::max(0.0, source.neutrons->nu.At(N, Z));
            const int32_t fewer = static_cast<int32_t>(std::floor(nu));
            const double more_share = nu - fewer;
            const double excitation = source.neutrons->excitation.At(N, Z);
            const double spin_square =
                2 * Spin_Cutoff_Square(N + Z, excitation, Half_Deuteron_Pairing(nuclei, Z, N + Z));
            const Emitting_Fragment f{N, Z, std::sqrt(spin_square),
                                      Temperature(excitation, nuclei.Level_Density_Parameter(N + Z))};
            Add_Fragment(sums, f, yield * (1 - more_share), fewer);
            Add_Fragment(sums, f, yield * more_share, fewer + 1);
        }
}

Nuclide_Box Box_Of(const std::vector<Spin_Source>& sources) {
    Nuclide_Box box;
    for (const Spin_Source& s : sources) {
        // The pre-neutron box, stretched down in N by the most neutrons a fragment emits.
        Nuclide_Box reach = s.fragments->box;
        double most = 0;
        for (double nu : s.neutrons->nu.Values()) most = std::max(most, nu);
        reach.N_low -= static_cast<int32_t>(std::ceil(most));
        box = box.Size() ? Enclosing_Box(box, reach) : reach;
    }
    return box;
}

int32_t Spin_Flags(const State_Share& share) {
    return (share.spin_unknown ? Spin_Unknown : 0) |
           (share.spin_from_systematics || share.spin_uncertain ? Spin_From_Systematics : 0);
}

Product_States Split_One(const Decay_Table& decay_data, int32_t Z, int32_t A, double yield, double rms_spin) {
    Product_States p;
    p.Z = Z;
    p.A = A;
    p.rms_spin = rms_spin;
    p.sigma = Spin_Width(rms_spin);
    const Decay_Nuclide* nuclide = decay_data.Find_Nuclide(Z, A);
    if (!nuclide || nuclide->fps_order.empty()) {
        p.yield[0] = yield;
        p.flags = Not_In_Decay_Data;
        return p;
    }
    const std::vector<int32_t>& order = nuclide->fps_order;
    p.states = static_cast<int32_t>(std::min<std::size_t>(order.size(), Highest_Fps + 1));
    for (int32_t fps = 0; fps < p.states; ++fps) p.excitation_keV[fps] = nuclide->Find(order[fps])->excitation_keV;
    for (const State_Share& share : Split_By_Spin(*nuclide, p.sigma)) {
        const std::optional<int32_t> fps = nuclide->Fps_Of(share.state);
        const bool beyond = !fps || *fps > Highest_Fps;
        p.yield[beyond ? 0 : *fps] += yield * share.share;
        p.flags |= Spin_Flags(share) | (beyond && share.share > 0 ? Beyond_Highest_Fps : 0);
    }
    return p;
}

}  // namespace

const std::array<Isomer_Pair, 6> Classic_Isomer_Pairs = {
    {{54, 135}, {52, 129}, {51, 126}, {50, 121}, {61, 148}, {47, 110}}};

std::string Default_Nubase_Path() { return std::string(FISSION_DATA_DIR) + "/nubase_1.mas20"; }

std::shared_ptr<const Decay_Table> Evaluated_Decay_Table() {
    static const auto table = [] {
        std::istringstream in(Built_In_Evaluated_Decay_Table);
        return std::make_shared<const Decay_Table>(Read_Decay_Table(in, "data/decay_endfb_viii1.txt"));
    }();
    return table;
}

Isomer_Settings Read_Isomer_Settings(const std::string& nubase_path, Decay_Data choice) {
    const Decay_Table nubase = Decay_Table_Of(Read_Nubase_File(nubase_path));
    auto table = choice == Decay_Data::Nubase
                     ? std::make_shared<const Decay_Table>(nubase)
                     : std::make_shared<const Decay_Table>(Merge_Decay_Tables(*Evaluated_Decay_Table(), nubase));
    return {std::move(table), choice, nubase_path};
}

std::string Decay_Data_Name(Decay_Data choice) {
    return choice == Decay_Data::Nubase ? "NUBASE2020" : "ENDF/B-VIII.1 decay sublibrary, NUBASE2020 where it has no data";
}

Decay_Data Read_Decay_Data_Choice(std::string_view word, const std::string& what) {
    if (word == Evaluated_Decay_Data_Word) return Decay_Data::Evaluated;
    if (word == Nubase_Decay_Data_Word) return Decay_Data::Nubase;
    throw Input_Error(what + " is " + Evaluated_Decay_Data_Word + " (the ENDF/B-VIII.1 decay sublibrary, NUBASE2020 "
                      "where it has no data) or " + Nubase_Decay_Data_Word + " (NUBASE2020 alone), not " +
                      Quoted(word));
}

double Half_Deuteron_Pairing(const Nucleus_Data& nuclei, int32_t Z, int32_t A) {
    // The masses' pairing terms lower them: M = M_smooth - P.
    return (2 * nuclei.Pairing_Gap(Z, A) - nuclei.Pairing_Gap(Z + 1, A + 2) - nuclei.Pairing_Gap(Z - 1, A - 2)) / 4;
}

double Spin_Cutoff_Square(int32_t A, double excitation, double half_deuteron_pairing) {
    const double above_pairing = excitation - half_deuteron_pairing;
    if (!(above_pairing > 0)) return 0.0;
    return Spin_Cutoff_Coefficient * std::pow(static_cast<double>(A), Spin_Cutoff_Mass_Exponent) *
           std::pow(above_pairing, Spin_Cutoff_Energy_Exponent);
}

double Spin_Square_After_Neutron(double spin_square, int32_t A, double T) {
    const double radius = Neutron_Radius_Parameter_fm * std::cbrt(static_cast<double>(A));
    const double k_squared = 2 * T / Hbar_Squared_Over_Two_Neutron_Masses;  // eps = 2 T
    const double l_spread = k_squared * radius * radius / 6;               // <l(l+1)> / 3
    const double residual_spread = Rigid_Inertia_Coefficient * std::pow(static_cast<double>(A - 1), 5.0 / 3.0) * T;
    if (!(l_spread > 0 && residual_spread > 0)) return spin_square;
    const double c = residual_spread / (residual_spread + l_spread);
    return c * c * spin_square + 3 * c * l_spread;
}

Nuclide_Table Post_Neutron_Rms_Spin(const std::vector<Spin_Source>& sources, const Nucleus_Data& nuclei) {
    const Nuclide_Box box = Box_Of(sources);
    Spin_Sums sums{Nuclide_Table(box), Nuclide_Table(box)};
    for (const Spin_Source& s : sources) Add_Source(sums, s, nuclei);
    Nuclide_Table rms(box);
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) {
            const double weight = sums.weight.At(N, Z);
            if (weight > 0) rms.Set(N, Z, std::sqrt(sums.weighted_square.At(N, Z) / weight));
        }
    return rms;
}

double Spin_Width(double rms_spin) { return std::max(Smallest_Spin_Width, rms_spin / std::sqrt(2.0)); }

std::vector<Product_States> Split_Products(const Decay_Table& decay_data, const Nuclide_Table& post_neutron_yields,
                                           const Nuclide_Table& rms_spin) {
    const Nuclide_Box& box = post_neutron_yields.Box();
    std::vector<Product_States> products;
    for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z)
        for (int32_t N = box.N_low; N <= box.N_high; ++N) {
            const double yield = post_neutron_yields.At(N, Z);
            if (yield > 0) products.push_back(Split_One(decay_data, Z, N + Z, yield, rms_spin.At(N, Z)));
        }
    return products;
}

State_Yields State_Yields_Of(const Decay_Table& decay_data, const std::vector<Product_States>& products) {
    State_Yields yields;
    for (const Product_States& p : products) {
        const Decay_Nuclide* nuclide = decay_data.Find_Nuclide(p.Z, p.A);
        for (int32_t fps = 0; fps < p.states; ++fps) {
            const std::optional<int32_t> state = nuclide ? nuclide->State_Of_Fps(fps) : std::nullopt;
            if (p.yield[fps] > 0) yields[{p.Z, p.A, state.value_or(0)}] += p.yield[fps];
        }
    }
    return yields;
}

std::vector<Product_Yield> Products_By_Fps(const std::vector<Product_States>& products) {
    std::vector<Product_Yield> yields;
    for (const Product_States& p : products)
        for (int32_t fps = 0; fps < p.states; ++fps) yields.push_back({1000 * p.Z + p.A, fps, p.yield[fps], 0.0});
    return yields;
}

std::vector<Product_Yield> Fps_Yields(const Decay_Table& decay_data, const State_Yields& yields) {
    std::vector<Product_Yield> products;
    for (const auto& [key, yield] : yields) {
        const Decay_Nuclide* nuclide = decay_data.Find_Nuclide(key.Z, key.A);
        const std::optional<int32_t> fps = nuclide ? nuclide->Fps_Of(key.state) : std::nullopt;
        if (fps && *fps <= Highest_Fps) products.push_back({1000 * key.Z + key.A, *fps, yield, 0.0});
    }
    std::sort(products.begin(), products.end(), [](const Product_Yield& a, const Product_Yield& b) {
        return std::make_pair(a.ZAFP, a.FPS) < std::make_pair(b.ZAFP, b.FPS);
    });
    return products;
}

std::optional<double> Isomeric_Ratio(const std::vector<Product_Yield>& products, Isomer_Pair pair) {
    double ground = 0, isomer = 0;
    for (const Product_Yield& p : products) {
        if (p.ZAFP != 1000 * pair.Z + pair.A) continue;
        if (p.FPS == 0) ground += p.Y;
        if (p.FPS == 1) isomer += p.Y;
    }
    if (!(ground + isomer > 0)) return std::nullopt;
    return isomer / (ground + isomer);
}

std::vector<Nuclide_State_Yields> Cumulative_By_Nuclide(const Decay_Table& decay_data, const Isomer_Result& isomers) {
    std::map<std::pair<int32_t, int32_t>, std::array<double, Highest_Fps + 1>> by_nuclide;  // by (Z, A)
    for (const Product_Yield& y : Fps_Yields(decay_data, isomers.decay.cumulative))
        by_nuclide[{Charge_Number(y.ZAFP), Mass_Number(y.ZAFP)}][y.FPS] += y.Y;
    std::vector<Nuclide_State_Yields> nuclides;
    for (const auto& [nuclide, yields] : by_nuclide) nuclides.push_back({nuclide.first, nuclide.second, yields});
    return nuclides;
}

Isomer_Result Calculate_Isomers(const Decay_Table& decay_data, const Nuclide_Table& post_neutron_yields,
                                const std::vector<Spin_Source>& sources, bool fit_groups) {
    Isomer_Result result;
    const Model_Nucleus_Data nuclei;
    result.products = Split_Products(decay_data, post_neutron_yields, Post_Neutron_Rms_Spin(sources, nuclei));
    const State_Yields independent = State_Yields_Of(decay_data, result.products);
    result.decay = Propagate_Decays(decay_data, independent);
    result.delayed_neutrons = Calculate_Delayed_Neutrons(decay_data, independent, result.decay, fit_groups);
    return result;
}

}  // namespace fission
