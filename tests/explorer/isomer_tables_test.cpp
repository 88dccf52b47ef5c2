// The isomer split of the post-neutron products and the decay tables
// (--isomers), the ENDF-6 file they make, and the evaluated file's own
// yields through the decay network (--cumulative-from).

#include "presentation/isomer_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "endf/endf_reader.h"
#include "endf/endf_writer.h"
#include "presentation/comparison_tables.h"
#include "presentation/endf_output.h"
#include "explorer/evaluated_cumulative.h"
#include "explorer/explorer_run.h"
#include "presentation/neutron_tables.h"
#include "results/run_calculation.h"

namespace fission {
namespace {

const std::string Nubase_Path = SOURCE_DIR "/data/nubase_1.mas20";
const std::string Evaluated_U235 = SOURCE_DIR "/data/evaluated/nfy-092_U_235.endf";

// The decay data of --isomers: the evaluated table, NUBASE2020 where it has none.
const Decay_Table& Project_Decay_Data() {
    static const Isomer_Settings settings = Read_Isomer_Settings(Nubase_Path);
    return *settings.decay_data;
}

// Level densities a = A / 10 per MeV, nothing else asked.
struct Made_Up_Nuclei final : Nucleus_Data {
    double Separation_Energy(int32_t, int32_t) const override { return 6; }
    double Level_Density_Parameter(int32_t A) const override { return A / 10.0; }
    double Fission_Barrier(int32_t, int32_t) const override { return 30; }
    double Pairing_Gap(int32_t, int32_t) const override { return 0; }
};

// One pre-neutron fragment (N, Z) = (80, 52) in two channels of the given
// spins, its nu given, at 13.2 MeV: T = sqrt(13.2 / 13.2) = 1 MeV.
struct One_Fragment {
    Calculation_Result fragments;
    Post_Neutron_Result neutrons;

    One_Fragment(double nu, double spin_0, double spin_1, double excitation = 13.2) {
        Clear_Nuclide_Tables(fragments, {80, 80, 52, 52});
        fragments.channel_yield[0] = {0.5f};
        fragments.channel_yield[1] = {0.5f};
        fragments.spin[0] = {static_cast<float>(spin_0)};
        fragments.spin[1] = {static_cast<float>(spin_1)};
        fragments.yield = {1.0f};
        neutrons.nu = Nuclide_Table(fragments.box);
        neutrons.nu.Set(80, 52, nu);
        neutrons.excitation = Nuclide_Table(fragments.box);
        neutrons.excitation.Set(80, 52, excitation);
    }
};

// J_rms^2 = 2 sigma^2 of the spin cut-off of von Egidy and Bucurescu by
// hand, for a nucleus without pairing.
double Levels_Spin_Square(int32_t A, double excitation) {
    return 2 * 0.391 * std::pow(A, 0.675) * std::pow(excitation, 0.312);
}

// One neutron from A at T = 1 MeV by hand: eps = 2 MeV, k^2 = 2 / 20.7355
// fm^-2, R = 1.2 A^(1/3) fm, sigma_l^2 = k^2 R^2 / 6, sigma_r^2 =
// 0.01389 (A - 1)^(5/3).
double One_Neutron(double J2, int32_t A) {
    const double R = 1.2 * std::cbrt(A), l = 2 / 20.7355 * R * R / 6;
    const double r = 0.01389 * std::pow(A - 1, 5.0 / 3.0), c = r / (r + l);
    return c * c * J2 + 3 * c * l;
}

TEST(Post_Neutron_Spin, ANeutronDrawsTheSpinTowardTheResidualsLevelDensity) {
    EXPECT_NEAR(Spin_Square_After_Neutron(10, 132, 1.0), One_Neutron(10, 132), 1e-12);
    // Low spins rise a little, high ones fall; never by more than 1 hbar here.
    EXPECT_GT(Spin_Square_After_Neutron(1, 100, 0.8), 1);
    EXPECT_LT(Spin_Square_After_Neutron(400, 100, 0.8), 400);
    EXPECT_LT(std::fabs(std::sqrt(Spin_Square_After_Neutron(36, 100, 0.8)) - 6), 1);
    EXPECT_EQ(Spin_Square_After_Neutron(10, 100, 0.0), 10);  // a cold fragment emits nothing to change it
}

TEST(Post_Neutron_Spin, SpinCutoffOfTheLevelsAboveHalfTheDeuteronPairing) {
    struct Case {
        int32_t A;
        double excitation, half_pairing, sigma_square;
    };
    for (const Case& c : {Case{100, 10.0, 0.0, 0.391 * std::pow(100, 0.675) * std::pow(10.0, 0.312)},
                          Case{140, 8.0, 1.0, 0.391 * std::pow(140, 0.675) * std::pow(7.0, 0.312)},
                          Case{90, 5.0, -1.25, 0.391 * std::pow(90, 0.675) * std::pow(6.25, 0.312)},
                          Case{100, 1.0, 1.0, 0.0}, Case{100, 0.5, 1.0, 0.0}, Case{100, 0.0, 0.0, 0.0}})
        EXPECT_NEAR(Spin_Cutoff_Square(c.A, c.excitation, c.half_pairing), c.sigma_square, 1e-12)
            << "A " << c.A << ", E* " << c.excitation << ", Pa'/2 " << c.half_pairing;
}

// Pairing terms as the model's masses have them: 2 Delta for even-even, Delta
// for odd-A, 0 for odd-odd nuclei, Delta = 1 MeV for every A.
struct Paired_Nuclei final : Nucleus_Data {
    double Separation_Energy(int32_t, int32_t) const override { return 6; }
    double Level_Density_Parameter(int32_t A) const override { return A / 10.0; }
    double Fission_Barrier(int32_t, int32_t) const override { return 30; }
    double Pairing_Gap(int32_t Z, int32_t A) const override { return (Z % 2 == 0) + ((A - Z) % 2 == 0); }
};

TEST(Post_Neutron_Spin, HalfTheDeuteronPairingIsDeltaForEvenEvenAndMinusDeltaForOddOdd) {
    const Paired_Nuclei nuclei;
    EXPECT_DOUBLE_EQ(Half_Deuteron_Pairing(nuclei, 52, 132), 1.0);   // even-even
    EXPECT_DOUBLE_EQ(Half_Deuteron_Pairing(nuclei, 53, 132), -1.0);  // odd-odd
    EXPECT_DOUBLE_EQ(Half_Deuteron_Pairing(nuclei, 52, 131), 0.0);   // odd N
    EXPECT_DOUBLE_EQ(Half_Deuteron_Pairing(nuclei, 53, 131), 0.0);   // odd Z
}

TEST(Post_Neutron_Spin, LevelsAtTheInitialExcitationWhateverTheChannelsSpinsAndEachNeutronChangesThem) {
    struct Expected {
        double nu;
        int32_t N_after;
        double rms;
    };
    const double J2 = Levels_Spin_Square(132, 13.2), J = std::sqrt(J2), one = std::sqrt(One_Neutron(J2, 132)),
                 two = std::sqrt(One_Neutron(One_Neutron(J2, 132), 131));
    for (const Expected& e : {Expected{0.0, 80, J}, Expected{1.0, 79, one}, Expected{1.5, 79, one},
                              Expected{1.5, 78, two}})
        for (const auto& [spin_0, spin_1] : {std::pair{2.0, 4.0}, std::pair{0.5, 0.5}}) {
            const One_Fragment f(e.nu, spin_0, spin_1);
            const Nuclide_Table rms = Post_Neutron_Rms_Spin({{&f.fragments, &f.neutrons, 1.0}}, Made_Up_Nuclei());
            EXPECT_NEAR(rms.At(e.N_after, 52), e.rms, 1e-6)
                << "nu " << e.nu << ", N after " << e.N_after << ", channels' spins " << spin_0 << ", " << spin_1;
        }
    // A fragment without excitation above its pairing has no spin to share.
    const One_Fragment cold(0.0, 3.0, 3.0, 0.0);
    EXPECT_EQ(Post_Neutron_Rms_Spin({{&cold.fragments, &cold.neutrons, 1.0}}, Made_Up_Nuclei()).At(80, 52), 0.0);
}

TEST(Post_Neutron_Spin, ProductsOfSeveralFragmentsTakeTheirWeightedRms) {
    const One_Fragment low(0.0, 1.0, 1.0, 4.0), high(0.0, 1.0, 1.0, 16.0);
    const Nuclide_Table rms =
        Post_Neutron_Rms_Spin({{&low.fragments, &low.neutrons, 0.75}, {&high.fragments, &high.neutrons, 0.25}},
                              Made_Up_Nuclei());
    EXPECT_NEAR(rms.At(80, 52), std::sqrt(0.75 * Levels_Spin_Square(132, 4) + 0.25 * Levels_Spin_Square(132, 16)),
                1e-6);
}

// Xe-135: ground state 3/2+, isomer 11/2- at 527 keV.
Product_States Xe135(double rms_spin) {
    Nuclide_Table yields(Nuclide_Box{81, 81, 54, 54}), spins(yields.Box());
    yields.Set(81, 54, 0.01);
    spins.Set(81, 54, rms_spin);
    const std::vector<Product_States> p = Split_Products(Project_Decay_Data(), yields, spins);
    if (p.size() != 1) throw std::runtime_error("Xe-135 did not come out alone");
    return p.front();
}

TEST(Isomer_Split, HighSpinFeedsTheHighSpinIsomerAndTheYieldIsKept) {
    const Product_States low = Xe135(0.5), high = Xe135(12.0);
    for (const Product_States& p : {low, high}) {
        EXPECT_EQ(p.states, 2);
        EXPECT_NEAR(p.yield[0] + p.yield[1] + p.yield[2], 0.01, 1e-15);
        EXPECT_NEAR(p.excitation_keV[1], 526.562, 0.01);  // ENDF/B-VIII.1
    }
    EXPECT_LT(low.yield[1], 0.001 * low.yield[0]);
    EXPECT_GT(high.yield[1], high.yield[0]);
    EXPECT_DOUBLE_EQ(high.sigma, 12.0 / std::sqrt(2.0));
}

TEST(Isomer_Split, ANuclideNubaseLacksIsAFlaggedGroundState) {
    Nuclide_Table yields(Nuclide_Box{160, 160, 54, 54});
    yields.Set(160, 54, 1e-9);
    const std::vector<Product_States> p = Split_Products(Project_Decay_Data(), yields, Nuclide_Table(yields.Box()));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].flags, Not_In_Decay_Data);
    EXPECT_EQ(p[0].yield[0], 1e-9);
}

// ---- The real case: U-235 + n at 0.0253 eV ----

std::shared_ptr<const Reference_Yields> Evaluated() {
    static const auto reference = std::filesystem::exists(Evaluated_U235)
                                      ? std::make_shared<const Reference_Yields>(Read_Reference_Yields(Evaluated_U235))
                                      : nullptr;
    return reference;
}

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};

Case_Settings With_Isomers() {
    Case_Settings options;
    options.isomers = std::make_shared<const Isomer_Settings>(Read_Isomer_Settings(Nubase_Path));
    return options;
}

Case_Report Isomer_Report(const Case& c) {
    return Build_Case_Report(1, c, Calculate_Case_Outcome(c, With_Isomers()), Report_Settings{}, Evaluated().get());
}

const Case_Report& Thermal_Report() {
    static const Case_Report report = Isomer_Report(Thermal_U235);
    return report;
}

const Table& Table_Of(const Case_Report& report, const std::string_view name) {
    const Table* t = Find_Table(report, name);
    if (!t) throw std::runtime_error("no table " + std::string(name) + ": " + report.error);
    return *t;
}

const Table& Table_Of(const std::string_view name) { return Table_Of(Thermal_Report(), name); }

std::size_t Column_Of(const Table& t, const std::string& quantity) {
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].quantity == quantity) return c;
    throw std::runtime_error("no column " + quantity + " in " + t.name);
}

// The yields of a table keyed by state, by (Z, A, FPS); each state once.
std::map<std::tuple<int32_t, int32_t, int32_t>, double> By_State(const Table& t, const std::string& quantity) {
    EXPECT_EQ(t.keys, (std::vector<Key>{Key::Z, Key::N, Key::A, Key::FPS})) << t.name;
    std::map<std::tuple<int32_t, int32_t, int32_t>, double> yields;
    const std::size_t c = Column_Of(t, quantity);
    for (const Row& row : t.rows) {
        EXPECT_GT(row.values[c], 0.0f) << t.name << ": a row of a state without yield";
        EXPECT_TRUE(yields.emplace(std::make_tuple(row.keys[0], row.keys[2], row.keys[3]), row.values[c]).second);
    }
    return yields;
}

TEST(Thermal_U235_Isomers, TheStatesShareEachProductsPostNeutronYield) {
    const Table& states = Table_Of(Isomeric_Yield_Table);
    const Table& products = Table_Of(Combined_Nuclide_Table);
    const std::size_t post = Column_Of(products, std::string(Combined_Post_Neutron_Yield));
    std::map<std::pair<int32_t, int32_t>, double> shared;
    for (const auto& [state, yield] : By_State(states, "independent_yield"))
        shared[{std::get<0>(state), std::get<1>(state)}] += yield;
    ASSERT_GT(products.rows.size(), 500u);
    for (const Row& row : products.rows) {
        const double whole = row.values[post];
        EXPECT_NEAR(shared[std::make_pair(row.keys[0], row.keys[2])], whole, 1e-6 * whole + 1e-30)
            << "Z " << row.keys[0] << " A " << row.keys[2];
    }
}

TEST(Thermal_U235_Isomers, NoCumulativeYieldIsBelowTheIndependentOne) {
    const Table& states = Table_Of(Isomeric_Yield_Table);
    const auto independent = By_State(states, "independent_yield");
    const auto cumulative = By_State(Table_Of(Cumulative_Yield_Table), "cumulative_yield");
    // Products NUBASE lacks (the most neutron-rich, far below 1e-6 per
    // fission) leave the network; every other state stays in it.
    std::map<std::pair<int32_t, int32_t>, bool> outside;
    const Table& spins = Table_Of(Product_Spin_Table_Name);
    const std::size_t flags = Column_Of(spins, "isomer_flags");
    for (const Row& row : spins.rows)
        outside[{row.keys[0], row.keys[2]}] = (static_cast<int32_t>(row.values[flags]) & Not_In_Decay_Data) != 0;
    for (const auto& [state, yield] : independent) {
        const auto [Z, A, fps] = state;
        if (outside[{Z, A}]) {
            EXPECT_LT(yield, 1e-6) << "Z " << Z << " A " << A;
            continue;
        }
        const auto found = cumulative.find(state);
        const double reached = found == cumulative.end() ? 0.0 : found->second;
        EXPECT_GE(reached, yield * (1 - 1e-6)) << "Z " << Z << " A " << A << " FPS " << fps;
    }
}

TEST(Thermal_U235_Isomers, ChainYieldsAndDelayedNeutronsArePhysical) {
    const Table& chains = Table_Of("chain_yields");
    double total = 0;
    for (const Row& row : chains.rows) total += row.values[0];
    EXPECT_NEAR(total, 2.0, 1e-4);
    const Table& summary = Table_Of("decay_summary");
    const float delayed = summary.rows[0].values[Column_Of(summary, "delayed_neutrons")];
    EXPECT_GT(delayed, 0.005);  // measured: 0.0158 per fission
    EXPECT_LT(delayed, 0.05);
}

TEST(Thermal_U235_Isomers, TheDelayedNeutronTablesSumToNuDAndTheGroupsFollowTheEmission) {
    const float nu_d = Table_Of("decay_summary").rows[0].values[Column_Of(Table_Of("decay_summary"), "delayed_neutrons")];
    const Table& groups = Table_Of(Group_Table_Name);
    ASSERT_EQ(groups.rows.size(), 1u);
    const std::vector<float>& g = groups.rows[0].values;
    EXPECT_EQ(g[Column_Of(groups, "delayed_neutrons")], nu_d);
    for (const auto& [word, count] : {std::pair{"six", 6}, std::pair{"eight", 8}}) {
        double abundance = 0;
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            abundance += g[Column_Of(groups, std::string(word) + "_group_abundance_" + n)];
            EXPECT_NEAR(g[Column_Of(groups, std::string(word) + "_group_half_life_" + n)] *
                            g[Column_Of(groups, std::string(word) + "_group_decay_constant_" + n)],
                        std::log(2.0), 1e-6);
        }
        EXPECT_NEAR(abundance, 1.0, 1e-5) << word;
        EXPECT_LT(g[Column_Of(groups, std::string(word) + "_group_largest_deviation")], 0.02) << word;
    }
    EXPECT_FLOAT_EQ(g[Column_Of(groups, "eight_group_half_life_1")], 55.6f);
    // The precursors listed, most first, make nearly all of nu_d.
    const Table& precursors = Table_Of(Precursor_Table_Name);
    ASSERT_GT(precursors.rows.size(), 20u);
    const std::size_t neutrons = Column_Of(precursors, "delayed_neutrons");
    const std::size_t share = Column_Of(precursors, "share_of_delayed_neutrons");
    double listed = 0;
    for (std::size_t r = 0; r < precursors.rows.size(); ++r) {
        const Row& row = precursors.rows[r];
        listed += row.values[neutrons];
        EXPECT_GE(row.values[share], 1e-3f);
        EXPECT_NEAR(row.values[neutrons], row.values[Column_Of(precursors, "cumulative_yield")] *
                                              row.values[Column_Of(precursors, "neutrons_per_decay")],
                    1e-6 * row.values[neutrons]);
        if (r > 0) {
            EXPECT_LE(row.values[neutrons], precursors.rows[r - 1].values[neutrons]);
        }
    }
    EXPECT_GT(listed, 0.95 * nu_d);
    EXPECT_LE(listed, nu_d * (1 + 1e-6));
    // I-137 (24.5 s, P_n 7 %) is among the largest, as in every thermal U-235 evaluation.
    bool iodine_137 = false;
    for (std::size_t r = 0; r < 5; ++r) iodine_137 |= precursors.rows[r].keys[0] == 53 && precursors.rows[r].keys[2] == 137;
    EXPECT_TRUE(iodine_137);
}

// The classic pairs within a factor two of the evaluated file, at each of
// its energies.  At thermal, Sn-121m (0.71 against 0.07, which the same
// file raises to 0.74 at 0.5 MeV) is not.
struct Ratio_Case {
    double energy_MeV;
    std::size_t within_factor_two;
};

class Isomeric_Ratios : public testing::TestWithParam<Ratio_Case> {};

TEST_P(Isomeric_Ratios, OfTheClassicPairsAgreeWithTheFileWithinAFactorTwo) {
    ASSERT_TRUE(Evaluated()) << "cannot read the evaluated file " << Evaluated_U235;
    const Case_Report report = Isomer_Report({{92, 235}, Projectile::neutron, GetParam().energy_MeV, 0});
    const Table& ratios = Table_Of(report, "isomeric_ratios");
    ASSERT_EQ(ratios.rows.size(), Classic_Isomer_Pairs.size());
    const std::size_t ours = Column_Of(ratios, "isomeric_ratio"), theirs = Column_Of(ratios, "file_isomeric_ratio");
    std::size_t within = 0;
    for (const Row& row : ratios.rows) {
        const double factor = row.values[ours] / row.values[theirs];
        std::printf("Z %d A %d: model %.3f file %.3f\n", row.keys[0], row.keys[2], row.values[ours],
                    row.values[theirs]);
        within += factor >= 0.5 && factor <= 2.0;
    }
    EXPECT_GE(within, GetParam().within_factor_two);
}

INSTANTIATE_TEST_SUITE_P(U235, Isomeric_Ratios,
                         testing::Values(Ratio_Case{0.0253e-6, 5}, Ratio_Case{0.5, 6}, Ratio_Case{14.0, 6}));

TEST(Thermal_U235_Isomers, TheEndf6FileHasIsomersAndCumulativeYieldsAndReadsBack) {
    const Case_Result r = Calculate_Case(Thermal_U235, With_Isomers());
    const std::string tape = Write_Endf6(
        Endf6_Material(Thermal_U235,
                       {Endf6_Energy_Of(Thermal_U235, r.calculation, *r.neutrons, &*r.isomers, r.decay->decay_data.get())},
                       {true, Decay_Data_Name(r.decay->choice), {}, {}}));
    std::istringstream in(tape);
    const Fission_Yield_Material m = Read_Endf6(in, "tape");
    ASSERT_EQ(m.independent.size(), 1u);
    ASSERT_EQ(m.cumulative.size(), 1u);
    EXPECT_EQ(m.cumulative[0].energy_eV, m.independent[0].energy_eV);
    std::map<int32_t, double> by_fps;
    for (const Product_Yield& p : m.independent[0].products) by_fps[p.FPS] += p.Y;
    EXPECT_NEAR(by_fps[0] + by_fps[1] + by_fps[2], 2.0, 1e-5);
    EXPECT_GT(by_fps[1], 0.01);
    EXPECT_GT(by_fps[2], 0.0);
    bool says_how = false;
    for (const std::string& line : m.description) says_how |= line.find("Isomers: each product") == 0;
    EXPECT_TRUE(says_how);
}

TEST(Evaluated_Cumulative, TheFilesOwnYieldsGiveItsGroundStatesMostlyWithinFivePercent) {
    ASSERT_TRUE(Evaluated()) << "cannot read the evaluated file " << Evaluated_U235;
    const std::vector<Energy_Check> checks = Check_Evaluated_Cumulative(Project_Decay_Data(), Evaluated()->material);
    ASSERT_EQ(checks.size(), 3u);
    for (const Energy_Check& c : checks) {
        EXPECT_GE(c.ground.Fraction(), 0.90) << c.energy_eV << " eV";
        EXPECT_GT(c.ground.deviations.size(), 300u);
        EXPECT_TRUE(c.decay.missing_daughters.empty());
    }
    const std::string text = Cumulative_Check_Text("u235.endf", checks, Decay_Data_Name(Decay_Data::Evaluated));
    EXPECT_NE(text.find("ground states above 1e-04 per fission: "), std::string::npos);
}

TEST(Isomer_Options, TheDecayDataAreChosenAndEndf6HasIsomersUnlessTold) {
    const auto options = [](std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "fission-yields-explore");
        return Parse_Command_Line(static_cast<int>(arguments.size()), arguments.data()).options;
    };
    const Explorer_Options evaluated = options({"--target", "U-235", "--neutron", "0.0253eV", "--isomers"});
    ASSERT_TRUE(evaluated.settings.isomers);
    EXPECT_EQ(evaluated.settings.isomers->choice, Decay_Data::Evaluated);
    const Explorer_Options nubase =
        options({"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--decay-data", "nubase"});
    EXPECT_EQ(nubase.settings.isomers->choice, Decay_Data::Nubase);
    EXPECT_NE(nubase.settings.isomers->decay_data->State_Count(), evaluated.settings.isomers->decay_data->State_Count());
    EXPECT_TRUE(options({"--target", "U-235", "--neutron", "0.0253eV", "--format", "endf6"}).settings.isomers);
    EXPECT_FALSE(
        options({"--target", "U-235", "--neutron", "0.0253eV", "--format", "endf6", "--no-isomers"}).settings.isomers);
    EXPECT_FALSE(options({"--target", "U-235", "--neutron", "0.0253eV"}).settings.isomers);
    const Explorer_Options from = options({"--cumulative-from", "x.endf", "--decay-data", "nubase"});
    EXPECT_EQ(from.settings.isomers->choice, Decay_Data::Nubase);
}

// ---- Bad input: one line, status 2 ----

std::string Malformed_Nubase() {
    const std::string path = testing::TempDir() + "/malformed_nubase_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "not a NUBASE line\n";
    return path;
}

TEST(Isomer_Options, BadInputExitsWithTwo) {
    const std::string malformed = Malformed_Nubase();
    const std::vector<std::vector<std::string>> cases = {
        {"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--nubase", "/no/such/nubase"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--nubase", malformed},
        {"--target", "U-235", "--neutron", "0.0253eV", "--nubase", Nubase_Path},
        {"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--no-neutrons"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--dump"},
        {"--cumulative-from", "/no/such/file.endf"},
        {"--cumulative-from", Nubase_Path},
        {"--cumulative-from", Evaluated_U235, "--target", "U-235"},
        {"--cumulative-from", Evaluated_U235, "--nubase", malformed},
        {"--cumulative-from", Evaluated_U235, "--decay-data", "jeff"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--decay-data", "nubase"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--no-isomers"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--isomers", "--no-isomers", "--format", "endf6"},
        {"--target", "U-235", "--neutron", "0.0253eV", "--format", "endf6", "--no-isomers", "--decay-data", "nubase"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::vector<const char*> argv = {"fission-yields-explore"};
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        Thread_Distribution threads;
        EXPECT_EQ(Run_Explorer(static_cast<int>(argv.size()), argv.data(), threads), 2) << arguments.back();
    }
}

}  // namespace
}  // namespace fission
