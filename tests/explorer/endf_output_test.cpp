// The ENDF-6 output: which cases can go to a yield file, the yields of one
// case at its energy, and the file of a material with its energies.

#include "presentation/endf_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "endf/endf_reader.h"
#include "endf/endf_writer.h"
#include "input/input_error.h"
#include "presentation/program_version.h"
#include "results/run_calculation.h"

namespace fission {
namespace {

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};

const Case_Result& Thermal_Result() {
    static const Case_Result r = Calculate_Case(Thermal_U235, {});
    return r;
}

Endf6_Energy Thermal_Energy() {
    return Endf6_Energy_Of(Thermal_U235, Thermal_Result().calculation, *Thermal_Result().neutrons, nullptr, nullptr);
}

Fission_Yield_Material Thermal_Material() { return Endf6_Material(Thermal_U235, {Thermal_Energy()}, {true, "", {}, {}}); }

Fission_Yield_Material Read(const std::string& tape) {
    std::istringstream in(tape);
    return Read_Endf6(in, "tape");
}

std::string Message_Of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Input_Error& e) {
        return e.what();
    }
    return "";
}

TEST(Endf6Cases, InducedFissionWhereTheManualHasASublibraryAndSpontaneousFission) {
    const struct {
        Case c;
        const char* refusal;  // a part of it; "" when the case can go
        const char* file;
    } cases[] = {
        {Thermal_U235, "", "U-235_n.endf"},
        {{{98, 252}, Projectile::spontaneous, 0, 0}, "", "Cf-252_sf.endf"},
        {{{92, 235}, Projectile::neutron, 0, 0}, "incident energies above 0", "U-235_n.endf"},
        {{{92, 238}, Projectile::proton, 12, 0}, "", "U-238_p.endf"},
        {{{92, 238}, Projectile::photon, 12, 0}, "", "U-238_g.endf"},
        {{{92, 238}, Projectile::proton, 0, 0}, "incident energies above 0", "U-238_p.endf"},
        {{{90, 232}, Projectile::alpha, 30, 0}, "no sub-library for alpha-induced", "Th-232_n.endf"},
        {{{92, 236}, Projectile::excitation, 6, 0}, "not of excitation cases", "U-236_n.endf"},
        {{{92, 236}, Projectile::above_barrier, 1, 0}, "not of above-barrier cases", "U-236_n.endf"},
        {{{120, 300}, Projectile::spontaneous, 0, 0}, "no element symbol", "Z120-A300_sf.endf"},
    };
    for (const auto& [c, refusal, file] : cases) {
        const std::string why = Endf6_Refusal(c);
        EXPECT_EQ(why.empty(), std::string(refusal).empty()) << Case_Description(c) << ": " << why;
        EXPECT_NE(why.find(refusal), std::string::npos) << Case_Description(c) << ": " << why;
        EXPECT_EQ(Endf6_File_Name(c), file);
    }
}

TEST(Endf6Cases, MaterialNumbersAndMasses) {
    EXPECT_EQ(Material_Number({92, 235}), 9228);
    EXPECT_EQ(Material_Number({98, 252}), 9861);
    EXPECT_EQ(Material_Number({100, 256}), 9939);
    // The evaluated files: U-235 233.0250, Pu-239 236.9986.
    EXPECT_NEAR(Atomic_Weight_Ratio({92, 235}), 233.025, 1e-3);
    EXPECT_NEAR(Atomic_Weight_Ratio({94, 239}), 236.999, 1e-3);
}

TEST(Endf6Material, OneEnergyOfPostNeutronYieldsPerFission) {
    const Fission_Yield_Material m = Thermal_Material();
    EXPECT_EQ(m.ZA, 92235.0);
    EXPECT_EQ(m.NSUB, Neutron_Induced_Sublibrary);
    ASSERT_EQ(m.independent.size(), 1u);
    const Energy_Yields& e = m.independent[0];
    EXPECT_NEAR(e.energy_eV, 0.0253, 1e-12);
    // The light particles of ternary fission are listed apart, 4He the most.
    ASSERT_EQ(e.ternary.size(), 6u);
    const auto alpha = std::find_if(e.ternary.begin(), e.ternary.end(), [](const Product_Yield& p) { return p.ZAFP == 2004; });
    ASSERT_NE(alpha, e.ternary.end());
    for (const Product_Yield& p : e.ternary) EXPECT_LE(p.Y, alpha->Y) << p.ZAFP;
    EXPECT_TRUE(m.cumulative.empty());
    ASSERT_GT(e.products.size(), 500u);
    double total = 0;
    for (const Product_Yield& p : e.products) {
        ASSERT_GE(p.Y, Smallest_Endf_Yield) << p.ZAFP;
        ASSERT_EQ(p.FPS, 0) << p.ZAFP;
        ASSERT_EQ(p.DY, 0.0) << p.ZAFP;
        total += p.Y;
    }
    // The calculation normalises its yields in single precision.
    EXPECT_NEAR(total, 2.0, 1e-5);
    std::string text;
    for (const std::string& line : m.description) text += line + "\n";
    for (const char* part :
         {"fission-yields-explore", "not an evaluation", "DY = 0", "FPS = 0", "multiple-chance fission", "left out",
          "Ternary particles", "alone sum to 2"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(Endf6Material, ACaseNoYieldFileHoldsOrANegativeYieldIsRefused) {
    const Case alpha{{92, 235}, Projectile::alpha, 30, 0};
    EXPECT_NE(Message_Of([&] {
                  Endf6_Energy_Of(alpha, Thermal_Result().calculation, *Thermal_Result().neutrons, nullptr, nullptr);
              }).find("no sub-library for alpha-induced"),
              std::string::npos);

    Case_Neutrons negative = *Thermal_Result().neutrons;
    Nuclide_Table& yields = negative.chances->post_neutron_yield;
    yields.Set(yields.Box().N_low + 40, yields.Box().Z_low + 30, -1e-9);
    EXPECT_NE(Message_Of([&] {
                  Endf6_Energy_Of(Thermal_U235, Thermal_Result().calculation, negative, nullptr, nullptr);
              }).find("is negative"),
              std::string::npos);
}

TEST(Endf6Material, TheFileReadsBackAsWritten) {
    const Fission_Yield_Material m = Thermal_Material();
    const Fission_Yield_Material back = Read(Write_Endf6(m));
    ASSERT_EQ(back.independent.size(), 1u);
    ASSERT_EQ(back.independent[0].products.size(), m.independent[0].products.size());
    for (std::size_t i = 0; i < m.independent[0].products.size(); ++i)
        ASSERT_NEAR(back.independent[0].products[i].Y, m.independent[0].products[i].Y,
                    5e-6 * m.independent[0].products[i].Y);  // 6 digits from exponent -10 on
    EXPECT_NEAR(back.AWR, m.AWR, 1e-4);
}

// The files of proton- and photo-induced fission, in the sub-libraries the
// ENDF-6 manual gives them, with the light particles of ternary fission,
// as they read back.
TEST(Endf6Material, ProtonAndPhotonFilesReadBackWithTheirLightParticles) {
    const struct {
        Case c;
        int32_t NSUB;
        const char* says;
    } cases[] = {{{{92, 238}, Projectile::proton, 30.0, 0.5}, Proton_Induced_Sublibrary, "Proton-induced"},
                 {{{92, 238}, Projectile::photon, 12.0, 0}, Photon_Induced_Sublibrary, "Photo-induced"}};
    for (const auto& [c, NSUB, says] : cases) {
        SCOPED_TRACE(Case_Description(c));
        const Case_Result r = Calculate_Case(c, {});
        const Fission_Yield_Material m =
            Endf6_Material(c, {Endf6_Energy_Of(c, r.calculation, *r.neutrons, nullptr, nullptr)}, {true, "", {}, {}});
        const Fission_Yield_Material back = Read(Write_Endf6(m));
        EXPECT_EQ(back.NSUB, NSUB);
        EXPECT_EQ(back.ZA, 92238.0);
        ASSERT_EQ(back.independent.size(), 1u);
        const Energy_Yields& e = back.independent[0];
        EXPECT_EQ(e.energy_eV, c.energy_MeV * 1e6);
        // The binary products alone sum to 2; the light particles are the model's, apart.
        double binary = 0;
        for (const Product_Yield& p : e.products) binary += p.Y;
        EXPECT_NEAR(binary, 2.0, 1e-5);
        const std::vector<Ternary_Particle> model = Ternary_Particles_Of(r.calculation, &*r.neutrons);
        ASSERT_EQ(e.ternary.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(e.ternary[i].ZAFP, 1000 * model[i].Z + model[i].A);
            EXPECT_NEAR(e.ternary[i].Y, model[i].yield, 1e-6 * model[i].yield);
        }
        EXPECT_NE(std::find_if(back.description.begin(), back.description.end(),
                               [&](const std::string& line) { return line.rfind(says, 0) == 0; }),
                  back.description.end());
    }
}

// Small yields of U-235 at one energy.
Endf6_Energy Energy_At(double energy_eV) {
    return {{energy_eV, 2, {{38094, 0, 1.0, 0}, {54140, 0, 1.0, 0}}, {}}, std::nullopt, 0.0};
}

TEST(Endf6Material, MF1SaysTheSpinAndItsDatesAreThoseOfTheVersion) {
    Endf6_Energy at_two = Energy_At(2e6);
    at_two.spin = 3;
    const Fission_Yield_Material one = Endf6_Material(Thermal_U235, {Energy_At(1e6)}, {true, "", {}, {}});
    const Fission_Yield_Material two = Endf6_Material(Thermal_U235, {at_two, Energy_At(1e6)}, {true, "", {}, {}});
    const auto has = [](const Fission_Yield_Material& m, const std::string& line) {
        return std::find(m.description.begin(), m.description.end(), line) != m.description.end();
    };
    EXPECT_TRUE(has(one, "Angular momentum of the compound nucleus: J = 0 hbar."));
    EXPECT_TRUE(has(two, "  2000000 eV: J = 3 hbar"));
    EXPECT_TRUE(has(two, "  1000000 eV: J = 0 hbar"));
    const Release_Date date = Program_Release_Date();
    EXPECT_EQ(one.provenance.evaluation_date, Endf_Month_Date(date.year, date.month));
    EXPECT_EQ(one.provenance.entry_date, Endf_Entry_Date(date.year, date.month, date.day));
    // Twice the same: nothing depends on when the file is written.
    EXPECT_EQ(Write_Endf6(one), Write_Endf6(Endf6_Material(Thermal_U235, {Energy_At(1e6)}, {true, "", {}, {}})));
}

TEST(Endf6Material, TheEnergiesOfAMaterialAscendInOneFile) {
    const Fission_Yield_Material joined = Endf6_Material(
        Thermal_U235, {Energy_At(1.4e7), Energy_At(0.0253), Energy_At(3e7)}, {true, "", {{"P_Curv_1", 1.5f, 1.25f}}, {}});
    ASSERT_EQ(joined.independent.size(), 3u);
    EXPECT_EQ(joined.independent[0].energy_eV, 0.0253);
    EXPECT_EQ(joined.independent[1].energy_eV, 1.4e7);
    EXPECT_EQ(joined.independent[2].energy_eV, 3e7);
    EXPECT_EQ(joined.header.EMAX, 3e7);
    EXPECT_EQ(joined.description.back(), "Model parameter P_Curv_1 = 1.5 (built-in 1.25)");
    EXPECT_EQ(Endf6_Material(Thermal_U235, {Energy_At(0.0253)}, {true, "", {}, {}}).description.back(),
              "Model parameters changed: none.");
    EXPECT_EQ(Endf6_Material(Thermal_U235, {Energy_At(0.0253)}, {true, "", {}, {}}).header.EMAX, 2e7);
}

TEST(Endf6Material, RefusesAnEnergyTwiceAndCumulativeYieldsForSomeEnergiesOnly) {
    EXPECT_NE(Message_Of([] { Endf6_Material(Thermal_U235, {Energy_At(1e6), Energy_At(1e6)}, {true, "", {}, {}}); })
                  .find("1000000 eV"),
              std::string::npos);
    Endf6_Energy with_cumulative = Energy_At(2e6);
    with_cumulative.cumulative = with_cumulative.independent;
    EXPECT_NE(Message_Of([&] { Endf6_Material(Thermal_U235, {Energy_At(1e6), with_cumulative}, {true, "", {}, {}}); })
                  .find("with and without cumulative"),
              std::string::npos);
}

}  // namespace
}  // namespace fission
