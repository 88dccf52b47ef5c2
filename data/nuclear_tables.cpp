#include "data/nuclear_tables.h"

BoundedArray<float> BE_Macro("BE_Macro");
BoundedArray<float> BE_Exp("BE_Exp");
BoundedArray<float> E_Shell("E_Shell");

void Allocate_Nuclear_Tables() {
    BE_Macro.Allocate({{0, 203}, {0, 136}});
    BE_Exp.Allocate({{0, 203}, {0, 136}});
    E_Shell.Allocate({{0, 203}, {0, 136}});
}
