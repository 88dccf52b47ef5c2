#include "driver/table_loading.h"

#include "data/nuclear_tables.h"

namespace {

void Load_N_By_Z_Table(DataStream& stream, Data_Table table, BoundedArray<float>& target) {
    Restore(stream, table);
    for (int32_t N = 1; N <= 203; ++N)
        for (int32_t Z = 1; Z <= 136; ++Z) target(N, Z) = Read_Float(stream);
}

}  // namespace

void Load_Macro_Table(DataStream& stream) { Load_N_By_Z_Table(stream, Data_Table::Macro, BE_Macro); }

void Load_Measured_Table(DataStream& stream) {
    for (int32_t N = 0; N <= 203; ++N)
        for (int32_t Z = 0; Z <= 136; ++Z) BE_Exp(N, Z) = Measured_Absent;
    Restore(stream, Data_Table::Measured);
    int32_t Z = 0;
    while (Z >= 0) {
        Z = Read_Int(stream);
        const int32_t A = Read_Int(stream);
        if (Z >= 0) BE_Exp(A - Z, Z) = Read_Float(stream);
    }
}

void Load_Shell_Table(DataStream& stream) { Load_N_By_Z_Table(stream, Data_Table::Shell, E_Shell); }
