#include "input/case_file.h"

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <utility>

#include "input/characters.h"
#include "input/energies.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "input/numbers.h"

namespace fission {

namespace {

constexpr std::array<Projectile, 7> projectiles = {Projectile::neutron,    Projectile::proton,
                                                   Projectile::alpha,      Projectile::photon,
                                                   Projectile::excitation, Projectile::above_barrier,
                                                   Projectile::spontaneous};

// The UTF-8 byte-order mark.
const std::string Byte_Order_Mark = "\xEF\xBB\xBF";

constexpr std::array<std::string_view, 4> column_names = {"system", "projectile", "energy", "spin"};

std::string_view Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The fields of a line, each without the spaces around it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t begin = 0;;) {
        const std::size_t comma = line.find(',', begin);
        fields.push_back(Trim(line.substr(begin, comma == std::string_view::npos ? comma : comma - begin)));
        if (comma == std::string_view::npos) return fields;
        begin = comma + 1;
    }
}

bool Is_Header(const std::vector<std::string_view>& fields) {
    if (fields.size() != column_names.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!Equal_Ignoring_Case(fields[i], column_names[i])) return false;
    return true;
}

bool Is_Skipped(std::string_view line) {
    const std::string_view content = Trim(line);
    return content.empty() || content.front() == '#';
}

enum class Line_Status { read, too_long, end };

// Reads one line without its end (LF or CR LF).  Keeps at most one character
// beyond the longest line allowed, so that a file without line ends cannot
// take all memory.
Line_Status Read_Line(std::streambuf& in, std::string& line) {
    using Traits = std::char_traits<char>;
    line.clear();
    Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return Line_Status::end;
    for (; !Traits::eq_int_type(c, Traits::eof()) && c != '\n'; c = in.sbumpc()) {
        if (line.size() > max_line_length) return Line_Status::too_long;
        line.push_back(Traits::to_char_type(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > max_line_length ? Line_Status::too_long : Line_Status::read;
}

Case_Line Parse_Case(const std::vector<std::string_view>& fields, int line_number) {
    if (fields.size() != column_names.size())
        throw Input_Error("expected 4 fields (system, projectile, energy, spin), found " +
                          std::to_string(fields.size()));
    const std::string_view system = fields[0];
    if (system.empty()) throw Input_Error("missing system");
    Parse_Nuclide(system);  // refuses a system that is not a nuclide, with this line's number
    Case_Line parsed{std::string(system), Parse_Projectile(fields[1]), 0.0, std::nullopt, line_number};

    const std::string_view energy = fields[2];
    const bool spontaneous = parsed.projectile == Projectile::spontaneous;
    if (spontaneous && !energy.empty())
        throw Input_Error("spontaneous fission takes no energy, found " + Quoted(energy));
    if (!spontaneous && energy.empty())
        throw Input_Error("missing energy for " + std::string(Projectile_Name(parsed.projectile)));
    const bool kinetic = parsed.projectile == Projectile::neutron || parsed.projectile == Projectile::proton ||
                         parsed.projectile == Projectile::alpha || parsed.projectile == Projectile::photon;
    if (!spontaneous) parsed.energy_MeV = Parse_Energy_MeV(energy, kinetic ? Bare_Energy::refused : Bare_Energy::in_MeV);

    if (!fields[3].empty()) parsed.spin = Parse_Real(fields[3], "spin");
    return parsed;
}

}  // namespace

std::string_view Projectile_Name(Projectile projectile) {
    switch (projectile) {
        case Projectile::neutron:
            return "neutron";
        case Projectile::proton:
            return "proton";
        case Projectile::alpha:
            return "alpha";
        case Projectile::photon:
            return "photon";
        case Projectile::excitation:
            return "excitation";
        case Projectile::above_barrier:
            return "above-barrier";
        case Projectile::spontaneous:
            return "spontaneous";
    }
    return "unknown";
}

Projectile Parse_Projectile(std::string_view text) {
    for (const Projectile projectile : projectiles)
        if (Equal_Ignoring_Case(text, Projectile_Name(projectile))) return projectile;
    throw Input_Error("unknown projectile " + Quoted(text) +
                      " (neutron, proton, alpha, photon, excitation, above-barrier or spontaneous)");
}

std::vector<Case_Line> Read_Case_File(std::istream& in, std::string_view file_name) {
    std::vector<Case_Line> cases;
    std::string line;
    bool first_content = true;
    for (int line_number = 1;; ++line_number) {
        const std::string where = Printable(file_name) + ":" + std::to_string(line_number) + ": ";
        const Line_Status status = Read_Line(*in.rdbuf(), line);
        if (status == Line_Status::end) return cases;
        if (status == Line_Status::too_long)
            throw Input_Error(where + "line longer than " + std::to_string(max_line_length) + " characters");
        if (line_number == INT_MAX) throw Input_Error(where + "too many lines");
        // A spreadsheet saving UTF-8 may begin the file with a byte-order mark.
        if (line_number == 1 && line.rfind(Byte_Order_Mark, 0) == 0) line.erase(0, Byte_Order_Mark.size());
        if (Is_Skipped(line)) continue;
        const std::vector<std::string_view> fields = Fields(line);
        if (std::exchange(first_content, false) && Is_Header(fields)) continue;
        if (cases.size() == max_cases) throw Input_Error(where + "more than " + std::to_string(max_cases) + " cases");
        try {
            cases.push_back(Parse_Case(fields, line_number));
        } catch (const Input_Error& error) {
            throw Input_Error(where + error.what());
        }
    }
}

std::vector<Case_Line> Read_Case_File(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw Input_Error(Quoted(path) + " is a directory, not a case file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Input_Error("cannot open the case file " + Quoted(path));
    return Read_Case_File(in, path);
}

}  // namespace fission
