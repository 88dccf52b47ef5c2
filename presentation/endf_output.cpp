#include "presentation/endf_output.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "model/console.h"
#include "driver/program_setup.h"
#include "endf/endf_writer.h"
#include "endf/material_numbers.h"
#include "presentation/isomer_tables.h"
#include "presentation/report_writers.h"
#include "presentation/program_version.h"
#include "input/input_error.h"
#include "numeric/number_text.h"
#include "physics/ground_state.h"

namespace fission {

namespace {

// CODATA 2018: the masses of the hydrogen atom and the neutron, and the
// energy of one atomic mass unit.
constexpr double Hydrogen_Atom_Mass_u = 1.00782503224;
constexpr double Neutron_Mass_u = 1.00866491595;
constexpr double Atomic_Mass_Unit_MeV = 931.49410242;

// Induced-fission files state an upper incident energy; 20 MeV, as ENDF/B,
// unless the run goes higher.
constexpr double Least_Upper_Energy_eV = 2.0e7;

bool Is_Spontaneous(const Case& c) { return c.projectile == Projectile::spontaneous; }

std::string Program_Text() { return std::string(Program_Name()) + " " + std::string(Program_Version()); }

// The words of `text` in lines of at most 66 characters, the width of the
// MF1 text.
std::vector<std::string> Wrapped(const std::string& text) {
    std::vector<std::string> lines{""};
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > 66) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

// How the isomers were assigned, for the MF1 text.
std::vector<std::string> Isomer_Lines(const std::string& decay_data) {
    std::vector<std::string> lines = {"Isomers: each product's yield is shared over its ground state",
            "(FPS 0) and isomers (FPS 1, 2) by P(J) ~ (2J+1) exp(-J(J+1)/",
            "(2 sigma^2)), each J to the state of nearest spin; sigma =",
            "J_rms/sqrt(2), J_rms the fragments' rms spin as each prompt",
            "neutron changes it by the evaporation model's level densities.",
            "States of unknown spin stay with the ground state.",
            "MT459: cumulative yields, the independent ones carried through",
            "the decay network to the ends of the chains."};
    const std::vector<std::string> data = Wrapped("Decay data (states and decays): " + decay_data + ".");
    lines.insert(lines.end(), data.begin(), data.end());
    lines.push_back("MT459 holds the binary products only.");
    return lines;
}

// Where the light particles of ternary fission are, and what they are.
std::vector<std::string> Ternary_Lines() {
    return {"Ternary particles 1H, 2H, 3H, 4He, 6He and 8He are listed among",
            "the products (Z <= 2): light charged particles per fission from",
            "systematics (4He by Z^2/A and excitation, Halpern 1971; the others",
            "in their ratios to 4He in Cf-252, Whetstone and Thomas 1967),",
            "apart from the binary products, which alone sum to 2."};
}

// "Neutron-induced", "Proton-induced", "Photo-induced".
std::string Induced_By(Projectile p) {
    return p == Projectile::proton ? "Proton-induced" : p == Projectile::photon ? "Photo-induced" : "Neutron-induced";
}

// How the chances of an induced fission were weighted.
std::vector<std::string> Chance_Lines(Projectile p) {
    if (p == Projectile::neutron)
        return {"Neutron-induced: the yields of each energy are weighted over the",
                "chances of multiple-chance fission (neutrons emitted before",
                "fission), by the model's competition of neutron emission and", "fission."};
    if (p == Projectile::photon)
        return {"Photo-induced: the target takes the photon's energy as excitation;",
                "the yields of each energy are weighted over the chances of",
                "multiple-chance fission (neutrons and, where they compete,",
                "protons emitted before fission), by the model's competition of", "particle emission and fission."};
    return {"Proton-induced: the yields of each energy are weighted over the",
            "chances of multiple-chance fission (neutrons and, where they",
            "compete, protons emitted before fission), by the model's",
            "competition of particle emission and fission."};
}

// The compound nucleus' spin at the energies of the file.
std::vector<std::string> Spin_Lines(const std::vector<Endf6_Energy>& energies) {
    const bool one_spin = std::all_of(energies.begin(), energies.end(),
                                      [&](const Endf6_Energy& e) { return e.spin == energies.front().spin; });
    if (one_spin) return {"Angular momentum of the compound nucleus: J = " + Number_Text(energies.front().spin) + " hbar."};
    std::vector<std::string> lines = {"Angular momentum of the compound nucleus by incident energy:"};
    for (const Endf6_Energy& e : energies)
        lines.push_back("  " + Number_Text(e.independent.energy_eV) + " eV: J = " + Number_Text(e.spin) + " hbar");
    return lines;
}

std::vector<std::string> Description(const Case& c, const Endf6_Description& d,
                                     const std::vector<Endf6_Energy>& energies) {
    const bool spontaneous = Is_Spontaneous(c);
    const bool isomers = !d.decay_data.empty();
    std::vector<std::string> lines = {
        "Fission-product yields computed by " + std::string(Program_Name()),
        "version " + std::string(Program_Version()) + ": the yields of its semi-empirical fission",
        "model, not an evaluation; no measured yields were fitted here.",
        "MT454: independent yields after prompt-neutron emission, before",
        "beta decay, per fission, both fragments counted (sum 2)."};
    if (spontaneous) {
        lines.push_back("Spontaneous fission of the nucleus in its ground state.");
    } else if (d.combined) {
        const std::vector<std::string> chances = Chance_Lines(c.projectile);
        lines.insert(lines.end(), chances.begin(), chances.end());
    } else {
        lines.insert(lines.end(), {Induced_By(c.projectile) + ", first chance only: the compound nucleus fissions",
                                   "at its full excitation (no multiple-chance fission)."});
    }
    const std::vector<std::string> spins = Spin_Lines(energies);
    lines.insert(lines.end(), spins.begin(), spins.end());
    if (d.uncertainty_lines.empty())
        lines.push_back("Uncertainties are not given: DY = 0 for every product.");
    else
        lines.insert(lines.end(), d.uncertainty_lines.begin(), d.uncertainty_lines.end());
    if (isomers) {
        const std::vector<std::string> states = Isomer_Lines(d.decay_data);
        lines.insert(lines.end(), states.begin(), states.end());
    } else {
        lines.push_back("Isomers are not resolved: each nuclide's yield is under FPS = 0.");
    }
    lines.push_back("Products below " + Number_Text(Smallest_Endf_Yield) + " per fission are left out.");
    const std::vector<std::string> ternary = Ternary_Lines();
    lines.insert(lines.end(), ternary.begin(), ternary.end());
    if (!isomers) lines.push_back("No cumulative yields (MT459).");
    lines.insert(lines.end(), {std::string("AWR: the model's ground-state mass of the ") +
                                   (spontaneous ? "nucleus" : "target") + " over the",
                               "neutron mass."});
    return lines;
}

std::vector<std::string> Parameter_Lines(const std::vector<Parameter_Change>& parameters) {
    if (parameters.empty()) return {"Model parameters changed: none."};
    std::vector<std::string> lines;
    for (const Parameter_Change& p : parameters)
        lines.push_back("Model parameter " + p.name + " = " + Number_Text(p.value) + " (built-in " +
                        Number_Text(p.previous) + ")");
    return lines;
}

void Check_Not_Negative(const Case& c, int32_t Z, int32_t A, double yield) {
    if (yield < 0)
        throw Input_Error(Case_Description(c) + ": the post-neutron yield of Z " + std::to_string(Z) + " A " +
                          std::to_string(A) + " is negative");
}

// A yield as the report writes it (a 32-bit float), kept when the file
// lists it.
void Add_Product(const Case& c, int32_t Z, int32_t A, int32_t fps, double yield, Energy_Yields& e) {
    Check_Not_Negative(c, Z, A, yield);
    const double written = static_cast<float>(yield);
    if (written >= Smallest_Endf_Yield) e.products.push_back({1000 * Z + A, fps, written, 0.0});
}

// The light particles of ternary fission, as the file lists them.
std::vector<Product_Yield> Ternary_Products(const Case& c, const std::vector<Ternary_Particle>& particles) {
    Energy_Yields e;
    for (const Ternary_Particle& t : particles) Add_Product(c, t.Z, t.A, 0, t.yield, e);
    return e.products;
}

Energy_Yields Independent_Yields(const Case& c, const Nuclide_Table& yields) {
    Energy_Yields e;
    e.energy_eV = Endf6_Energy_eV(c);
    const Nuclide_Box& box = yields.Box();
    for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z)
        for (int32_t N = box.N_low; N <= box.N_high; ++N) Add_Product(c, Z, N + Z, 0, yields.At(N, Z), e);
    return e;
}

Energy_Yields Independent_Yields_By_State(const Case& c, const std::vector<Product_States>& products) {
    Energy_Yields e;
    e.energy_eV = Endf6_Energy_eV(c);
    for (const Product_States& p : products)
        for (int32_t fps = 0; fps <= Highest_Fps; ++fps) Add_Product(c, p.Z, p.A, fps, p.yield[fps], e);
    return e;
}

Energy_Yields Cumulative_Yields_By_State(const Case& c, const std::vector<Nuclide_State_Yields>& nuclides) {
    Energy_Yields e;
    e.energy_eV = Endf6_Energy_eV(c);
    for (const Nuclide_State_Yields& n : nuclides)
        for (int32_t fps = 0; fps <= Highest_Fps; ++fps) Add_Product(c, n.Z, n.A, fps, n.yield[fps], e);
    return e;
}

}  // namespace

std::string Endf6_Refusal(const Case& c) {
    if (c.projectile == Projectile::alpha)
        return "the ENDF-6 formats manual defines no sub-library for alpha-induced fission yields (NSUB = 10 IPART "
               "+ ITYPE = 20041 is not one of its sub-libraries)";
    if (!Strikes_Target(c.projectile) && !Is_Spontaneous(c))
        return "ENDF-6 File 8 holds the yields of neutron-, proton- and photon-induced and of spontaneous fission, "
               "not of " +
               std::string(Projectile_Name(c.projectile)) + " cases";
    if (!Is_Spontaneous(c) && !(c.energy_MeV > 0))
        return "an induced-fission file has incident energies above 0, not " + Number_Text(c.energy_MeV) + " MeV";
    if (Element_Symbol(Endf6_Material_Nucleus(c).Z).empty())
        return "the nucleus has no element symbol, which the file's text names it by";
    return "";
}

Nuclide Endf6_Material_Nucleus(const Case& c) { return Is_Spontaneous(c) ? Compound_Nucleus(c) : c.nucleus; }

std::string Endf6_File_Name(const Case& c) {
    const char* tag = Is_Spontaneous(c)                    ? "_sf"
                      : c.projectile == Projectile::proton ? "_p"
                      : c.projectile == Projectile::photon ? "_g"
                                                           : "_n";
    return Nuclide_Name(Endf6_Material_Nucleus(c)) + tag + ".endf";
}

int32_t Endf6_Sublibrary(const Case& c) {
    switch (c.projectile) {
        case Projectile::spontaneous: return Spontaneous_Fission_Sublibrary;
        case Projectile::proton: return Proton_Induced_Sublibrary;
        case Projectile::photon: return Photon_Induced_Sublibrary;
        default: break;
    }
    return Neutron_Induced_Sublibrary;
}

double Endf6_Energy_eV(const Case& c) { return Is_Spontaneous(c) ? 0.0 : c.energy_MeV * 1e6; }

double Atomic_Weight_Ratio(Nuclide nucleus) {
    Prepare_Model();
    // A nucleus outside the mass tables makes the model warn on its console.
    std::string warnings;
    double binding = 0;
    {
        const Captured_Console capture(&warnings);
        binding = U_Binding(nucleus.Z, nucleus.A);
    }
    const int32_t N = nucleus.A - nucleus.Z;
    const double mass = nucleus.Z * Hydrogen_Atom_Mass_u + N * Neutron_Mass_u + binding / Atomic_Mass_Unit_MeV;
    return mass / Neutron_Mass_u;
}

int32_t Material_Number(Nuclide nucleus) { return Endf_Material_Number(nucleus); }

Endf6_Energy Endf6_Energy_Of(const Case& c, const Calculation_Result& calculation, const Case_Neutrons& neutrons,
                             const Isomer_Result* isomers, const Decay_Table* decay_data) {
    const std::string refusal = Endf6_Refusal(c);
    if (!refusal.empty()) throw Input_Error(Case_Description(c) + ": " + refusal);
    Endf6_Energy e;
    e.spin = c.spin;
    const std::vector<Product_Yield> ternary = Ternary_Products(c, Ternary_Particles_Of(calculation, &neutrons));
    if (!isomers) {
        e.independent = Independent_Yields(c, neutrons.Post_Neutron_Yields());
        e.independent.ternary = ternary;
        return e;
    }
    e.independent = Independent_Yields_By_State(c, isomers->products);
    e.independent.ternary = ternary;
    e.cumulative = Cumulative_Yields_By_State(c, Cumulative_By_Nuclide(*decay_data, *isomers));
    return e;
}

Fission_Yield_Material Endf6_Material(const Case& c, std::vector<Endf6_Energy> energies,
                                      const Endf6_Description& description) {
    if (energies.empty()) throw Input_Error("no energies for an ENDF-6 file");
    const bool spontaneous = Is_Spontaneous(c);
    const bool isomers = energies.front().cumulative.has_value();
    const Nuclide nucleus = Endf6_Material_Nucleus(c);

    Fission_Yield_Material m;
    m.tape_title = "Model yields of " + Nuclide_Name(nucleus) + " by " + Program_Text();
    m.MAT = Material_Number(nucleus);
    m.ZA = 1000.0 * nucleus.Z + nucleus.A;
    m.AWR = Atomic_Weight_Ratio(nucleus);
    m.NSUB = Endf6_Sublibrary(c);
    m.provenance.laboratory = "MODEL";
    m.provenance.authors = std::string(Program_Name());
    m.provenance.reference = "model, not evaluated";
    m.provenance.library = "MODEL YIELDS";
    const Release_Date date = Program_Release_Date();
    m.provenance.evaluation_date = m.provenance.distribution_date = Endf_Month_Date(date.year, date.month);
    m.provenance.entry_date = Endf_Entry_Date(date.year, date.month, date.day);

    std::stable_sort(energies.begin(), energies.end(), [](const Endf6_Energy& a, const Endf6_Energy& b) {
        return a.independent.energy_eV < b.independent.energy_eV;
    });
    m.description = Description(c, description, energies);
    const std::vector<std::string> changed = Parameter_Lines(description.parameters);
    m.description.insert(m.description.end(), changed.begin(), changed.end());
    m.header.EMAX = 0;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        Endf6_Energy& e = energies[i];
        if (e.cumulative.has_value() != isomers)
            throw Input_Error("cases with and without cumulative yields cannot share one ENDF-6 file");
        if (i > 0 && e.independent.energy_eV == energies[i - 1].independent.energy_eV)
            throw Input_Error("two cases of one ENDF-6 file at the incident energy " +
                              Number_Text(e.independent.energy_eV) + " eV");
        if (!spontaneous) m.header.EMAX = std::max({m.header.EMAX, Least_Upper_Energy_eV, e.independent.energy_eV});
        m.independent.push_back(std::move(e.independent));
        if (e.cumulative) m.cumulative.push_back(std::move(*e.cumulative));
    }
    return m;
}

}  // namespace fission
