// The model beside an ENDF-6 yield file: which cases match which energies,
// what the run says about them, and the figures of the comparison tables.

#include "presentation/comparison_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "endf/endf_writer.h"
#include "input/input_error.h"

namespace fission {
namespace {

// Two light and two heavy products of U-236 (A_L + A_H = 236 in every
// split) and a ternary alpha particle.
std::vector<Product_Yield> File_Products() {
    return {{2004, 0, 0.002, 0}, {38094, 0, 0.6, 0}, {40100, 0, 0.4, 0}, {52136, 0, 0.4, 0}, {54142, 0, 0.6, 0}};
}

Fission_Yield_Material U235_File(std::vector<double> energies_eV) {
    Fission_Yield_Material m;
    m.MAT = 9228;
    m.ZA = 92235;
    m.AWR = 233.025;
    for (double e : energies_eV) {
        Energy_Yields yields{e, 2, {}, {}};
        for (const Product_Yield& p : File_Products())
            (Is_Ternary_Particle(p.ZAFP) ? yields.ternary : yields.products).push_back(p);
        m.independent.push_back(yields);
    }
    return m;
}

Reference_Yields U235_Reference() { return {"u235.endf", U235_File({0.0253, 5e5})}; }

Reference_Yields Cf252_Reference() {
    Reference_Yields r{"cf252.endf", U235_File({0.0})};
    r.material.ZA = 98252;
    r.material.NSUB = Spontaneous_Fission_Sublibrary;
    return r;
}

TEST(Comparison, ACaseMatchesAnEnergyOfItsOwnMaterial) {
    const Reference_Yields u235 = U235_Reference(), cf252 = Cf252_Reference();
    Reference_Yields u235_by_protons = U235_Reference();
    u235_by_protons.material.NSUB = Proton_Induced_Sublibrary;
    Reference_Yields isomer = U235_Reference();
    isomer.material.header.LISO = 1;
    const double thermal = 0.0253e-6;
    const struct {
        const Reference_Yields& file;
        Case c;
        std::optional<std::size_t> energy;
    } cases[] = {
        {u235, {{92, 235}, Projectile::neutron, thermal, 0}, 0},
        // The nearest energy of the file within 10 %.
        {u235, {{92, 235}, Projectile::neutron, thermal * 1.09, 3}, 0},
        {u235, {{92, 235}, Projectile::neutron, thermal / 1.09, 0}, 0},
        {u235, {{92, 235}, Projectile::neutron, thermal * 1.11, 0}, std::nullopt},
        {u235, {{92, 235}, Projectile::neutron, 0.5, 0}, 1},
        {u235, {{92, 235}, Projectile::neutron, 0.46, 0}, 1},
        {u235, {{92, 235}, Projectile::neutron, 2.0, 0}, std::nullopt},
        {u235, {{94, 239}, Projectile::neutron, 0.5, 0}, std::nullopt},
        {u235, {{92, 235}, Projectile::proton, 0.5, 0}, std::nullopt},
        {u235_by_protons, {{92, 235}, Projectile::proton, 0.5, 0}, 1},
        {u235_by_protons, {{92, 235}, Projectile::neutron, 0.5, 0}, std::nullopt},
        {u235, {{92, 236}, Projectile::spontaneous, 0, 0}, std::nullopt},
        {isomer, {{92, 235}, Projectile::neutron, 0.5, 0}, std::nullopt},
        {cf252, {{98, 252}, Projectile::spontaneous, 0, 2}, 0},
        {cf252, {{98, 252}, Projectile::excitation, 0, 0}, std::nullopt},
        {cf252, {{98, 251}, Projectile::neutron, 1e-12, 0}, std::nullopt},
    };
    for (const auto& [file, c, energy] : cases)
        EXPECT_EQ(Matching_Energy(file, c), energy) << file.name << ": " << Case_Description(c);
}

TEST(Comparison, TheStatementSaysWhatMatchedAndWhatDidNot) {
    Reference_Yields file = U235_Reference();
    file.material.cumulative = file.material.independent;
    const std::string statement = Comparison_Statement(
        file, {{{92, 235}, Projectile::neutron, 0.0253e-6, 0}, {{92, 235}, Projectile::neutron, 2.0, 0}});
    for (const char* part :
         {"Compared with u235.endf (ENDF-6 MAT 9228, U-235 + n, MT454 at 0.0253, 500000 eV; its MT459 is not "
          "compared)",
          "; cases 1 at 0.0253 eV;", "the file's energies without a case: 500000 eV",
          "cases without an energy of the file: 2 (U-235 + n 2 MeV: no energy of the file within 10 %)"})
        EXPECT_NE(statement.find(part), std::string::npos) << part << "\nin: " << statement;

    const std::vector<Case> many(25, Case{{94, 239}, Projectile::neutron, 1.0, 0});
    const std::string long_one = Comparison_Statement(U235_Reference(), many);
    EXPECT_NE(long_one.find("no case matches an energy of the file"), std::string::npos) << long_one;
    EXPECT_NE(long_one.find(", 20 (Pu-239 + n 1 MeV: not U-235 + n) and 5 more"), std::string::npos) << long_one;
}

// The model's post-neutron yields over a box holding the file's products,
// each of them `factor` times the file's for Sr-94.
Nuclide_Table Model_Like_The_File(double sr94_factor) {
    Nuclide_Table model(Nuclide_Box{40, 90, 36, 56});
    for (const Product_Yield& p : File_Products()) {
        if (Is_Ternary_Particle(p.ZAFP)) continue;
        const int32_t Z = Charge_Number(p.ZAFP), A = Mass_Number(p.ZAFP);
        model.Set(A - Z, Z, p.ZAFP == 38094 ? sr94_factor * p.Y : p.Y);
    }
    return model;
}

float Summary_Value(const Case_Report& report, const std::string& quantity) {
    const Table* t = Find_Table(report, "comparison_summary");
    if (!t) return NAN;
    for (std::size_t c = 0; c < t->columns.size(); ++c)
        if (t->columns[c].quantity == quantity) return t->rows.at(0).values.at(c);
    return NAN;
}

TEST(Comparison, TheFiguresMeasureTheModelAgainstTheFile) {
    const struct {
        double sr94_factor;
        float figure;  // of Y(Z) and of Y(A): one of the four ratios is sr94_factor
        float light_mass;
    } cases[] = {{1.0, 0.0f, 96.4f}, {2.0, static_cast<float>(std::log(2.0) / 4), 95.5f}};
    for (const auto& [factor, figure, light_mass] : cases) {
        Case_Report report;
        Add_Comparison_Tables(U235_Reference(), 0, Model_Like_The_File(factor), {}, {92, 236}, "single calculation", {},
                              report);
        for (const char* name : {"comparison_element_yields", "comparison_mass_yields"})
            EXPECT_NE(Find_Table(report, name), nullptr) << name;
        EXPECT_FLOAT_EQ(Summary_Value(report, "mean_abs_ln_ratio_Z"), figure) << factor;
        EXPECT_FLOAT_EQ(Summary_Value(report, "mean_abs_ln_ratio_A"), figure) << factor;
        EXPECT_EQ(Summary_Value(report, "compared_Z"), 4.0f);
        EXPECT_EQ(Summary_Value(report, "missing_A"), 0.0f);
        EXPECT_FLOAT_EQ(Summary_Value(report, "file_mean_A_light"), 96.4f);
        EXPECT_FLOAT_EQ(Summary_Value(report, "model_mean_A_light"), light_mass) << factor;
        EXPECT_NEAR(Summary_Value(report, "file_mass_balance_nu"), 0.0f, 1e-4);
        EXPECT_EQ(Summary_Value(report, "file_ternary_particles"), 1.0f);
        EXPECT_FLOAT_EQ(Summary_Value(report, "file_ternary_yield"), 0.002f);
    }
}

TEST(Comparison, TheLightParticlesTheFileListsAreComparedApart) {
    const std::vector<Ternary_Particle> model = {{1, 3, 1.0e-4, 8.4}, {2, 4, 1.6e-3, 15.7}};
    Case_Report report;
    Add_Comparison_Tables(U235_Reference(), 0, Model_Like_The_File(1.0), model, {92, 236}, "single calculation", {},
                          report);
    // The binary figures are those without them.
    EXPECT_EQ(Summary_Value(report, "mean_abs_ln_ratio_A"), 0.0f);
    EXPECT_FLOAT_EQ(Summary_Value(report, "model_ternary_yield"), 1.7e-3f);
    const Table* t = Find_Table(report, "comparison_ternary_particles");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows.size(), 2u);  // 3H the model's alone, 4He in both
    EXPECT_EQ(t->rows[0].keys, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(t->rows[0].values, (std::vector<float>{1.0e-4f, 0.0f, 0.0f}));
    EXPECT_EQ(t->rows[1].keys, (std::vector<int32_t>{2, 2, 4}));
    EXPECT_FLOAT_EQ(t->rows[1].values[2], 0.8f);
    // A file without them has no such table.
    Reference_Yields plain = U235_Reference();
    plain.material.independent[0].ternary.clear();
    Case_Report without;
    Add_Comparison_Tables(plain, 0, Model_Like_The_File(1.0), model, {92, 236}, "single calculation", {}, without);
    EXPECT_EQ(Find_Table(without, "comparison_ternary_particles"), nullptr);
}

TEST(Comparison, ElementsTheModelMissesAreCountedApart) {
    Nuclide_Table model = Model_Like_The_File(1.0);
    model.Set(142 - 54, 54, 0.0);  // no Xe-142: neither Z 54 nor A 142
    Case_Report report;
    Add_Comparison_Tables(U235_Reference(), 1, model, {}, {92, 236}, "single calculation", {}, report);
    EXPECT_EQ(Summary_Value(report, "missing_Z"), 1.0f);
    EXPECT_EQ(Summary_Value(report, "compared_Z"), 3.0f);
    EXPECT_EQ(Summary_Value(report, "mean_abs_ln_ratio_Z"), 0.0f);
    const Table* Z = Find_Table(report, "comparison_element_yields");
    ASSERT_NE(Z, nullptr);
    EXPECT_EQ(Z->rows.front().keys[0], 38);
    EXPECT_EQ(Z->rows.back().keys[0], 54);
    EXPECT_EQ(Z->rows.back().values, (std::vector<float>{0.0f, 0.6f}));
}

class Reference_File_Test : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    void TearDown() override { std::remove(path_.c_str()); }

private:
    std::string path_ = ::testing::TempDir() + "explorer_reference_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".endf";
};

TEST_F(Reference_File_Test, ReadsAFileTheWriterWrote) {
    const Reference_Yields r = Read_Reference_Yields(Write(Write_Endf6(U235_File({0.0253, 5e5}))));
    ASSERT_EQ(r.material.independent.size(), 2u);
    EXPECT_EQ(r.material.independent[1].energy_eV, 5e5);
    EXPECT_EQ(r.material.independent[0].ternary.size(), 1u);
}

TEST_F(Reference_File_Test, AMalformedFileIsRefusedWithItsLine) {
    std::string tape = Write_Endf6(U235_File({0.0253}));
    const std::size_t line_3 = tape.find('\n', tape.find('\n') + 1) + 1;
    tape.replace(line_3 + 3, 1, "x");  // a letter inside a number of the third line
    const std::string path = Write(tape);
    try {
        Read_Reference_Yields(path);
        ADD_FAILURE() << "a malformed file was read";
    } catch (const Input_Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ":3: ", 0), 0u) << e.what();
    }
    EXPECT_THROW(Read_Reference_Yields(::testing::TempDir() + "no_such_reference.endf"), Input_Error);
    EXPECT_THROW(Read_Reference_Yields(::testing::TempDir()), Input_Error);
}

}  // namespace
}  // namespace fission
