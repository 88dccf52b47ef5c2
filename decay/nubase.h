// The NUBASE2020 table of nuclear ground and isomeric states, read from its
// published fixed-width text (F. G. Kondev et al., Chin. Phys. C 45 (2021)
// 030001).  The columns used, 1-based as the file's own header gives them:
//
//     1-3   A            12-17  name and state letter ("135Xem")
//     5-8   Z and i      43-54  excitation energy, keV ("#": systematics;
//                               "non-exist": a state once reported, disproved)
//    69     "&": ground state and isomer in the reverse of the order of the
//           nuclear-structure database
//    70-78  half-life ("stbl", "p-unst", "~x", "<x", ">x", "x#")
//    79-80  its unit (ys ... s, m, h, d, y, ky ... Yy)
//    89-102 spin and parity
//   120-    decay modes and intensities in percent, separated by ";"
//
// i is 0 for the ground state, 1 and 2 for isomers, 3 to 6 for levels or
// further isomers, 8 and 9 for isobaric analogue states.
//
// Reading is strict about structure: a line that does not have the form
// above is an Input_Error "NAME:LINE: reason", with the offending text
// quoted.  Spins are free text in the table ("am", "high", "(>3-)"): a spin
// that is not a number is read as unknown, not as an error.

#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fission {

// One state: the NUBASE index i of a nuclide (Z, A).
struct State_Key {
    int32_t Z;
    int32_t A;
    int32_t state;
};

bool operator==(const State_Key& a, const State_Key& b);
bool operator!=(const State_Key& a, const State_Key& b);
bool operator<(const State_Key& a, const State_Key& b);

// "Xe135", "Xe135_m1": the name messages give a state.
std::string State_Name(const State_Key& key);

enum class Decay_Mode {
    Beta_Minus,               // B-   (in the table: all beta-minus decays, delayed emission included)
    Beta_Minus_Neutron,       // B-n
    Beta_Minus_Two_Neutrons,  // B-2n
    Beta_Minus_Three_Neutrons,  // B-3n
    Beta_Minus_Four_Neutrons,   // B-4n
    Beta_Minus_Proton,        // B-p
    Beta_Minus_Deuteron,      // B-d
    Beta_Minus_Triton,        // B-t
    Beta_Minus_Alpha,         // B-A
    Beta_Minus_Fission,       // B-SF
    Beta_Plus,                // B+, EC+B+  (electron capture and positron emission together)
    Electron_Capture,         // EC
    Positron_Emission,        // e+
    Beta_Plus_Proton,         // B+p
    Beta_Plus_Two_Protons,    // B+2p
    Beta_Plus_Three_Protons,  // B+3p
    Beta_Plus_Alpha,          // B+A
    Beta_Plus_Proton_Alpha,   // B+pA
    Beta_Plus_Fission,        // B+SF
    Isomeric_Transition,      // IT
    Alpha,                    // A
    Neutron,                  // n
    Two_Neutrons,             // 2n
    Three_Neutrons,           // 3n
    Proton,                   // p
    Two_Protons,              // 2p
    Three_Protons,            // 3p
    Deuteron,                 // d
    Double_Beta_Minus,        // 2B-
    Double_Beta_Plus,         // 2B+
    Spontaneous_Fission,      // SF
    Cluster,                  // 14C, 24Ne, 28Mg+30Mg, 3H, 3He, ...
    Other,                    // any other label, kept as written
};

// Change of the nucleus from parent to daughter.
struct Nucleus_Change {
    int32_t dZ;
    int32_t dA;
};

// The daughter of a mode; none for fission, clusters and other labels.
std::optional<Nucleus_Change> Daughter_Change(Decay_Mode mode);

// Neutrons emitted after the beta decay: 1 for B-n, 2 for B-2n, ...; else 0.
int32_t Delayed_Neutrons(Decay_Mode mode);

// How the table gives a branch's intensity.
enum class Branch_Qualifier {
    Exact,        // =x
    Approximate,  // ~x
    Upper_Limit,  // <x
    Lower_Limit,  // >x
    Unknown,      // ?  (the mode is seen, its intensity not measured)
};

// "[gs=12,m=88]": how a decay shares itself between the daughter's ground
// state and its first isomer, in percent.
struct Isomer_Feeding {
    double ground_percent;
    double isomer_percent;
};

struct Decay_Branch {
    Decay_Mode mode;
    std::string label;  // the mode as written
    double percent;     // as written; 0 when Unknown
    Branch_Qualifier qualifier;
    bool from_systematics;  // "#" after the value
    std::optional<Isomer_Feeding> feeding;
};

enum class Parity { Unknown, Positive, Negative };

// The first spin the table gives: "7/2+" -> 3.5, +; "(1,2)+" -> 1, +
// (uncertain); "5#" -> 5 (systematics).  J < 0 when unknown.
struct Spin {
    double J = -1;
    Parity parity = Parity::Unknown;
    bool from_systematics = false;  // "#"
    bool uncertain = false;         // parentheses
};

// Reads the spin column (without its isospin "T=" part, which is ignored).
Spin Parse_Spin(std::string_view text);

struct Nubase_State {
    int32_t Z = 0;
    int32_t A = 0;
    int32_t state = 0;  // i
    std::string name;   // columns 12-17, trimmed: "135Xem"
    double excitation_keV = 0;
    bool exists = true;          // false for "non-exist"
    bool order_reversed = false; // "&"
    double half_life_s = 0;      // infinity when stable; 0 when not known
    bool stable = false;
    bool half_life_known = false;  // false when blank or "p-unst"
    Spin spin;
    double abundance_percent = 0;  // IS=
    std::vector<Decay_Branch> branches;  // in the table's order, IS excluded
};

// The states of one nuclide, in the table's order (ground state first).
struct Nuclide_States {
    int32_t Z = 0;
    int32_t A = 0;
    std::vector<Nubase_State> states;

    const Nubase_State* Find(int32_t state) const;
};

class Nubase_Table {
public:
    // Adds a state; Input_Error if (Z, A, i) is there already.
    void Add(Nubase_State state);

    const Nuclide_States* Find_Nuclide(int32_t Z, int32_t A) const;
    const Nubase_State* Find(const State_Key& key) const;

    std::size_t State_Count() const { return state_count_; }
    std::size_t Nuclide_Count() const { return nuclides_.size(); }
    const std::map<std::pair<int32_t, int32_t>, Nuclide_States>& Nuclides() const { return nuclides_; }

private:
    std::map<std::pair<int32_t, int32_t>, Nuclide_States> nuclides_;  // by (Z, A)
    std::size_t state_count_ = 0;
};

// Reads the whole table; lines starting with '#' and blank lines are skipped.
// Messages start "name:LINE: ".
Nubase_Table Read_Nubase(std::istream& in, std::string_view name = "nubase");
Nubase_Table Read_Nubase_File(const std::string& path);

// One way a state decays, exclusive of the others, as a fraction of all its
// decays.
struct Decay_Fraction {
    Decay_Mode mode;
    double fraction;
    std::optional<Isomer_Feeding> feeding;
};

// The state's branches as exclusive fractions that sum to 1, empty when
// nothing about its decay is known.  The table gives B- for all beta-minus
// decays and B-n, B-2n, ... as parts of it ("B-=100;B-n=25": 75 % plain
// beta decay, 25 % beta-delayed neutron emission); likewise EC, e+ and B+p,
// ... are parts of B+ when B+ is given.  Intensities are read as:
//   =x, ~x, >x   as x
//   <x           as x/2 (the middle of the allowed range)
//   ?            a main mode shares what the known main modes leave of
//                100 % equally with the other unknown ones; a part of B- or
//                B+ ("B-n ?") counts 0
// and the result is divided by its sum, which absorbs the rounding of the
// table ("IT=64 7;B-=36 7" and "B-~100;IT<0.7" alike).
std::vector<Decay_Fraction> Decay_Fractions(const Nubase_State& state);

}  // namespace fission
