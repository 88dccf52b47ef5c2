// The decay network fed with an evaluated file's own independent yields
// (ENDF/B-VIII.1, n + U-235 at 0.0253 eV, MT454) against the same file's
// cumulative yields (MT459).  The evaluation's cumulative yields come from
// its own decay data, which differ from NUBASE2020 in places (mostly in
// which isomer a beta decay feeds), so the agreement is a figure, printed,
// with a floor for the ground states; the isomers' agreement is printed
// apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "decay/decay_network.h"
#include "decay/isomers.h"
#include "decay/nubase.h"
#include "endf/endf_reader.h"

namespace fission {
namespace {

const std::string nubase_path = SOURCE_DIR "/../shared/data/nubase_1.mas20";
const std::string endf_path = SOURCE_DIR "/../shared/data/evaluated/nfy-092_U_235.endf";

// Products above this cumulative yield (per fission) are compared.
constexpr double compared_above = 1e-4;
constexpr double tolerance = 0.05;

struct Deviation {
    Product_Yield reference;
    double ours;
    double relative;  // |ours / reference - 1|
};

struct Mapping_Counts {
    std::size_t unknown_nuclides = 0;  // products whose nuclide NUBASE lacks
    std::size_t unknown_isomers = 0;   // isomers NUBASE lacks
};

struct Agreement {
    std::vector<Deviation> deviations;  // largest first
    std::size_t within = 0;
    Mapping_Counts not_in_nubase;  // products above the threshold left out

    double Fraction() const { return deviations.empty() ? 0.0 : double(within) / double(deviations.size()); }
};

// The NUBASE state of an evaluated product, counting what NUBASE lacks.
std::optional<State_Key> State_Of(const Nubase_Table& table, const Product_Yield& product, Mapping_Counts& counts) {
    const int32_t Z = Charge_Number(product.ZAFP), A = Mass_Number(product.ZAFP);
    const Nuclide_States* nuclide = table.Find_Nuclide(Z, A);
    if (!nuclide) {
        ++counts.unknown_nuclides;
        return std::nullopt;
    }
    const std::optional<int32_t> state = Nubase_State_Of_Fps(*nuclide, product.FPS);
    if (!state) {
        ++counts.unknown_isomers;
        return std::nullopt;
    }
    return State_Key{Z, A, *state};
}

// The independent yields by NUBASE state: that of an isomer NUBASE lacks
// joins the ground state, which it would reach; that of a nuclide NUBASE
// lacks is left out.
State_Yields Independent_Yields(const Nubase_Table& table, const Energy_Yields& products, Mapping_Counts& counts) {
    State_Yields yields;
    for (const Product_Yield& product : products.products) {
        const auto state = State_Of(table, product, counts);
        if (state)
            yields[*state] += product.Y;
        else if (table.Find_Nuclide(Charge_Number(product.ZAFP), Mass_Number(product.ZAFP)))
            yields[{Charge_Number(product.ZAFP), Mass_Number(product.ZAFP), 0}] += product.Y;
    }
    return yields;
}

// Ground states (FPS 0) and isomers apart, largest deviations first.
std::pair<Agreement, Agreement> Compare(const Nubase_Table& table, const Decay_Result& result,
                                        const Energy_Yields& reference) {
    Agreement ground, isomers;
    for (const Product_Yield& product : reference.products) {
        if (product.Y <= compared_above) continue;
        Agreement& agreement = product.FPS == 0 ? ground : isomers;
        const auto state = State_Of(table, product, agreement.not_in_nubase);
        if (!state) continue;
        const auto found = result.cumulative.find(*state);
        const double ours = found == result.cumulative.end() ? 0.0 : found->second;
        const Deviation deviation{product, ours, std::fabs(ours / product.Y - 1)};
        agreement.deviations.push_back(deviation);
        agreement.within += deviation.relative <= tolerance;
    }
    for (Agreement* agreement : {&ground, &isomers})
        std::stable_sort(agreement->deviations.begin(), agreement->deviations.end(),
                         [](const Deviation& a, const Deviation& b) { return a.relative > b.relative; });
    return {ground, isomers};
}

void Print(const char* what, const Agreement& agreement) {
    std::printf("%s above %.0e: %zu of %zu within %.0f %% (%.1f %%), %zu not in NUBASE; largest deviations:\n",
                what, compared_above, agreement.within, agreement.deviations.size(), 100 * tolerance,
                100 * agreement.Fraction(),
                agreement.not_in_nubase.unknown_nuclides + agreement.not_in_nubase.unknown_isomers);
    const std::size_t shown = std::min<std::size_t>(10, agreement.deviations.size());
    for (std::size_t k = 0; k < shown; ++k) {
        const Deviation& d = agreement.deviations[k];
        std::printf("  %-10s evaluated %.4e  network %.4e  (%+.0f %%)\n",
                    State_Name({Charge_Number(d.reference.ZAFP), Mass_Number(d.reference.ZAFP), d.reference.FPS})
                        .c_str(),
                    d.reference.Y, d.ours, 100 * (d.ours / d.reference.Y - 1));
    }
}

TEST(Evaluated_Cumulative_Yields, ReproducedFromTheIndependentOnesOfU235Thermal) {
    std::ifstream endf(endf_path);
    if (!std::ifstream(nubase_path) || !endf) GTEST_SKIP() << "no NUBASE2020 or ENDF/B-VIII.1 U-235 yield file";
    const Nubase_Table table = Read_Nubase_File(nubase_path);
    const Fission_Yield_Material material = Read_Endf6(endf, "nfy-092_U_235.endf");
    ASSERT_FALSE(material.independent.empty());
    ASSERT_FALSE(material.cumulative.empty());
    const Energy_Yields& independent = material.independent.front();
    const Energy_Yields& cumulative = material.cumulative.front();
    ASSERT_EQ(independent.energy_eV, 0.0253);
    ASSERT_EQ(cumulative.energy_eV, 0.0253);

    Mapping_Counts counts;
    const Decay_Result result = Propagate_Decays(table, Independent_Yields(table, independent, counts));
    const auto [ground, isomers] = Compare(table, result, cumulative);
    std::printf("%zu products; NUBASE lacks %zu of their nuclides and %zu of their isomers; "
                "delayed neutrons %.5f per fission\n",
                independent.products.size(), counts.unknown_nuclides, counts.unknown_isomers,
                result.delayed_neutrons);
    Print("ground states", ground);
    Print("isomers", isomers);

    EXPECT_GE(ground.Fraction(), 0.90);
    EXPECT_GT(ground.deviations.size(), 300u);
    EXPECT_TRUE(result.missing_daughters.empty());
}

}  // namespace
}  // namespace fission
