#pragma once
// The case file of the explorer: one calculation a line, as CSV
//
//   system, projectile, energy, spin
//   U-235, neutron, 0.0253eV, 0
//   Cf-252, spontaneous, ,
//
// The header line is optional (those four names, any letter case).  A
// UTF-8 byte-order mark at the start of the file (as spreadsheets save it)
// is skipped.  Blank
// lines and lines whose first non-blank character is '#' are skipped; spaces
// and tabs around commas are allowed, and a line may end in CR LF.
// system:      a nuclide name (nuclides.h), kept as written
// projectile:  neutron, proton, alpha, photon, excitation, above-barrier or
//              spontaneous, any letter case
// energy:      an energy with its unit (energies.h); empty for spontaneous
//              fission and only there
// spin:        a number; empty for the lowest the compound nucleus can have
// Only the form is checked: whether the physics takes the energy or spin is
// for the program to decide.  At most 1,000,000 cases and 4096 characters a
// line.  Errors name the file and line: `cases.csv:3: unknown projectile "muon"`.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fission {

enum class Projectile { neutron, proton, alpha, photon, excitation, above_barrier, spontaneous };

// "neutron", "proton", "alpha", "photon", "excitation", "above-barrier", "spontaneous".
std::string_view Projectile_Name(Projectile projectile);

Projectile Parse_Projectile(std::string_view text);

struct Case_Line {
    std::string system;
    Projectile projectile;
    double energy_MeV;
    std::optional<double> spin;  // none: the lowest the compound nucleus can have
    int line;  // in the file, from 1
};

constexpr std::size_t max_cases = 1'000'000;
constexpr std::size_t max_line_length = 4096;

// Reads the whole stream; file_name is only for the messages.
std::vector<Case_Line> Read_Case_File(std::istream& in, std::string_view file_name);

std::vector<Case_Line> Read_Case_File(const std::string& path);

}  // namespace fission
