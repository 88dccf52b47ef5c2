// make_compiled_tables OUTPUT.cpp
// Reads the three built-in nuclear tables from their embedded texts as the
// programs used to at start-up (data_stream.h, the driver's table loading)
// and writes every cell of BE_Macro, BE_Exp and E_Shell as a hexadecimal
// float literal, which the compiler turns back into the same bits: the
// compiled tables of data/compiled_tables.h.  Refuses a cell that is not a
// finite number (no literal would give it back).

#include <cmath>
#include <cstdio>
#include <string>

#include "data/compiled_tables.h"
#include "data/data_stream.h"
#include "data/nuclear_tables.h"
#include "driver/table_loading.h"

namespace {

constexpr std::size_t Cells_Per_Line = 8;

// Writes `table` as the definition of `symbol`; false for a cell without a literal.
bool Write_Table(std::FILE* out, const char* symbol, const BoundedArray<float>& table) {
    if (table.Size() != Compiled_Table_Cells) return false;
    std::fprintf(out, "\nconst float %s[Compiled_Table_Cells] = {", symbol);
    const float* cells = table.Data();
    for (std::size_t i = 0; i < table.Size(); ++i) {
        if (!std::isfinite(cells[i])) {
            std::fprintf(stderr, "make_compiled_tables: %s cell %zu is not a finite number\n", table.Name(), i);
            return false;
        }
        // %a of the float's exact double gives its bits in full; the sign
        // of -0 included.
        std::fprintf(out, "%s%af,", i % Cells_Per_Line == 0 ? "\n    " : " ", static_cast<double>(cells[i]));
    }
    std::fprintf(out, "\n};\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_compiled_tables OUTPUT.cpp\n");
        return 2;
    }
    Allocate_Nuclear_Tables();
    DataStream& data = Built_In_Data();
    Load_Macro_Table(data);
    Load_Measured_Table(data);
    Load_Shell_Table(data);

    const std::string path = argv[1];
    const std::string partial = path + ".tmp";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "make_compiled_tables: cannot write %s\n", partial.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated at build time by tools/make_compiled_tables.cpp from data/*_table.txt; do not edit.\n"
                      "#include \"data/compiled_tables.h\"\n");
    const bool written = Write_Table(out, "Compiled_Macro_Table", BE_Macro) &&
                         Write_Table(out, "Compiled_Measured_Table", BE_Exp) &&
                         Write_Table(out, "Compiled_Shell_Table", E_Shell);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        std::fprintf(stderr, "make_compiled_tables: %s not written\n", path.c_str());
        return 1;
    }
    return 0;
}
