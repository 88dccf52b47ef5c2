// The prompt-neutron and multiple-chance tables of a case report: which
// cases have which, that they add up as the physics says, and that every
// format carries them.

#include "presentation/neutron_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/case_report.h"
#include "presentation/report_writers.h"
#include "results/run_calculation.h"

namespace fission {
namespace {

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};
const Case Fast_U235{{92, 235}, Projectile::neutron, 14.0, 0};  // three chances
const Case Excited_U236{{92, 236}, Projectile::excitation, 6.5, 0};

Report_Settings All_Nuclides() {
    Report_Settings s;
    s.nuclides = true;
    return s;
}

Case_Report Report_Of(const Case& c, const Case_Settings& options = {},
                      const Report_Settings& settings = All_Nuclides()) {
    return Build_Case_Report(1, c, Calculate_Case_Outcome(c, options), settings);
}

// One report per case and test process, shared by the tests that read it.
const Case_Report& Thermal_Report() {
    static const Case_Report r = Report_Of(Thermal_U235);
    return r;
}
const Case_Report& Fast_Report() {
    static const Case_Report r = Report_Of(Fast_U235);
    return r;
}

const Table& Table_Of(const Case_Report& report, const std::string& name) {
    const Table* t = Find_Table(report, name);
    if (!t) throw std::runtime_error("no table " + name + " in the report of " + report.description);
    return *t;
}

std::size_t Column_Of(const Table& t, const std::string& quantity, int channel = All_Channels) {
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        if (t.columns[c].quantity == quantity && t.columns[c].channel == channel) return c;
    throw std::runtime_error("no column " + quantity + " in the table " + t.name);
}

// The single value of a table without keys.
double Value_Of(const Case_Report& report, const std::string& table, const std::string& quantity) {
    const Table& t = Table_Of(report, table);
    return t.rows.at(0).values.at(Column_Of(t, quantity));
}

// Sum over the rows of weight(key) times the column.
template <typename Weight>
double Weighted_Sum(const Table& t, const std::string& quantity, Weight weight, int channel = All_Channels) {
    const std::size_t c = Column_Of(t, quantity, channel);
    double sum = 0;
    for (const Row& row : t.rows) sum += weight(row.keys) * row.values[c];
    return sum;
}

// The first key of a row as a weight: mass number, number of neutrons.
double Key_Value(const std::vector<int32_t>& keys) { return keys[0]; }

double Sum(const Table& t, const std::string& quantity, int channel = All_Channels) {
    return Weighted_Sum(
        t, quantity, [](const std::vector<int32_t>&) { return 1.0; }, channel);
}

// The column over the first key of a table, as a map.
std::map<int32_t, double> By_Key(const Table& t, const std::string& quantity) {
    const std::size_t c = Column_Of(t, quantity);
    std::map<int32_t, double> values;
    for (const Row& row : t.rows) values[row.keys[0]] = row.values[c];
    return values;
}

const std::vector<std::string> Single_Calculation_Tables = {
    "prompt_neutrons",      "post_neutron_mass_yields",    "neutrons_by_mass",
    "neutron_multiplicity", "post_neutron_nuclide_yields", "fragment_neutrons"};
const std::vector<std::string> Combined_Tables = {"fission_chances",           "combined_neutrons",
                                                  "combined_mass_yields",      "combined_element_yields",
                                                  "combined_neutrons_by_mass", "combined_neutron_multiplicity",
                                                  "combined_nuclide_yields"};

TEST(NeutronTables, NeutronInducedCasesAloneHaveTheChances) {
    Case_Settings first_chance_only;
    first_chance_only.multi_chance = false;
    const struct {
        Case_Report report;
        bool chances;
    } cases[] = {
        {Thermal_Report(), true},
        {Report_Of(Excited_U236), false},
        {Report_Of(Thermal_U235, first_chance_only), false},
    };
    for (const auto& [report, chances] : cases) {
        ASSERT_EQ(report.error, "") << report.description;
        for (const std::string& name : Single_Calculation_Tables)
            EXPECT_NE(Find_Table(report, name), nullptr) << report.description << ": " << name;
        for (const std::string& name : Combined_Tables)
            EXPECT_EQ(Find_Table(report, name) != nullptr, chances) << report.description << ": " << name;
    }
}

TEST(NeutronTables, TheNuclideTablesComeWithTheNuclides) {
    Report_Settings without_nuclides;
    without_nuclides.nuclides = false;
    const Case_Report report = Report_Of(Thermal_U235, {}, without_nuclides);
    for (const char* name : {"post_neutron_nuclide_yields", "fragment_neutrons", "combined_nuclide_yields"})
        EXPECT_EQ(Find_Table(report, name), nullptr) << name;
    EXPECT_NE(Find_Table(report, "post_neutron_mass_yields"), nullptr);
}

TEST(NeutronTables, EveryTitleSaysWhichCalculationItIs) {
    for (const Table& t : Fast_Report().tables) {
        const bool single = t.title.find(Single_Calculation) != std::string::npos;
        const bool combined = t.title.find("combined over the chances") != std::string::npos ||
                              t.title.find("Multiple-chance fission") != std::string::npos;
        EXPECT_TRUE(single != combined) << t.name << ": " << t.title;
    }
}

// The calculation normalises its yields in single precision: they sum to 2
// within a few 1e-6.
constexpr double Sum_Of_Two = 1e-5;

// The nucleons per fission that the yields of a table over A hold.
double Nucleons(const Table& t, const std::string& quantity) { return Weighted_Sum(t, quantity, Key_Value); }

// Post-neutron yields sum to what the pre-neutron ones do, channel by
// channel; the neutrons per fission agree with the fragments' neutrons,
// with the saw-tooth, with P(nu) and with the nucleons the products lost.
TEST(NeutronTables, TheSingleCalculationsNeutronsAddUp) {
    for (const Case_Report* report : {&Thermal_Report(), &Fast_Report()}) {
        SCOPED_TRACE(report->description);
        const double nu_bar = Value_Of(*report, "prompt_neutrons", "prompt_nu_bar");
        EXPECT_GT(nu_bar, 1.0);
        const Table& post_A = Table_Of(*report, "post_neutron_mass_yields");
        const Table& pre_A = Table_Of(*report, "mass_yields");
        EXPECT_NEAR(Sum(post_A, "post_neutron_yield_A"), 2.0, Sum_Of_Two);
        EXPECT_NEAR(Sum(post_A, "post_neutron_yield_A"), Sum(pre_A, "pre_neutron_yield_A"), 1e-6);
        EXPECT_NEAR(Sum(Table_Of(*report, "post_neutron_nuclide_yields"), "post_neutron_yield_NZ"), 2.0, Sum_Of_Two);
        for (int k = 0; k < Channels; ++k)
            EXPECT_NEAR(Sum(post_A, "post_neutron_yield_A", k), Sum(pre_A, "pre_neutron_yield_A", k), 1e-6) << k;
        EXPECT_NEAR(Nucleons(post_A, "post_neutron_yield_A"), Nucleons(pre_A, "pre_neutron_yield_A") - nu_bar, 1e-4);

        const std::map<int32_t, double> pre = By_Key(pre_A, "pre_neutron_yield_A");
        const auto pre_yield = [&](const std::vector<int32_t>& keys) { return pre.at(keys[0]); };
        EXPECT_NEAR(Weighted_Sum(Table_Of(*report, "neutrons_by_mass"), "prompt_nu_A", pre_yield), nu_bar, 1e-5);

        std::map<std::vector<int32_t>, double> pre_nuclides;
        for (const Row& row : Table_Of(*report, "nuclide_yields").rows) pre_nuclides[row.keys] = row.values[0];
        const auto nuclide_yield = [&](const std::vector<int32_t>& keys) { return pre_nuclides.at(keys); };
        EXPECT_NEAR(Weighted_Sum(Table_Of(*report, "fragment_neutrons"), "fragment_nu", nuclide_yield), nu_bar, 1e-5);

        const Table& p = Table_Of(*report, "neutron_multiplicity");
        EXPECT_NEAR(Sum(p, "prompt_P_nu"), 1.0, 1e-6);
        // P(nu) is per fission, nu-bar per the calculation's sum of yields over 2.
        EXPECT_NEAR(Weighted_Sum(p, "prompt_P_nu", Key_Value), nu_bar, nu_bar * Sum_Of_Two);
    }
}

TEST(NeutronTables, TheCombinationAddsUpOverTheChances) {
    const Case_Report& report = Fast_Report();
    const Table& chances = Table_Of(report, "fission_chances");
    ASSERT_GE(chances.rows.size(), 2u) << "14 MeV neutrons on U-235 reach the second chance";
    EXPECT_NEAR(Sum(chances, "chance_probability"), 1.0, 1e-6);
    const double pre_fission = Value_Of(report, "combined_neutrons", "pre_fission_nu_bar");
    const double prompt = Value_Of(report, "combined_neutrons", "combined_prompt_nu_bar");
    const double total = Value_Of(report, "combined_neutrons", "total_nu_bar");
    EXPECT_NEAR(Weighted_Sum(chances, "chance_probability", Key_Value), pre_fission, 1e-6);
    EXPECT_NEAR(total, pre_fission + prompt, 1e-5);
    EXPECT_GT(pre_fission, 0.1);

    const Table& A = Table_Of(report, "combined_mass_yields");
    EXPECT_NEAR(Sum(A, "combined_pre_neutron_yield_A"), 2.0, Sum_Of_Two);
    EXPECT_NEAR(Sum(A, "combined_post_neutron_yield_A"), Sum(A, "combined_pre_neutron_yield_A"), 1e-6);
    // The fragments of the chance after k neutrons share k nucleons fewer.
    EXPECT_NEAR(Nucleons(A, "combined_pre_neutron_yield_A"), 236.0 - pre_fission, 236 * Sum_Of_Two);
    EXPECT_NEAR(Nucleons(A, "combined_post_neutron_yield_A"), Nucleons(A, "combined_pre_neutron_yield_A") - prompt,
                1e-4);
    EXPECT_NEAR(Sum(Table_Of(report, "combined_element_yields"), "combined_yield_Z"), 2.0, Sum_Of_Two);
    const Table& nuclides = Table_Of(report, std::string(Combined_Nuclide_Table));
    EXPECT_NEAR(Sum(nuclides, "combined_pre_neutron_yield_NZ"), 2.0, Sum_Of_Two);
    EXPECT_NEAR(Sum(nuclides, std::string(Combined_Post_Neutron_Yield)), 2.0, Sum_Of_Two);
    const Table& p = Table_Of(report, "combined_neutron_multiplicity");
    EXPECT_NEAR(Sum(p, "combined_P_nu"), 1.0, 1e-6);
    EXPECT_NEAR(Weighted_Sum(p, "combined_P_nu", Key_Value), total, total * Sum_Of_Two);
}

TEST(NeutronTables, BelowTheSecondChanceTheCombinationIsTheSingleCalculation) {
    const Case_Report& report = Thermal_Report();
    EXPECT_EQ(Table_Of(report, "fission_chances").rows.size(), 1u);
    EXPECT_EQ(Value_Of(report, "combined_neutrons", "total_nu_bar"),
              Value_Of(report, "prompt_neutrons", "prompt_nu_bar"));
    EXPECT_EQ(By_Key(Table_Of(report, "combined_mass_yields"), "combined_post_neutron_yield_A"),
              By_Key(Table_Of(report, "post_neutron_mass_yields"), "post_neutron_yield_A"));
}

TEST(NeutronTables, PercentScalesYieldsAndSharesNotNeutrons) {
    Report_Settings percent = All_Nuclides();
    percent.percent = true;
    const Case_Report scaled = Report_Of(Thermal_U235, {}, percent);
    const Case_Report& plain = Thermal_Report();
    const auto first = [](const Case_Report& r, const std::string& table, const std::string& quantity) {
        const Table& t = Table_Of(r, table);
        return t.rows.at(0).values.at(Column_Of(t, quantity));
    };
    for (const auto& [table, quantity] :
         std::vector<std::pair<std::string, std::string>>{{"post_neutron_mass_yields", "post_neutron_yield_A"},
                                                          {"neutron_multiplicity", "prompt_P_nu"},
                                                          {"fission_chances", "chance_probability"}})
        EXPECT_FLOAT_EQ(first(scaled, table, quantity), 100.0f * first(plain, table, quantity)) << quantity;
    for (const auto& [table, quantity] : std::vector<std::pair<std::string, std::string>>{
             {"neutrons_by_mass", "prompt_nu_A"}, {"prompt_neutrons", "prompt_nu_bar"}})
        EXPECT_EQ(first(scaled, table, quantity), first(plain, table, quantity)) << quantity;
}

// The report as a whole document of the format.
std::string Document(Output_Format format, const Case_Report& report);

// U-238 + p at 45 MeV: protons compete in the chain of its chances.
const Case_Report& Proton_Report() {
    static const Case_Report r = Report_Of({{92, 238}, Projectile::proton, 45.0, 0.5});
    return r;
}

TEST(NeutronTables, AProtonCaseNamesItsChancesByTheirNeutronsAndTheirNucleus) {
    const Case_Report& report = Proton_Report();
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.first_chance_only, "");
    const Table& chances = Table_Of(report, "fission_chances");
    ASSERT_EQ(chances.keys, (std::vector<Key>{Key::nu, Key::Z}));
    std::set<std::vector<int32_t>> named;
    bool after_a_proton = false;
    for (const Row& row : chances.rows) {
        EXPECT_TRUE(named.insert(row.keys).second) << "two chances after " << row.keys[0] << " neutrons to Z " << row.keys[1];
        after_a_proton |= row.keys[1] < 93;
    }
    EXPECT_TRUE(after_a_proton);
    EXPECT_NEAR(Sum(chances, "chance_probability"), 1.0, 1e-6);
    EXPECT_GT(Value_Of(report, "combined_neutrons", "pre_fission_protons"), 0.0);
    const Table& A = Table_Of(report, "combined_mass_yields");
    EXPECT_NEAR(Sum(A, "combined_pre_neutron_yield_A"), 2.0, Sum_Of_Two);
    EXPECT_NEAR(Sum(A, "combined_post_neutron_yield_A"), 2.0, Sum_Of_Two);
    // The compound nucleus' excitation is the pre-fission particles' and the chances' own.
    const auto energy = [&](const std::string& quantity) { return Value_Of(report, "combined_fission_energy", quantity); };
    EXPECT_NEAR(energy("combined_excitation_energy"),
                energy("combined_pre_fission_separation_energy") + energy("combined_pre_fission_kinetic_energy") +
                    energy("combined_pre_fission_proton_kinetic_energy") +
                    energy("combined_fissioning_excitation_energy"),
                1e-4);
}

TEST(NeutronTables, ACaseWithoutChancesSaysWhyInItsHeading) {
    Case_Settings first_chance_only;
    first_chance_only.multi_chance = false;
    EXPECT_NE(Report_Of(Excited_U236).first_chance_only.find("at its excitation"), std::string::npos);
    EXPECT_NE(Report_Of(Thermal_U235, first_chance_only).first_chance_only.find("--first-chance-only"),
              std::string::npos);
    EXPECT_EQ(Thermal_Report().first_chance_only, "");
    const std::string text = Document(Output_Format::text, Report_Of(Excited_U236));
    EXPECT_NE(text.find("spin 0 hbar; first chance only: a compound nucleus given at its excitation fissions there)"),
              std::string::npos);
}

// The light charged particles of ternary fission: a table of their own,
// in no binary table and no sum of 2; their kinetic energy in the balance.
TEST(TernaryTables, TheLightParticlesStayOutOfEveryBinaryTableAndSum) {
    for (const Case_Report* report : {&Thermal_Report(), &Fast_Report(), &Proton_Report()}) {
        SCOPED_TRACE(report->description);
        const Table& ternary = Table_Of(*report, "ternary_particles");
        ASSERT_EQ(ternary.keys, (std::vector<Key>{Key::Z, Key::N, Key::A}));
        ASSERT_EQ(ternary.rows.size(), 6u);
        double kinetic = 0;
        for (const Row& row : ternary.rows) {
            EXPECT_LE(row.keys[0], 2);
            EXPECT_EQ(row.keys[0] + row.keys[1], row.keys[2]);
            kinetic += static_cast<double>(row.values[0]) * row.values[1];
        }
        for (const Table& t : report->tables) {
            if (t.name == "ternary_particles" || t.name == "fission_chances") continue;
            for (std::size_t k = 0; k < t.keys.size(); ++k)
                for (const Row& row : t.rows) {
                    if (t.keys[k] == Key::Z) {
                        EXPECT_GT(row.keys[k], 2) << t.name;
                    } else if (t.keys[k] == Key::A) {
                        EXPECT_GT(row.keys[k], 8) << t.name;
                    }
                }
        }
        const bool combined = Find_Table(*report, "combined_mass_yields") != nullptr;
        const std::string prefix = combined ? "combined_" : "";
        EXPECT_NEAR(Sum(Table_Of(*report, prefix + (combined ? "mass_yields" : "post_neutron_mass_yields")),
                        combined ? "combined_post_neutron_yield_A" : "post_neutron_yield_A"),
                    2.0, Sum_Of_Two);
        const double in_balance = Value_Of(*report, prefix + "fission_energy", prefix + "ternary_kinetic_energy");
        EXPECT_NEAR(in_balance, kinetic, 1e-6);
        EXPECT_GT(in_balance, 0.01);
        EXPECT_LT(in_balance, 0.1);
    }
}

std::string Document(Output_Format format, const Case_Report& report) {
    const std::unique_ptr<Report_Writer> w = Make_Report_Writer(format);
    Run_Description run;
    run.post_neutron = run.combined = true;
    return w->Document_Start(run) + w->Case_Section(report, true) + w->Document_End();
}

TEST(NeutronTables, EveryFormatCarriesThem) {
    const Case_Report& report = Thermal_Report();
    const std::string csv = Document(Output_Format::csv, report);
    EXPECT_NE(csv.find("\n1,U-235,neutron,2.53e-08,0,U-236,prompt_P_nu,,,,,,2,"), std::string::npos);
    EXPECT_NE(csv.find(",chance_probability,,,,,,0,1,fraction\n"), std::string::npos);
    EXPECT_NE(csv.find("Each table's title says what it holds"), std::string::npos);

    const nlohmann::json doc = nlohmann::json::parse(Document(Output_Format::json, report));
    EXPECT_NE(doc["yields"].get<std::string>().find("post-neutron"), std::string::npos);
    const nlohmann::json& tables = doc["cases"][0]["tables"];
    for (const std::vector<std::string>* names : {&Single_Calculation_Tables, &Combined_Tables})
        for (const std::string& name : *names) EXPECT_TRUE(tables.contains(name)) << name;
    EXPECT_EQ(tables["neutron_multiplicity"]["keys"], nlohmann::json::parse(R"(["nu"])"));

    const std::string text = Document(Output_Format::text, report);
    EXPECT_NE(text.find("\nPrompt-neutron multiplicity P(nu)"), std::string::npos);
    EXPECT_NE(text.find("  nu           P(nu)\n"), std::string::npos);
}

}  // namespace
}  // namespace fission
