// The built-in data stream and the three nuclear tables as the driver loads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "calculation/shared_state.h"
#include "data/compiled_tables.h"
#include "data/nuclear_tables.h"
#include "data/data_stream.h"
#include "numeric/float32.h"
#include "driver/table_loading.h"
#include "tests/test_support.h"

namespace {

TEST(DataStream, ReadsItemsAndRestoresPerTable) {
    DataStream s;
    Make_Data_Stream(s, "1 -16.1\n0", "-1 7", "2.5 -75.48999999999999");
    EXPECT_EQ(Read_Int(s), 1);
    EXPECT_EQ(Read_Float(s), -16.1f);
    EXPECT_EQ(Read_Float(s), 0.0f);
    EXPECT_EQ(Read_Int(s), -1) << "the tables follow one another";
    Restore(s, Data_Table::Shell);
    EXPECT_EQ(Read_Float(s), 2.5f);
    EXPECT_EQ(Read_Float(s), -75.49f) << "a long text converts to the float of its short form";
    EXPECT_EQ(Read_Float(s), 0.0f) << "past the end";
    EXPECT_EQ(Read_Int(s), 0) << "past the end";
    Restore(s, Data_Table::Measured);
    EXPECT_EQ(Read_Int(s), -1);
    Restore(s, Data_Table::Macro);
    EXPECT_EQ(Read_Int(s), 1);
}

TEST(DataStream, FloatIsNearestFloatOfNearestDouble) {
    // Just above the midpoint of 1 and the next float: the nearest double is
    // the midpoint itself, which rounds to even (1.0); rounding the decimal
    // directly to float would give the upper neighbour.
    DataStream s;
    Make_Data_Stream(s, "1.00000005960464477539062500000000001 4e-08 9e-08", "", "");
    EXPECT_EQ(Read_Float(s), 1.0f);
    EXPECT_EQ(Read_Float(s), static_cast<float>(4e-08));
    EXPECT_EQ(Read_Float(s), static_cast<float>(9e-08));
}

TEST(MeasuredTableLoad, LaterRecordWinsAndEndRecordStops) {
    Prepare_Fresh_Model();
    DataStream s;
    // Two records of the free neutron, one of the deuteron, then the end
    // record; the item after the end record's first two is never read.
    Make_Data_Stream(s, "", "0 1 0 1 2 -2.22456586 0 1 4e-08 -1 -1 -1 5 10 3", "");
    const float saved_n = BE_Exp(1, 0), saved_d = BE_Exp(1, 1), saved_x = BE_Exp(5, 5);
    Load_Measured_Table(s);
    EXPECT_EQ(BE_Exp(1, 0), static_cast<float>(4e-08));
    EXPECT_EQ(BE_Exp(1, 1), -2.22456586f);
    EXPECT_EQ(BE_Exp(5, 5), Measured_Absent);
    EXPECT_EQ(BE_Exp(200, 1), -99999997952.0f);
    EXPECT_EQ(s.position, 11u) << "reads stop after the end record's A";
    Load_Measured_Table(Built_In_Data());
    EXPECT_EQ(BE_Exp(1, 0), saved_n);
    EXPECT_EQ(BE_Exp(1, 1), saved_d);
    EXPECT_EQ(BE_Exp(5, 5), saved_x);
}

// The programs load the compiled tables; reading the texts gives every cell
// the same bits (the sign of zero and the absence markers included).
TEST(CompiledTables, EqualReadingTheTextsBitForBit) {
    Prepare_Fresh_Model();
    struct Table {
        BoundedArray<float>& cells;
        const float* compiled;
        void (*read)(DataStream&);
    };
    const Table tables[] = {{BE_Macro, Compiled_Macro_Table, Load_Macro_Table},
                            {BE_Exp, Compiled_Measured_Table, Load_Measured_Table},
                            {E_Shell, Compiled_Shell_Table, Load_Shell_Table}};
    for (const Table& t : tables) {
        ASSERT_EQ(t.cells.Size(), Compiled_Table_Cells) << t.cells.Name();
        const std::vector<float> loaded(t.cells.Data(), t.cells.Data() + t.cells.Size());
        t.read(Built_In_Data());
        int differing = 0;
        for (std::size_t i = 0; i < Compiled_Table_Cells; ++i) {
            const uint32_t read = float_bits(t.cells.Data()[i]);
            if (read == float_bits(t.compiled[i]) && read == float_bits(loaded[i])) continue;
            if (++differing <= 5)
                ADD_FAILURE() << t.cells.Name() << " cell N " << i / 137 << " Z " << i % 137 << ": read " << read
                              << ", compiled " << float_bits(t.compiled[i]) << ", loaded " << float_bits(loaded[i]);
        }
        EXPECT_EQ(differing, 0) << t.cells.Name();
    }
}

// Counts of the built-in items.
TEST(BuiltInTables, ItemCounts) {
    DataStream& s = Built_In_Data();
    EXPECT_EQ(s.restore_point[0], 0u);
    EXPECT_EQ(s.restore_point[1], 27608u);
    EXPECT_EQ(s.restore_point[2], 27608u + 3 * 3354u);
    EXPECT_EQ(s.items.size(), 2 * 27608u + 3 * 3354u);
}

struct Cell {
    int N, Z;
    float value;
};

TEST(BuiltInTables, TellingEntries) {
    Prepare_Fresh_Model();
    const Cell macro[] = {{1, 1, -16.1f},     {8, 8, -128.13f},    {50, 50, -815.96f},  {82, 50, -1091.0f},
                          {126, 82, -1622.52f}, {144, 92, -1788.07f}, {203, 136, -2260.13f},
                          {203, 132, -2262.46f}, {8, 1, -0.38f}};
    for (const Cell& c : macro) EXPECT_EQ(BE_Macro(c.N, c.Z), c.value) << "BE_Macro " << c.N << "," << c.Z;
    const Cell measured[] = {{1, 1, -2.22456586f},  {2, 2, -28.2956596f},  {82, 50, -1102.84044f},
                             {126, 82, -1636.42961f}, {143, 92, -1783.86298f}, {144, 92, -1790.40843f},
                             {176, 118, -2081.38433f}, {177, 117, -2085.38868f}, {0, 3, 6.8000885f},
                             {1, 5, 2.8038304f},      {0, 1, static_cast<float>(9e-08)},
                             {1, 0, static_cast<float>(4e-08)}};
    for (const Cell& c : measured) EXPECT_EQ(BE_Exp(c.N, c.Z), c.value) << "BE_Exp " << c.N << "," << c.Z;
    const Cell shell[] = {{1, 1, -1.78f},     {50, 50, -10.02f}, {82, 50, -11.55f}, {126, 82, -12.84f},
                          {144, 92, -1.3f},   {152, 98, -3.87f}, {42, 38, 5.45f}};
    for (const Cell& c : shell) EXPECT_EQ(E_Shell(c.N, c.Z), c.value) << "E_Shell " << c.N << "," << c.Z;
}

TEST(BuiltInTables, AbsentCellsKeepTheirMarkers) {
    Prepare_Fresh_Model();
    EXPECT_EQ(BE_Exp(200, 1), -99999997952.0f);
    const Cell zeros[] = {{0, 50, 0.0f}, {100, 0, 0.0f}, {100, 1, 0.0f}, {0, 0, 0.0f}};
    for (const Cell& c : zeros) {
        EXPECT_EQ(BE_Macro(c.N, c.Z), 0.0f) << c.N << "," << c.Z;
        EXPECT_EQ(E_Shell(c.N, c.Z), 0.0f) << c.N << "," << c.Z;
    }
}

// Statements about the whole of each table.
TEST(BuiltInTables, RangesCountsAndExtremes) {
    Prepare_Fresh_Model();
    int macro_nonzero = 0, shell_nonzero = 0, shell_positive = 0, shell_outside_macro = 0;
    int macro_positive = 0, measured_present = 0, measured_positive = 0;
    float macro_min = 0, macro_max = -1e30f, shell_min = 0, shell_max = 0, exp_min = 0, exp_max = -1e30f;
    for (int N = 0; N <= 203; ++N)
        for (int Z = 0; Z <= 136; ++Z) {
            const float m = BE_Macro(N, Z), s = E_Shell(N, Z), e = BE_Exp(N, Z);
            if (m != 0) {
                ++macro_nonzero;
                macro_min = std::min(macro_min, m);
                macro_max = std::max(macro_max, m);
            }
            macro_positive += m > 0;
            if (s != 0) {
                ++shell_nonzero;
                shell_outside_macro += m == 0;
                shell_min = std::min(shell_min, s);
                shell_max = std::max(shell_max, s);
            }
            shell_positive += s > 0;
            if (e != Measured_Absent) {
                ++measured_present;
                measured_positive += e > 0;
                exp_min = std::min(exp_min, e);
                exp_max = std::max(exp_max, e);
            }
        }
    EXPECT_EQ(macro_nonzero, 8293);
    EXPECT_EQ(macro_positive, 0);
    EXPECT_EQ(shell_nonzero, 8270);
    EXPECT_EQ(shell_positive, 3404);
    EXPECT_EQ(shell_outside_macro, 0);
    EXPECT_EQ(macro_min, -2262.46f);
    EXPECT_EQ(macro_max, -0.38f);
    EXPECT_EQ(shell_min, -12.84f);
    EXPECT_EQ(shell_max, 5.45f);
    EXPECT_EQ(measured_present, 3352) << "3353 records, the free neutron twice";
    EXPECT_EQ(measured_positive, 4);
    EXPECT_EQ(exp_min, -2085.38868f);
    EXPECT_EQ(exp_max, 6.8000885f);
}

TEST(BuiltInTables, EachProtonNumberHasOneUnbrokenRange) {
    Prepare_Fresh_Model();
    struct Range { int Z, first, last; };
    const Range listed[] = {{1, 1, 8}, {8, 3, 26}, {50, 44, 119}, {82, 93, 191}, {92, 111, 203}, {136, 203, 203}};
    for (int Z = 1; Z <= 136; ++Z) {
        int first = -1, last = -1, cells = 0;
        for (int N = 0; N <= 203; ++N)
            if (BE_Macro(N, Z) != 0) {
                if (first < 0) first = N;
                last = N;
                ++cells;
            }
        ASSERT_GE(first, 1) << "Z = " << Z << " has nuclei";
        EXPECT_EQ(cells, last - first + 1) << "Z = " << Z << " has one unbroken N range";
        for (const Range& r : listed)
            if (r.Z == Z) {
                EXPECT_EQ(first, r.first) << "Z = " << Z;
                EXPECT_EQ(last, r.last) << "Z = " << Z;
            }
    }
}

}  // namespace
