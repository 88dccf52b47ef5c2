// Key table of the channel-nuclide cells that carry a yield above 1e-7,
// their count N_cases, and the program's result line.

#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "driver/console.h"

namespace {

// Upper row bound of NZkey.  Rows 1 .. NZkey_Capacity - 1 hold keys; the
// cell that brings the count to the capacity ends the scan unstored.
constexpr int32_t NZkey_Capacity = 10000;
// Smallest yield (exclusive) of a cell that counts; compared as floats.
constexpr float Yield_Threshold = 1.0e-7f;

// Enters the key (channel, N, Z) of every cell above the threshold, by
// neutron number, then proton number, then channel; stops when the table is full.
void Scan_Cells() {
    for (int32_t N = Fewest_Nucleons; N <= N_CN - Fewest_Nucleons; ++N)
        for (int32_t Z = Fewest_Nucleons; Z <= Z_CN - Fewest_Nucleons; ++Z)
            for (int32_t k = 0; k <= 6; ++k) {
                if (!(Y_NZ_Mode(k, N, Z) > Yield_Threshold)) continue;
                ++N_cases;
                if (N_cases == NZkey_Capacity) {
                    Message_NZkey_Full();
                    return;
                }
                NZkey(N_cases, 1) = k;
                NZkey(N_cases, 2) = N;
                NZkey(N_cases, 3) = Z;
            }
}

}  // namespace

void Isotopic_Key_Table() {
    NZkey.Allocate({{0, NZkey_Capacity}, {0, 3}});
    N_cases = 0;
    Scan_Cells();
    Message_N_Cases(N_cases);
    NZkey.Release();
}
