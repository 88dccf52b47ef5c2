// ENDF-6 yield tapes on arbitrary bytes: refused with a one-line
// Input_Error, or a material whose yields are valid; and when the writer
// takes that material, its tape reads back and writes again to the same
// bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "endf/endf_reader.h"
#include "endf/endf_writer.h"
#include "fuzz/input_fuzz_checks.h"

using namespace fission;

namespace {

void Require_Valid_States(const std::vector<Product_Yield>& states, bool ternary) {
    for (const Product_Yield& p : states) {
        Require(Is_Nuclide_Code(p.ZAFP) && Is_Ternary_Particle(p.ZAFP) == ternary);
        Require(p.FPS >= 0 && p.FPS <= Max_Isomer_Index);
        Require(std::isfinite(p.Y) && p.Y >= 0 && std::isfinite(p.DY) && p.DY >= 0);
    }
}

void Require_Valid_Energies(const std::vector<Energy_Yields>& energies) {
    Require(energies.size() <= static_cast<std::size_t>(Max_Incident_Energies));
    for (std::size_t k = 0; k < energies.size(); ++k) {
        const Energy_Yields& e = energies[k];
        Require(std::isfinite(e.energy_eV) && e.energy_eV >= 0);
        if (k > 0) Require(e.energy_eV > energies[k - 1].energy_eV && e.interpolation >= 1 && e.interpolation <= 5);
        Require(e.products.size() + e.ternary.size() <= static_cast<std::size_t>(Max_Products_Per_Energy));
        Require_Valid_States(e.products, false);
        Require_Valid_States(e.ternary, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto material = Value_Or_Refusal([&] { return Read_Endf6(in, "tape.endf"); });
    if (!material) return 0;
    Require(material->MAT >= 1 && material->MAT <= 9999 && material->AWR > 0);
    Require(!material->independent.empty() || !material->cumulative.empty());
    Require_Valid_Energies(material->independent);
    Require_Valid_Energies(material->cumulative);

    const auto tape = Value_Or_Refusal([&] { return Write_Endf6(*material); });
    if (!tape) return 0;
    std::istringstream written(*tape);
    const auto reread = Value_Or_Refusal([&] { return Read_Endf6(written, "written.endf"); });
    Require(reread && Write_Endf6(*reread) == *tape);
    return 0;
}
