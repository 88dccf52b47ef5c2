// Key table and result line on synthetic per-channel nuclide yields.  The
// compound nucleus 100/250 gives a scan range of 131 x 81 x 7 cells, more
// than the table holds.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "tests/test_support.h"

namespace {

const std::string Full_Message = "Upper bound of NZkey reached\nResult will be incomplete\n";

std::string Result_Line(int32_t count) { return "N_cases        " + std::to_string(count) + "\n"; }

// Runs the stage and returns what it printed.
std::string Run_Stage() {
    Take_Console_Output();
    Isotopic_Key_Table();
    EXPECT_FALSE(NZkey.Allocated()) << "the key table lives only during the stage";
    return Take_Console_Output();
}

class IsotopicKeyTable : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare_Fresh_Model();
        Set_Compound_Nucleus(100, 250);
        Clear_Yields();
    }

    static void Clear_Yields() {
        Y_NZ_Mode.Fill(0.0f);
    }

    // Gives the first `count` cells of the scan order (N, then Z, then channel) the yield 1e-3.
    static void Fill_Cells_In_Scan_Order(int32_t count) {
        for (int32_t N = 10; N <= N_CN - 10; ++N)
            for (int32_t Z = 10; Z <= Z_CN - 10; ++Z)
                for (int32_t k = 0; k <= 6; ++k) {
                    if (count-- <= 0) return;
                    Y_NZ_Mode(k, N, Z) = 1e-3f;
                }
    }
};

TEST_F(IsotopicKeyTable, ThresholdIsExclusive) {
    struct Case {
        float yield;
        int32_t counted;
    };
    const Case cases[] = {
        {1.0e-7f, 0}, {std::nextafter(1.0e-7f, 1.0f), 1}, {0.0f, 0}, {-0.5f, 0}, {0.5f, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.yield);
        Y_NZ_Mode(3, 50, 40) = t.yield;
        EXPECT_EQ(Run_Stage(), Result_Line(t.counted));
        EXPECT_EQ(N_cases, t.counted);
    }
}

TEST_F(IsotopicKeyTable, OnlyTheScanRangeCountsAndEveryChannelSeparately) {
    for (const auto& cell : {std::array<int32_t, 2>{9, 40}, {141, 40}, {50, 9}, {50, 91}})
        Y_NZ_Mode(0, cell[0], cell[1]) = 1.0f;
    EXPECT_EQ(Run_Stage(), Result_Line(0));
    for (int32_t k : {0, 2, 6}) Y_NZ_Mode(k, 10, 90) = 1.0f;
    EXPECT_EQ(Run_Stage(), Result_Line(3));
}

TEST_F(IsotopicKeyTable, CapacityOfTheKeyTable) {
    struct Case {
        int32_t cells_above, shown;
        bool full;
    };
    for (const Case& t : {Case{9999, 9999, false}, Case{10000, 10000, true}, Case{10500, 10000, true}}) {
        SCOPED_TRACE(t.cells_above);
        Clear_Yields();
        Fill_Cells_In_Scan_Order(t.cells_above);
        EXPECT_EQ(Run_Stage(), (t.full ? Full_Message : "") + Result_Line(t.shown));
        EXPECT_EQ(N_cases, t.shown);
    }
}

}  // namespace
