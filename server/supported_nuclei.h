#pragma once
// What the calculation can be asked, for a page to offer and check: the
// element symbols, the compound nuclei the calculation supports (per Z, the
// range of A; results/case.h and calculation/u_yields.h decide), the
// projectiles with the nucleons they bring, and the limits of energy and
// spin.

#include <cstdint>
#include <string>
#include <vector>

namespace fission {

// The supported compound nuclei of one element: A_low..A_high, every A
// between them supported.
struct Supported_Range {
    std::int32_t Z, A_low, A_high;
};

// Every element with a supported compound nucleus, by Z.  Input_Error if
// some element's supported nuclei were not one range (the page relies on it).
std::vector<Supported_Range> Supported_Compound_Nuclei();

// The document of /api/nuclides.
std::string Supported_Nuclei_Json();

}  // namespace fission
