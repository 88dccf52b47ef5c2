#include "driver/program_setup.h"

#include <cstdint>
#include <mutex>

#include "calculation/shared_state.h"
#include "data/compiled_tables.h"
#include "data/nuclear_tables.h"
#include "model/console.h"
#include "model/parameters.h"

namespace {

// Every cell of `table` from the compiled data, in its memory order.
void Copy_Cells(const float* cells, BoundedArray<float>& table) {
    for (int32_t N = 0; N <= 203; ++N)
        for (int32_t Z = 0; Z <= 136; ++Z) table(N, Z) = cells[N * 137 + Z];
}

// The tables as reading their texts gives them, compiled in.
void Load_Nuclear_Tables() {
    Allocate_Nuclear_Tables();
    Copy_Cells(Compiled_Macro_Table, BE_Macro);
    Copy_Cells(Compiled_Measured_Table, BE_Exp);
    Copy_Cells(Compiled_Shell_Table, E_Shell);
}

}  // namespace

void Prepare_Model(std::FILE* console) {
    static std::once_flag tables_loaded;
    thread_local bool thread_prepared = false;
    if (!thread_prepared) {
        Console_Start(console);
        Set_Model_Parameters();
    }
    std::call_once(tables_loaded, Load_Nuclear_Tables);
    if (!Beta_Frag.Allocated()) Allocate_Shared_Arrays();
    thread_prepared = true;
}
