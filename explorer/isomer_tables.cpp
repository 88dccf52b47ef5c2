#include "explorer/isomer_tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "decay/isomers.h"
#include "explorer/report_tables.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

// The sums over the fragments that reach a product: their weight and
// their weight times J_rms^2 after the neutrons.
struct Spin_Sums {
    Nuclide_Table weight;
    Nuclide_Table weighted_square;
};

void Add_Fragment(Spin_Sums& sums, int32_t N, int32_t Z, double weight, double rms_spin, int32_t neutrons,
                  double spin_loss) {
    const int32_t N_after = N - neutrons;
    if (weight <= 0 || !sums.weight.Box().Contains(N_after, Z)) return;
    const double J = std::max(0.0, rms_spin - spin_loss * neutrons);
    sums.weight.Add(N_after, Z, weight);
    sums.weighted_square.Add(N_after, Z, weight * J * J);
}

void Add_Source(Spin_Sums& sums, const Spin_Source& source, double spin_loss) {
    const Calculation_Result& r = *source.fragments;
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const std::size_t cell = r.box.Index(N, Z);
            const double yield = source.weight * r.yield[cell];
            if (!(yield > 0)) continue;
            const double J = Rms_Spin_At(r, cell), nu = std::max(0.0, source.neutrons->nu.At(N, Z));
            const int32_t fewer = static_cast<int32_t>(std::floor(nu));
            const double more_share = nu - fewer;
            Add_Fragment(sums, N, Z, yield * (1 - more_share), J, fewer, spin_loss);
            Add_Fragment(sums, N, Z, yield * more_share, J, fewer + 1, spin_loss);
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

Product_States Split_One(const Nubase_Table& nubase, int32_t Z, int32_t A, double yield, double rms_spin) {
    Product_States p;
    p.Z = Z;
    p.A = A;
    p.rms_spin = rms_spin;
    p.sigma = Spin_Width(rms_spin);
    const Nuclide_States* nuclide = nubase.Find_Nuclide(Z, A);
    if (!nuclide || !nuclide->Find(0)) {
        p.yield[0] = yield;
        p.flags = Not_In_Nubase;
        return p;
    }
    const std::vector<int32_t> order = Fps_Order(*nuclide);
    p.states = static_cast<int32_t>(std::min<std::size_t>(order.size(), Highest_Fps + 1));
    for (int32_t fps = 0; fps < p.states; ++fps) p.excitation_keV[fps] = nuclide->Find(order[fps])->excitation_keV;
    for (const State_Share& share : Split_By_Spin(*nuclide, p.sigma)) {
        const std::optional<int32_t> fps = Fps_Of_Nubase_State(*nuclide, share.state);
        const bool beyond = !fps || *fps > Highest_Fps;
        p.yield[beyond ? 0 : *fps] += yield * share.share;
        p.flags |= Spin_Flags(share) | (beyond && share.share > 0 ? Beyond_Highest_Fps : 0);
    }
    return p;
}

double Isomer_Excitation_keV(const Nubase_Table& nubase, Isomer_Pair pair) {
    const Nuclide_States* nuclide = nubase.Find_Nuclide(pair.Z, pair.A);
    const std::optional<int32_t> state = nuclide ? Nubase_State_Of_Fps(*nuclide, 1) : std::nullopt;
    return state ? nuclide->Find(*state)->excitation_keV : 0.0;
}

std::vector<Column> Fps_Columns(const std::string& quantity, const std::string& label, const std::string& unit) {
    std::vector<Column> columns;
    for (int32_t fps = 0; fps <= Highest_Fps; ++fps)
        columns.push_back({Fps_Quantity(quantity, fps), All_Channels, unit, label + " FPS " + std::to_string(fps)});
    return columns;
}

Table Isomeric_Yield_Table_Of(const Isomer_Result& isomers, const std::string& kind, const Yield_Scale& scale) {
    Table t{std::string(Isomeric_Yield_Table),
            "Post-neutron independent yields by state (FPS 0 ground state, 1 and 2 long-lived isomers), " + kind +
                ", shared by the products' spin distributions; flags: 1 a state of unknown spin, 2 a spin from "
                "systematics or uncertain, 4 a further isomer kept by FPS 0, 8 not in NUBASE",
            {Key::Z, Key::N, Key::A},
            Fps_Columns("independent_yield", "Y", scale.Unit()),
            {}};
    for (int32_t fps = 1; fps <= Highest_Fps; ++fps)
        t.columns.push_back(
            {Fps_Quantity("excitation_keV", fps), All_Channels, "keV", "E* FPS " + std::to_string(fps)});
    t.columns.push_back({"rms_spin", All_Channels, "hbar", "J rms"});
    t.columns.push_back({"spin_width", All_Channels, "hbar", "sigma"});
    t.columns.push_back({"isomer_flags", All_Channels, "", "flags"});
    for (const Product_States& p : isomers.products) {
        double total = 0;
        for (double y : p.yield) total += y;
        if (!scale.Shown(total)) continue;
        Row row{{p.Z, p.A - p.Z, p.A}, {}};
        for (double y : p.yield) row.values.push_back(scale(y));
        for (int32_t fps = 1; fps <= Highest_Fps; ++fps)
            row.values.push_back(static_cast<float>(p.excitation_keV[fps]));
        row.values.insert(row.values.end(),
                          {static_cast<float>(p.rms_spin), static_cast<float>(p.sigma), static_cast<float>(p.flags)});
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table Cumulative_Yield_Table_Of(const Nubase_Table& nubase, const Isomer_Result& isomers, const std::string& kind,
                                const Yield_Scale& scale) {
    Table t{
        std::string(Cumulative_Yield_Table),
        "Cumulative yields by state after all beta decays (NUBASE2020 decay data), from the independent yields " + kind,
        {Key::Z, Key::N, Key::A},
        Fps_Columns("cumulative_yield", "CY", scale.Unit()),
        {}};
    std::map<std::pair<int32_t, int32_t>, std::array<double, Highest_Fps + 1>> by_nuclide;  // by (Z, A)
    for (const Product_Yield& y : Fps_Yields(nubase, isomers.decay.cumulative))
        by_nuclide[{Charge_Number(y.ZAFP), Mass_Number(y.ZAFP)}][y.FPS] += y.Y;
    for (const auto& [nuclide, yields] : by_nuclide) {
        if (!scale.Shown(yields[0] + yields[1] + yields[2])) continue;
        Row row{{nuclide.first, nuclide.second - nuclide.first, nuclide.second}, {}};
        for (double y : yields) row.values.push_back(scale(y));
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table Chain_Yield_Table(const Isomer_Result& isomers, const std::string& kind, const Yield_Scale& scale) {
    const auto& chains = isomers.decay.chain_yields;
    std::vector<double> by_mass(chains.empty() ? 0 : static_cast<std::size_t>(chains.rbegin()->first) + 1, 0.0);
    for (const auto& [A, yield] : chains)
        if (A >= 0) by_mass[static_cast<std::size_t>(A)] = yield;
    return Series_Table("chain_yields", "Chain yields Y(A) after all beta decays, from the independent yields " + kind,
                        Key::A, {{{"chain_yield_A", All_Channels, scale.Unit(), "chain Y(A)"}, by_mass}}, by_mass,
                        scale);
}

Table Decay_Summary(const Isomer_Result& isomers, const Yield_Scale& scale) {
    Value_List list{{"decay_summary", "Beta decay of the post-neutron products (NUBASE2020)", {}, {}, {}}};
    list.Add("delayed_neutrons", "per fission", "delayed nu", isomers.decay.delayed_neutrons);
    list.Add("lost_yield", scale.Unit(), "lost", scale(isomers.decay.lost_yield));
    return list.table;
}

Table Isomeric_Ratio_Table(const Nubase_Table& nubase, const Isomer_Result& isomers, const std::string& kind,
                           const Energy_Yields* reference) {
    Table t{
        "isomeric_ratios",
        "Isomeric ratios Y(m) / (Y(g) + Y(m)) of the independent yields " + kind +
            (reference ? ", beside the evaluated file's" : ""),
        {Key::Z, Key::N, Key::A},
        {{"isomeric_ratio", All_Channels, "fraction", "IR"}, {"isomer_excitation_keV", All_Channels, "keV", "E* m"}},
        {}};
    if (reference) t.columns.push_back({"file_isomeric_ratio", All_Channels, "fraction", "IR file"});
    const std::vector<Product_Yield> model = Products_By_Fps(isomers.products);
    for (const Isomer_Pair pair : Classic_Isomer_Pairs) {
        const std::optional<double> ours = Isomeric_Ratio(model, pair);
        const std::optional<double> theirs = reference ? Isomeric_Ratio(reference->products, pair) : std::nullopt;
        if (!ours || (reference && !theirs)) continue;
        Row row{{pair.Z, pair.A - pair.Z, pair.A},
                {static_cast<float>(*ours), static_cast<float>(Isomer_Excitation_keV(nubase, pair))}};
        if (theirs) row.values.push_back(static_cast<float>(*theirs));
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace

const std::array<Isomer_Pair, 6> Classic_Isomer_Pairs = {
    {{54, 135}, {52, 129}, {51, 126}, {50, 121}, {61, 148}, {47, 110}}};

std::string Default_Nubase_Path() { return std::string(FISSION_DATA_DIR) + "/nubase_1.mas20"; }

Isomer_Settings Read_Isomer_Settings(const std::string& path) {
    return {std::make_shared<const Nubase_Table>(Read_Nubase_File(path)), path};
}

Nuclide_Table Post_Neutron_Rms_Spin(const std::vector<Spin_Source>& sources, double spin_loss_per_neutron) {
    const Nuclide_Box box = Box_Of(sources);
    Spin_Sums sums{Nuclide_Table(box), Nuclide_Table(box)};
    for (const Spin_Source& s : sources) Add_Source(sums, s, spin_loss_per_neutron);
    Nuclide_Table rms(box);
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) {
            const double weight = sums.weight.At(N, Z);
            if (weight > 0) rms.Set(N, Z, std::sqrt(sums.weighted_square.At(N, Z) / weight));
        }
    return rms;
}

double Spin_Width(double rms_spin) { return std::max(Smallest_Spin_Width, rms_spin / std::sqrt(2.0)); }

std::vector<Product_States> Split_Products(const Nubase_Table& nubase, const Nuclide_Table& post_neutron_yields,
                                           const Nuclide_Table& rms_spin) {
    const Nuclide_Box& box = post_neutron_yields.Box();
    std::vector<Product_States> products;
    for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z)
        for (int32_t N = box.N_low; N <= box.N_high; ++N) {
            const double yield = post_neutron_yields.At(N, Z);
            if (yield > 0) products.push_back(Split_One(nubase, Z, N + Z, yield, rms_spin.At(N, Z)));
        }
    return products;
}

State_Yields State_Yields_Of(const Nubase_Table& nubase, const std::vector<Product_States>& products) {
    State_Yields yields;
    for (const Product_States& p : products) {
        const Nuclide_States* nuclide = nubase.Find_Nuclide(p.Z, p.A);
        for (int32_t fps = 0; fps < p.states; ++fps) {
            const std::optional<int32_t> state = nuclide ? Nubase_State_Of_Fps(*nuclide, fps) : std::nullopt;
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

std::vector<Product_Yield> Fps_Yields(const Nubase_Table& nubase, const State_Yields& yields) {
    std::vector<Product_Yield> products;
    for (const auto& [key, yield] : yields) {
        const Nuclide_States* nuclide = nubase.Find_Nuclide(key.Z, key.A);
        const std::optional<int32_t> fps = nuclide ? Fps_Of_Nubase_State(*nuclide, key.state) : std::nullopt;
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

Isomer_Result Calculate_Isomers(const Nubase_Table& nubase, const Nuclide_Table& post_neutron_yields,
                                const std::vector<Spin_Source>& sources) {
    Isomer_Result result;
    result.products = Split_Products(nubase, post_neutron_yields, Post_Neutron_Rms_Spin(sources));
    result.decay = Propagate_Decays(nubase, State_Yields_Of(nubase, result.products));
    return result;
}

void Add_Isomer_Tables(const Nubase_Table& nubase, const Isomer_Result& isomers, const std::string& kind,
                       const Energy_Yields* reference, const Report_Settings& settings, Case_Report& report) {
    const Yield_Scale scale(settings);
    report.tables.push_back(Isomeric_Yield_Table_Of(isomers, kind, scale));
    report.tables.push_back(Isomeric_Ratio_Table(nubase, isomers, kind, reference));
    report.tables.push_back(Cumulative_Yield_Table_Of(nubase, isomers, kind, scale));
    report.tables.push_back(Chain_Yield_Table(isomers, kind, scale));
    report.tables.push_back(Decay_Summary(isomers, scale));
}

std::string Fps_Quantity(const std::string& quantity, int32_t fps) { return quantity + "_fps" + std::to_string(fps); }

}  // namespace fission
