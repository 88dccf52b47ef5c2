#include "driver/program_setup.h"

#include "calculation/shared_state.h"
#include "driver/console.h"
#include "driver/nuclear_tables.h"
#include "driver/parameters.h"

void Prepare_Model(std::FILE* console) {
    Console_Start(console);
    Set_Model_Parameters();
    Allocate_Shared_Arrays();
    DataStream& data = Built_In_Data();
    Load_Macro_Table(data);
    Load_Measured_Table(data);
    Load_Shell_Table(data);
}
