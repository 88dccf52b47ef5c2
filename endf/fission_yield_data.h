#pragma once
// Fission-product yields as an ENDF-6 yield file holds them: one material
// (target or fissioning nucleus), its MF1/MT451 header, and per incident
// energy the yield of every product state, independent (MF8/MT454: after
// prompt-neutron emission, before beta decay) and cumulative (MF8/MT459).

#include <cstdint>
#include <string>
#include <vector>

namespace fission {

// Sub-library numbers (MF1/MT451 NSUB = 10 IPART + ITYPE, ITYPE 1 for
// fission-product yields, IPART 1000 Z + A of the projectile, 0 for a
// photon) of fission-product yield files: those the ENDF-6 formats manual
// defines.  It defines none for alpha-induced yields (20041).
constexpr std::int32_t Neutron_Induced_Sublibrary = 11;
constexpr std::int32_t Spontaneous_Fission_Sublibrary = 5;
constexpr std::int32_t Proton_Induced_Sublibrary = 10011;
constexpr std::int32_t Photon_Induced_Sublibrary = 1;

// Whether NSUB is one of the four, and the name its fourth MF1 text line
// gives it: "NEUTRON-INDUCED FISSION PRODUCT YIELDS", ...; "" for others.
constexpr bool Is_Yield_Sublibrary(std::int32_t nsub) {
    return nsub == Neutron_Induced_Sublibrary || nsub == Spontaneous_Fission_Sublibrary ||
           nsub == Proton_Induced_Sublibrary || nsub == Photon_Induced_Sublibrary;
}
constexpr const char* Sublibrary_Name(std::int32_t nsub) {
    switch (nsub) {
        case Neutron_Induced_Sublibrary: return "NEUTRON-INDUCED FISSION PRODUCT YIELDS";
        case Spontaneous_Fission_Sublibrary: return "SPONTANEOUS FISSION PRODUCT YIELDS";
        case Proton_Induced_Sublibrary: return "PROTON-INDUCED FISSION PRODUCT YIELDS";
        case Photon_Induced_Sublibrary: return "PHOTO-INDUCED FISSION PRODUCT YIELDS";
        default: return "";
    }
}

// The projectile's mass in neutron masses (MF1 AWI): 1 for neutrons, that
// of the proton for protons (CODATA 2018: 1.007276466621 u over
// 1.00866491595 u), 0 for photons and spontaneous fission.
constexpr double Projectile_Mass_Ratio(std::int32_t nsub) {
    return nsub == Neutron_Induced_Sublibrary ? 1.0
           : nsub == Proton_Induced_Sublibrary ? 1.007276466621 / 1.00866491595
                                               : 0.0;
}

// Counts beyond these are refused as absurd, by the reader before it
// allocates and by the writer before it writes.  All known nuclides with
// their isomers are well below the product bound.
constexpr std::int32_t Max_Incident_Energies = 1000;
constexpr std::int32_t Max_Products_Per_Energy = 20000;
constexpr std::int32_t Max_Text_Lines = 10000;
constexpr std::int32_t Max_Directory_Lines = 1000;
constexpr std::int32_t Max_Isomer_Index = 9;

// No yield per fission is above 2: a fission makes two fragments and one
// product state takes at most all of them (a light charged particle of
// ternary fission is a third body, far below one per fission).  An
// uncertainty above 2 is wider than the whole range a yield can take.
constexpr double Max_Yield_Per_Fission = 2.0;

// One product state: ZAFP = 1000 Z + A, FPS its isomer index (0 ground
// state, 1 first isomer, 2 second), its yield per fission and the yield's
// absolute one-sigma uncertainty.
struct Product_Yield {
    std::int32_t ZAFP = 0;
    std::int32_t FPS = 0;
    double Y = 0.0;
    double DY = 0.0;
};

struct Energy_Yields {
    double energy_eV = 0.0;  // incident energy (the projectile's kinetic energy); 0 for spontaneous fission
    // ENDF interpolation code from the previous energy to this one (1
    // histogram, 2 lin-lin, 3 lin-log, 4 log-lin, 5 log-log); the first
    // energy has none and its value is not written.
    std::int32_t interpolation = 2;
    std::vector<Product_Yield> products;  // binary fission products
    std::vector<Product_Yield> ternary;   // light charged particles of ternary fission
};

// The numbers of MF1/MT451 beyond MAT, ZA, AWR and NSUB.  The defaults are
// those of a model's file for a radioactive, fissile target.
struct Endf_Header {
    std::int32_t LRP = -1;    // -1: no resonance parameters (no MF2)
    std::int32_t LFI = 1;     // 1: the material fissions
    std::int32_t NLIB = 99;   // library number; 99 is no official library
    std::int32_t NMOD = 0;    // modification number, also each section's MOD
    double ELIS = 0.0;        // excitation energy of the target state (eV)
    double STA = 1.0;         // 1: radioactive target
    std::int32_t LIS = 0;     // state number of the target
    std::int32_t LISO = 0;    // isomer number of the target (0 ground state)
    double EMAX = 2.0e7;      // upper incident energy (eV); 0 for spontaneous fission
    std::int32_t LREL = 0;    // release number
    std::int32_t NVER = 1;    // library version
};

// The first three of the five standard MF1 text lines; the fourth and the
// fifth (sub-library name, "ENDF-6") follow from NSUB.  Texts without their
// "EVAL-" / "DIST-" prefixes; empty fields are written blank.  The dates
// are in the forms of the ENDF-6 records (endf_writer.h makes them); the
// reader takes them as the file has them.
struct Endf_Provenance {
    std::string laboratory;         // ALAB, up to 11 characters
    std::string evaluation_date;    // EDATE, "MMMYY": "JAN26"
    std::string authors;            // AUTH, up to 33 characters
    std::string reference;          // REF, up to 21 characters
    std::string distribution_date;  // DDATE, "MMMYY"
    std::string revision_date;      // RDATE, "REVn-MMMYY", n the release number LREL: "REV1-JAN26"
    std::string entry_date;         // ENDATE, "yyyymmdd": "20260115"
    std::string library;            // library name of the third line, up to 17 characters
};

struct Fission_Yield_Material {
    std::string tape_title;  // the tape-id line, up to 66 characters
    std::int32_t MAT = 0;    // material number, 1 to 9999
    double ZA = 0.0;         // 1000 Z + A of the target (neutron-induced) or of the fissioning nucleus
    double AWR = 0.0;        // its mass in neutron masses
    std::int32_t NSUB = Neutron_Induced_Sublibrary;
    Endf_Header header;
    Endf_Provenance provenance;
    // Free MF1 text after the five standard lines: which program and model
    // version made the yields, what they are, up to 66 characters each.
    std::vector<std::string> description;
    std::vector<Energy_Yields> independent;  // MT454, energies ascending
    std::vector<Energy_Yields> cumulative;   // MT459, empty or at the energies of MT454
};

constexpr std::int32_t Charge_Number(std::int32_t za) { return za / 1000; }
constexpr std::int32_t Mass_Number(std::int32_t za) { return za % 1000; }

// Whether za is 1000 Z + A of a nuclide: 1 <= Z <= 150, Z <= A <= 999.
constexpr bool Is_Nuclide_Code(std::int32_t za) {
    return za >= 1001 && Charge_Number(za) <= 150 && Mass_Number(za) >= Charge_Number(za);
}

// Light charged particles of ternary fission, hydrogen to beryllium: no
// binary fragment is that light, so Z <= 4 tells them apart.
constexpr bool Is_Ternary_Particle(std::int32_t za) { return Charge_Number(za) <= 4; }

}  // namespace fission
