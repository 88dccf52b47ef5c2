#include "server/supported_nuclei.h"

#include <nlohmann/json.hpp>

#include "calculation/u_yields.h"
#include "input/case_file.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "results/case.h"

namespace fission {

namespace {

using json = nlohmann::json;

// Beyond the nuclear tables' Z and a nuclide's A no nucleus is supported.
constexpr std::int32_t Highest_Z_Looked_At = 150;
constexpr std::int32_t Highest_A = 999;

json Projectiles_Json() {
    struct Word {
        Projectile projectile;
        const char* parameter;
        const char* system;
        const char* energy;
    };
    const Word words[] = {
        {Projectile::neutron, "neutron", "target", "kinetic energy of the neutron in the laboratory"},
        {Projectile::proton, "proton", "target", "kinetic energy of the proton in the laboratory"},
        {Projectile::alpha, "alpha", "target", "kinetic energy of the alpha particle in the laboratory"},
        {Projectile::photon, "photon", "target", "energy of the photon, all of it the target's excitation"},
        {Projectile::excitation, "excitation", "compound", "excitation energy of the compound nucleus"},
        {Projectile::above_barrier, "above-barrier", "compound", "excitation energy above the fission barrier"},
        {Projectile::spontaneous, "spontaneous", "compound", "none: spontaneous fission from the ground state"},
    };
    json projectiles = json::array();
    for (const Word& w : words) {
        const Nuclide brought = Compound_Nucleus({{0, 0}, w.projectile, 0, 0});
        projectiles.push_back({{"parameter", w.parameter},
                               {"system", w.system},
                               {"energy", w.energy},
                               {"adds", {{"Z", brought.Z}, {"A", brought.A}}}});
    }
    return projectiles;
}

}  // namespace

std::vector<Supported_Range> Supported_Compound_Nuclei() {
    std::vector<Supported_Range> ranges;
    for (std::int32_t Z = 1; Z <= Highest_Z_Looked_At; ++Z) {
        std::int32_t low = 0, high = -1;
        for (std::int32_t A = Z; A <= Highest_A; ++A) {
            if (!U_Yields_Supported(Z, A)) continue;
            if (high >= 0 && A != high + 1)
                throw Input_Error("the supported nuclei of Z = " + std::to_string(Z) + " are not one range of A");
            if (high < 0) low = A;
            high = A;
        }
        if (high >= 0) ranges.push_back({Z, low, high});
    }
    return ranges;
}

std::string Supported_Nuclei_Json() {
    json elements = json::array();
    for (int Z = 1; !Element_Symbol(Z).empty(); ++Z) elements.push_back({{"Z", Z}, {"symbol", Element_Symbol(Z)}});
    json compounds = json::array();
    for (const Supported_Range& r : Supported_Compound_Nuclei())
        compounds.push_back({{"Z", r.Z}, {"A_low", r.A_low}, {"A_high", r.A_high}});
    const json document = {
        {"elements", elements},
        {"compound_nuclei", compounds},
        {"projectiles", Projectiles_Json()},
        {"energy_MeV", {{"highest", Highest_Excitation_MeV}}},
        {"spin_hbar", {{"lowest", 0}, {"highest", Highest_Spin}}},
        {"nuclide_names", "U-235, U235, 235U, 92235 (ZA) or Z120-A300"},
        {"energy_units", "eV, keV or MeV written after the number (0.0253eV, 0.0253 eV, 500keV, 14MeV) or thermal; "
                         "a projectile's kinetic energy needs its unit, an excitation energy without one is in MeV"},
    };
    return document.dump() + "\n";
}

}  // namespace fission
