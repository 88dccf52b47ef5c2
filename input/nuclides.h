#pragma once
// Nuclide names as users write them and as the programs print them.
//
// Parse_Nuclide reads, with the element symbol in any letter case:
//   U-235, U235, 235U     symbol and mass number
//   92235                 ZA = 1000 Z + A (also beyond the last element: 120300)
//   Z120-A300             charge and mass number, the name of nuclei without a symbol
// The ground state only: isomer suffixes (Am242m, Am-242m1, Am242_m1) are refused.
// A nuclide has 1 <= Z <= A <= 999, so that every one has a ZA.

#include <cstdint>
#include <string>
#include <string_view>

namespace fission {

struct Nuclide {
    int32_t Z;
    int32_t A;
};

bool operator==(Nuclide a, Nuclide b);
bool operator!=(Nuclide a, Nuclide b);

// "n" for Z = 0, "H" to "Og" for Z = 1 to 118, empty for every other Z.
std::string_view Element_Symbol(int Z);

Nuclide Parse_Nuclide(std::string_view text);

// "U-235"; "Z120-A300" for a nucleus without a symbol.  Parse_Nuclide reads it back.
std::string Nuclide_Name(Nuclide nuclide);

// The name depletion chains give a nuclide: "Xe135", and "Xe135_m1" for the
// first isomer (state 1).  Needs an element symbol (Z = 1 to 118), A >= Z
// and state >= 0.
std::string Chain_Name(int32_t Z, int32_t A, int32_t state);

}  // namespace fission
