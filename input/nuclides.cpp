#include "input/nuclides.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "input/characters.h"
#include "input/input_error.h"

namespace fission {

namespace {

constexpr int last_element = 118;
constexpr int64_t largest_number = 999;

constexpr std::array<std::string_view, last_element + 1> element_symbols = {
    "n",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
    "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho",
    "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md",
    "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og",
};

// A nuclide name cut into its parts, before the numbers are checked: the
// element symbol as written, or Z as a number when no symbol was written.
struct Written_Nuclide {
    std::string_view symbol;
    int64_t Z;
    int64_t A;
};

// Reads text from its front: a run of characters that pass `accept`.
template <typename Predicate>
std::string_view Take_Run(std::string_view& text, Predicate accept) {
    std::size_t n = 0;
    while (n < text.size() && accept(text[n])) ++n;
    const std::string_view run = text.substr(0, n);
    text.remove_prefix(n);
    return run;
}

bool Take_Char(std::string_view& text, char lower_case) {
    if (text.empty() || Lower(text.front()) != lower_case) return false;
    text.remove_prefix(1);
    return true;
}

// The value of a run of digits, saturated at `cap` so that long runs cannot overflow.
int64_t Digits_Value(std::string_view digits, int64_t cap = largest_number + 1) {
    int64_t value = 0;
    for (const char c : digits) value = std::min(value * 10 + (c - '0'), cap);
    return value;
}

// Z<digits>-A<digits>
std::optional<Written_Nuclide> Split_Numbered(std::string_view text) {
    if (!Take_Char(text, 'z')) return std::nullopt;
    const std::string_view Z = Take_Run(text, Is_Digit);
    if (Z.empty() || !Take_Char(text, '-') || !Take_Char(text, 'a')) return std::nullopt;
    const std::string_view A = Take_Run(text, Is_Digit);
    if (A.empty() || !text.empty()) return std::nullopt;
    return Written_Nuclide{{}, Digits_Value(Z), Digits_Value(A)};
}

// <symbol>[-]<A>, <A><symbol> or <ZA>
std::optional<Written_Nuclide> Split_Symbolic(std::string_view text) {
    const std::string_view leading_digits = Take_Run(text, Is_Digit);
    if (!leading_digits.empty()) {
        if (text.empty()) {
            const int64_t ZA = Digits_Value(leading_digits, (largest_number + 1) * 1000);
            return Written_Nuclide{{}, ZA / 1000, ZA % 1000};
        }
        const std::string_view symbol = Take_Run(text, Is_Letter);
        if (symbol.empty() || !text.empty()) return std::nullopt;
        return Written_Nuclide{symbol, 0, Digits_Value(leading_digits)};
    }
    const std::string_view symbol = Take_Run(text, Is_Letter);
    Take_Char(text, '-');
    const std::string_view A = Take_Run(text, Is_Digit);
    if (symbol.empty() || A.empty() || !text.empty()) return std::nullopt;
    return Written_Nuclide{symbol, 0, Digits_Value(A)};
}

std::optional<Written_Nuclide> Split_Nuclide(std::string_view text) {
    if (auto numbered = Split_Numbered(text)) return numbered;
    return Split_Symbolic(text);
}

// Whether text is a nuclide name followed by an isomer suffix: m, m1, _m1, -m1.
bool Has_Isomer_Suffix(std::string_view text) {
    while (!text.empty() && Is_Digit(text.back())) text.remove_suffix(1);
    if (text.empty() || Lower(text.back()) != 'm') return false;
    text.remove_suffix(1);
    if (!text.empty() && (text.back() == '_' || text.back() == '-')) text.remove_suffix(1);
    return Split_Nuclide(text).has_value();
}

// The elements only: the neutron's "n" would clash with nitrogen's "N" in
// names read in any letter case.
std::optional<int32_t> Symbol_Z(std::string_view symbol) {
    for (int Z = 1; Z <= last_element; ++Z)
        if (Equal_Ignoring_Case(symbol, element_symbols[Z])) return Z;
    return std::nullopt;
}

[[noreturn]] void Refuse(std::string_view text, const std::string& problem) {
    throw Input_Error("nuclide " + Quoted(text) + ": " + problem);
}

}  // namespace

bool operator==(Nuclide a, Nuclide b) { return a.Z == b.Z && a.A == b.A; }

bool operator!=(Nuclide a, Nuclide b) { return !(a == b); }

std::string_view Element_Symbol(int Z) { return Z >= 0 && Z <= last_element ? element_symbols[Z] : std::string_view(); }

Nuclide Parse_Nuclide(std::string_view text) {
    const std::optional<Written_Nuclide> written = Split_Nuclide(text);
    if (!written) {
        if (Has_Isomer_Suffix(text)) Refuse(text, "isomeric states are not accepted, only the ground state");
        throw Input_Error("not a nuclide name: " + Quoted(text) + " (write U-235, U235, 235U or 92235)");
    }
    int64_t Z = written->Z;
    if (!written->symbol.empty()) {
        const std::optional<int32_t> symbol_Z = Symbol_Z(written->symbol);
        if (!symbol_Z) Refuse(text, "unknown element " + Quoted(written->symbol));
        Z = *symbol_Z;
    }
    const int64_t A = written->A;
    if (Z < 1) Refuse(text, "the charge number Z must be at least 1");
    if (Z > largest_number) Refuse(text, "the charge number Z must be at most 999");
    if (A > largest_number) Refuse(text, "the mass number A must be at most 999");
    if (A < Z)
        Refuse(text,
               "the mass number A = " + std::to_string(A) + " is below the charge number Z = " + std::to_string(Z));
    return Nuclide{static_cast<int32_t>(Z), static_cast<int32_t>(A)};
}

std::string Nuclide_Name(Nuclide nuclide) {
    const std::string_view symbol = nuclide.Z >= 1 ? Element_Symbol(nuclide.Z) : std::string_view();
    if (symbol.empty()) return "Z" + std::to_string(nuclide.Z) + "-A" + std::to_string(nuclide.A);
    return std::string(symbol) + "-" + std::to_string(nuclide.A);
}

std::string Chain_Name(int32_t Z, int32_t A, int32_t state) {
    if (Z < 1 || Z > last_element)
        throw Input_Error("no element symbol for Z = " + std::to_string(Z) + " in a chain name");
    if (A < Z)
        throw Input_Error("the mass number A = " + std::to_string(A) + " is below Z = " + std::to_string(Z) +
                          " in a chain name");
    if (state < 0) throw Input_Error("negative isomeric state " + std::to_string(state) + " in a chain name");
    const std::string name = std::string(element_symbols[Z]) + std::to_string(A);
    return state == 0 ? name : name + "_m" + std::to_string(state);
}

}  // namespace fission
