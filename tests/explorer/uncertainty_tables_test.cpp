// The outputs of a case's uncertainties: the DY of its ENDF-6 file through
// the writer and back through the reader, the MF1 text on them, the report
// tables and the long-form matrices.

#include "presentation/uncertainty_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "endf/endf_reader.h"
#include "endf/endf_writer.h"

namespace fission {
namespace {

const Case Thermal_U235{{92, 235}, Projectile::neutron, 0.0253e-6, 0};

struct Sampled_Case {
    Parameter_Distribution distribution;
    Case_Result central;
    Case_Uncertainties u;
};

// Thermal U-235 with six samples of the prior, first chance only.
const Sampled_Case& Sampled() {
    static const Sampled_Case s = [] {
        Sampled_Case c;
        c.distribution = Distribution_Of(Read_Parameter_File(Default_Prior_Path()), "prior");
        Case_Settings settings;
        settings.multi_chance = false;
        c.central = Calculate_Case(Thermal_U235, settings);
        std::vector<Quantities_Outcome> samples;
        for (const Parameter_Values& p : Draw_Samples(c.distribution, 4, 6))
            samples.push_back({Quantities_Of(Calculate_Case(Thermal_U235, p.Applied_To(settings))), ""});
        c.u = Summarise_Samples(Quantities_Of(c.central), samples, {}, {}, c.distribution, 1e-2);
        return c;
    }();
    return s;
}

TEST(EndfUncertainties, DyIsEachStatesSigmaThroughTheWriterAndTheReader) {
    const Sampled_Case& s = Sampled();
    Endf6_Energy energy = Endf6_Energy_Of(Thermal_U235, s.central.calculation, *s.central.neutrons, nullptr, nullptr);
    Set_Endf_Uncertainties(s.u, energy);
    const Sampling_Description sampling{&s.distribution, 4, 6};
    const std::string tape =
        Write_Endf6(Endf6_Material(Thermal_U235, {energy}, {false, "", {}, Endf_Uncertainty_Lines(sampling)}));
    std::istringstream in(tape);
    const Fission_Yield_Material back = Read_Endf6(in, "tape");
    std::map<int32_t, double> sigma;
    for (const Statistic& st : s.u.independent) sigma[st.key] = st.sigma;
    ASSERT_EQ(back.independent.size(), 1u);
    std::size_t with_dy = 0;
    for (const Product_Yield& p : back.independent[0].products) {
        // As the file's 11 columns write the 32-bit sigma.
        const double written = static_cast<float>(sigma[p.ZAFP * 10 + p.FPS]);
        EXPECT_EQ(p.DY, *Parse_Endf_Float(Endf_Float(written))) << p.ZAFP;
        with_dy += p.DY > 0;
    }
    EXPECT_GT(with_dy, 500u);
    std::string text;
    for (const std::string& line : back.description) text += line + "\n";
    EXPECT_NE(text.find("over 6 calculations with model parameters drawn"), std::string::npos) << text;
    EXPECT_EQ(text.find("DY = 0 for every product"), std::string::npos);
}

TEST(UncertaintyTables, CentralMeanAndSigmaOfEveryYieldAndScalar) {
    const Sampled_Case& s = Sampled();
    Case_Report report;
    report.number = 1;
    report.input = Thermal_U235;
    report.system = "U-235";
    Add_Uncertainty_Tables(s.u, Report_Settings{}, true, report);
    const Table* mass = Find_Table(report, "mass_yield_uncertainties");
    ASSERT_NE(mass, nullptr);
    ASSERT_EQ(mass->columns.size(), 4u);
    EXPECT_EQ(mass->columns[2].quantity, "yield_A_sigma");
    float total = 0;
    for (const Row& r : mass->rows) total += r.values[0];
    EXPECT_NEAR(total, 2.0f, 1e-4f);
    const Table* summary = Find_Table(report, "uncertainty_summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->rows[0].values[0], 6.0f);
    EXPECT_EQ(summary->columns[2].quantity, "nu_bar_central");
    EXPECT_NE(Find_Table(report, "independent_yield_uncertainties"), nullptr);

    // The matrices in long form: every pair of a block, the diagonal's correlation 1.
    const std::string rows = Covariance_Csv_Rows(report, s.u);
    std::size_t expected = 0;
    for (const Covariance_Block& b : s.u.blocks) expected += b.keys.size() * b.keys.size();
    EXPECT_EQ(static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')), expected);
    EXPECT_EQ(rows.substr(0, 34), "1,U-235,neutron,2.53e-08,mass_yiel");
    const std::string start = Uncertainty_Csv_Start({&s.distribution, 4, 6}, false);
    EXPECT_NE(start.find("# samples: 6, seed 4, from prior"), std::string::npos);
    EXPECT_NE(start.find("covariance,relative_covariance,correlation\n"), std::string::npos);
}

}  // namespace
}  // namespace fission
