#include "results/case.h"

#include <cmath>

#include "calculation/u_yields.h"
#include "input/energies.h"
#include "input/input_error.h"
#include "numeric/number_text.h"

namespace fission {

namespace {

// Protons and nucleons the projectile brings in.
Nuclide Projectile_Nucleons(Projectile projectile) {
    switch (projectile) {
        case Projectile::neutron: return {0, 1};
        case Projectile::proton: return {1, 1};
        case Projectile::alpha: return {2, 4};
        default: return {0, 0};
    }
}

}  // namespace

bool Strikes_Target(Projectile projectile) {
    return projectile == Projectile::neutron || projectile == Projectile::proton || projectile == Projectile::alpha ||
           projectile == Projectile::photon;
}

Nuclide Compound_Nucleus(const Case& c) {
    const Nuclide added = Projectile_Nucleons(c.projectile);
    return {c.nucleus.Z + added.Z, c.nucleus.A + added.A};
}

int32_t Entrance_Kind(Projectile projectile) {
    switch (projectile) {
        case Projectile::neutron: return 2;
        case Projectile::proton: return 12;
        case Projectile::alpha: return 22;
        case Projectile::above_barrier: return 0;
        case Projectile::photon:
        case Projectile::excitation:
        case Projectile::spontaneous: break;
    }
    return 1;
}

void Validate_Case(const Case& c) {
    if (c.nucleus.Z < 1 || c.nucleus.A < c.nucleus.Z || c.nucleus.A > 999)
        throw Input_Error("no such nucleus: Z=" + std::to_string(c.nucleus.Z) + ", A=" + std::to_string(c.nucleus.A));
    const Nuclide compound = Compound_Nucleus(c);
    if (!U_Yields_Supported(compound.Z, compound.A))
        throw Input_Error("compound nucleus " + Nuclide_Name(compound) +
                          " is outside the range the calculation supports");
    if (!std::isfinite(c.energy_MeV)) throw Input_Error("energy is not a finite number");
    if (!std::isfinite(c.spin)) throw Input_Error("spin is not a finite number");
    if (c.spin < 0 || c.spin > Highest_Spin)
        throw Input_Error("spin " + Number_Text(c.spin) + " is outside 0.." + Number_Text(Highest_Spin) + " hbar");
    if (c.projectile == Projectile::spontaneous && c.energy_MeV != 0)
        throw Input_Error("spontaneous fission takes no energy");
    if (Strikes_Target(c.projectile) && c.energy_MeV < 0)
        throw Input_Error(std::string(c.projectile == Projectile::photon ? "photon" : "kinetic") + " energy " +
                          Number_Text(c.energy_MeV) + " MeV is negative");
    if (c.projectile == Projectile::excitation && c.energy_MeV < 0)
        throw Input_Error("excitation energy " + Number_Text(c.energy_MeV) + " MeV is negative");
    if (c.energy_MeV > Highest_Excitation_MeV)
        throw Input_Error("energy " + Number_Text(c.energy_MeV) + " MeV is above " +
                          Number_Text(Highest_Excitation_MeV) + " MeV, where this low-energy model does not hold");
}

double Lowest_Spin(const Case& c) { return Compound_Nucleus(c).A % 2 == 0 ? 0.0 : 0.5; }

void Check_Spin_Of_Compound(const Case& c) {
    const Nuclide compound = Compound_Nucleus(c);
    const double twice = 2 * c.spin;
    const bool odd_A = compound.A % 2 != 0;
    if (twice == std::floor(twice) && (static_cast<long long>(twice) % 2 != 0) == odd_A) return;
    throw Input_Error("spin " + Number_Text(c.spin) + " is not one " + Nuclide_Name(compound) + " can have: a nucleus of " +
                      (odd_A ? "odd mass number has half-whole spins (1/2, 3/2, ...)"
                             : "even mass number has whole spins (0, 1, 2, ...)"));
}

std::string Case_Description(const Case& c) {
    const std::string spin = c.spin != Lowest_Spin(c) ? ", J=" + Number_Text(c.spin) : "";
    switch (c.projectile) {
        case Projectile::neutron:
        case Projectile::proton:
        case Projectile::alpha:
        case Projectile::photon: {
            const char* symbol = c.projectile == Projectile::neutron  ? "n"
                                 : c.projectile == Projectile::proton ? "p"
                                 : c.projectile == Projectile::alpha  ? "alpha"
                                                                      : "gamma";
            return Nuclide_Name(c.nucleus) + " + " + symbol + " " + Energy_Text(c.energy_MeV) + spin;
        }
        case Projectile::excitation:
            return Nuclide_Name(c.nucleus) + " E*=" + Number_Text(c.energy_MeV) + " MeV" + spin;
        case Projectile::above_barrier:
            return Nuclide_Name(c.nucleus) + " E-Bf=" + Number_Text(c.energy_MeV) + " MeV" + spin;
        case Projectile::spontaneous: break;
    }
    return Nuclide_Name(c.nucleus) + " spontaneous fission" + spin;
}

}  // namespace fission
