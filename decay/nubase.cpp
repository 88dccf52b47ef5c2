#include "decay/nubase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>
#include <tuple>

#include "input/input_error.h"
#include "input/nuclides.h"
#include "input/numbers.h"

namespace fission {

bool operator==(const State_Key& a, const State_Key& b) {
    return a.Z == b.Z && a.A == b.A && a.state == b.state;
}

bool operator!=(const State_Key& a, const State_Key& b) { return !(a == b); }

bool operator<(const State_Key& a, const State_Key& b) {
    return std::tie(a.Z, a.A, a.state) < std::tie(b.Z, b.A, b.state);
}

std::string State_Name(const State_Key& key) {
    if (key.Z >= 1 && !Element_Symbol(key.Z).empty() && key.state >= 0) return Chain_Name(key.Z, key.A, key.state);
    return "Z" + std::to_string(key.Z) + "-A" + std::to_string(key.A) + "_" + std::to_string(key.state);
}

namespace {

// Which main mode a branch is a part of: the table gives delayed emission
// after a beta decay inside the beta decay's own intensity.
enum class Family { Main, Part_Of_Beta_Minus, Part_Of_Beta_Plus };

struct Mode_Info {
    Decay_Mode mode;
    std::string_view label;
    Family family;
    bool has_daughter;
    Nucleus_Change change;
    int32_t delayed_neutrons;
};

// In the order of Decay_Mode.
constexpr std::array<Mode_Info, 33> mode_table = {{
    {Decay_Mode::Beta_Minus, "B-", Family::Main, true, {1, 0}, 0},
    {Decay_Mode::Beta_Minus_Neutron, "B-n", Family::Part_Of_Beta_Minus, true, {1, -1}, 1},
    {Decay_Mode::Beta_Minus_Two_Neutrons, "B-2n", Family::Part_Of_Beta_Minus, true, {1, -2}, 2},
    {Decay_Mode::Beta_Minus_Three_Neutrons, "B-3n", Family::Part_Of_Beta_Minus, true, {1, -3}, 3},
    {Decay_Mode::Beta_Minus_Four_Neutrons, "B-4n", Family::Part_Of_Beta_Minus, true, {1, -4}, 4},
    {Decay_Mode::Beta_Minus_Proton, "B-p", Family::Part_Of_Beta_Minus, true, {0, -1}, 0},
    {Decay_Mode::Beta_Minus_Deuteron, "B-d", Family::Part_Of_Beta_Minus, true, {0, -2}, 0},
    {Decay_Mode::Beta_Minus_Triton, "B-t", Family::Part_Of_Beta_Minus, true, {0, -3}, 0},
    {Decay_Mode::Beta_Minus_Alpha, "B-A", Family::Part_Of_Beta_Minus, true, {-1, -4}, 0},
    {Decay_Mode::Beta_Minus_Fission, "B-SF", Family::Part_Of_Beta_Minus, false, {0, 0}, 0},
    {Decay_Mode::Beta_Plus, "B+", Family::Main, true, {-1, 0}, 0},
    {Decay_Mode::Electron_Capture, "EC", Family::Part_Of_Beta_Plus, true, {-1, 0}, 0},
    {Decay_Mode::Positron_Emission, "e+", Family::Part_Of_Beta_Plus, true, {-1, 0}, 0},
    {Decay_Mode::Beta_Plus_Proton, "B+p", Family::Part_Of_Beta_Plus, true, {-2, -1}, 0},
    {Decay_Mode::Beta_Plus_Two_Protons, "B+2p", Family::Part_Of_Beta_Plus, true, {-3, -2}, 0},
    {Decay_Mode::Beta_Plus_Three_Protons, "B+3p", Family::Part_Of_Beta_Plus, true, {-4, -3}, 0},
    {Decay_Mode::Beta_Plus_Alpha, "B+A", Family::Part_Of_Beta_Plus, true, {-3, -4}, 0},
    {Decay_Mode::Beta_Plus_Proton_Alpha, "B+pA", Family::Part_Of_Beta_Plus, true, {-4, -5}, 0},
    {Decay_Mode::Beta_Plus_Fission, "B+SF", Family::Part_Of_Beta_Plus, false, {0, 0}, 0},
    {Decay_Mode::Isomeric_Transition, "IT", Family::Main, true, {0, 0}, 0},
    {Decay_Mode::Alpha, "A", Family::Main, true, {-2, -4}, 0},
    {Decay_Mode::Neutron, "n", Family::Main, true, {0, -1}, 0},
    {Decay_Mode::Two_Neutrons, "2n", Family::Main, true, {0, -2}, 0},
    {Decay_Mode::Three_Neutrons, "3n", Family::Main, true, {0, -3}, 0},
    {Decay_Mode::Proton, "p", Family::Main, true, {-1, -1}, 0},
    {Decay_Mode::Two_Protons, "2p", Family::Main, true, {-2, -2}, 0},
    {Decay_Mode::Three_Protons, "3p", Family::Main, true, {-3, -3}, 0},
    {Decay_Mode::Deuteron, "d", Family::Main, true, {-1, -2}, 0},
    {Decay_Mode::Double_Beta_Minus, "2B-", Family::Main, true, {2, 0}, 0},
    {Decay_Mode::Double_Beta_Plus, "2B+", Family::Main, true, {-2, 0}, 0},
    {Decay_Mode::Spontaneous_Fission, "SF", Family::Main, false, {0, 0}, 0},
    {Decay_Mode::Cluster, "cluster", Family::Main, false, {0, 0}, 0},
    {Decay_Mode::Other, "other", Family::Main, false, {0, 0}, 0},
}};

constexpr bool Is_In_Mode_Order() {
    for (std::size_t k = 0; k < mode_table.size(); ++k)
        if (static_cast<std::size_t>(mode_table[k].mode) != k) return false;
    return mode_table.size() == static_cast<std::size_t>(Decay_Mode::Other) + 1;
}
static_assert(Is_In_Mode_Order(), "mode_table must list every Decay_Mode in order");

const Mode_Info& Info(Decay_Mode mode) { return mode_table[static_cast<std::size_t>(mode)]; }

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Is_Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Is_Label_Char(char c) { return Is_Digit(c) || Is_Upper(c) || Is_Lower(c) || c == '+' || c == '-'; }

// "14C", "24Ne", "24Ne+26Ne": an emitted nucleus, mass number and symbol.
bool Is_Cluster_Label(std::string_view label) {
    std::size_t i = 0;
    while (true) {
        const std::size_t digits = i;
        while (i < label.size() && Is_Digit(label[i])) ++i;
        if (i == digits || i >= label.size() || !Is_Upper(label[i])) return false;
        ++i;
        if (i < label.size() && Is_Lower(label[i])) ++i;
        if (i == label.size()) return true;
        if (label[i] != '+') return false;
        ++i;
    }
}

Decay_Mode Mode_Of_Label(std::string_view label) {
    if (label == "EC+B+") return Decay_Mode::Beta_Plus;
    for (const Mode_Info& info : mode_table)
        if (info.mode != Decay_Mode::Cluster && info.mode != Decay_Mode::Other && info.label == label) return info.mode;
    return Is_Cluster_Label(label) ? Decay_Mode::Cluster : Decay_Mode::Other;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Columns first to last (1-based, inclusive), trimmed; short lines read as blank.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return Trim(line.substr(first - 1, last - first + 1));
}

// Removes a trailing '#' and tells whether there was one.
bool Take_Systematics_Mark(std::string_view& text) {
    if (text.empty() || text.back() != '#') return false;
    text.remove_suffix(1);
    return true;
}

struct Time_Unit {
    std::string_view label;
    double seconds;
};

// NUBASE's year is 365.2422 days.
constexpr double year_s = 365.2422 * 86400.0;
constexpr std::array<Time_Unit, 21> time_units = {{
    {"ys", 1e-24}, {"zs", 1e-21}, {"as", 1e-18}, {"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
    {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}, {"m", 60.0}, {"h", 3600.0}, {"d", 86400.0},
    {"y", year_s}, {"ky", 1e3 * year_s}, {"My", 1e6 * year_s}, {"Gy", 1e9 * year_s},
    {"Ty", 1e12 * year_s}, {"Py", 1e15 * year_s}, {"Ey", 1e18 * year_s}, {"Zy", 1e21 * year_s},
    {"Yy", 1e24 * year_s},
}};

void Read_Half_Life(std::string_view value, std::string_view unit, Nubase_State& state) {
    if (value.empty() || value == "p-unst") return;
    if (value == "stbl") {
        state.stable = true;
        state.half_life_known = true;
        state.half_life_s = std::numeric_limits<double>::infinity();
        return;
    }
    // A limit or an estimate is used as the value itself.
    if (value.front() == '~' || value.front() == '<' || value.front() == '>') value.remove_prefix(1);
    Take_Systematics_Mark(value);
    const double number = Parse_Real(value, "half-life");
    if (number < 0) throw Input_Error("half-life is negative: " + Quoted(value));
    if (unit.empty()) throw Input_Error("half-life " + Quoted(value) + " has no unit");
    const auto found = std::find_if(time_units.begin(), time_units.end(),
                                    [&](const Time_Unit& u) { return u.label == unit; });
    if (found == time_units.end()) throw Input_Error("half-life unit is not known: " + Quoted(unit));
    state.half_life_s = number * found->seconds;
    if (!std::isfinite(state.half_life_s)) throw Input_Error("half-life is out of range: " + Quoted(value));
    state.half_life_known = true;
}

void Read_Excitation(std::string_view text, Nubase_State& state) {
    if (text.empty()) return;
    if (text == "non-exist") {
        if (state.state == 0) throw Input_Error("a ground state is marked \"non-exist\"");
        state.exists = false;
        return;
    }
    Take_Systematics_Mark(text);
    state.excitation_keV = Parse_Real(text, "excitation energy");
}

// ---- Spin ----

// "7/2" -> 3.5, "3" -> 3; nullopt for anything else.
std::optional<double> Spin_Value(std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::string_view numerator = text.substr(0, slash);
    if (numerator.empty() || numerator.size() > 3 ||
        !std::all_of(numerator.begin(), numerator.end(), Is_Digit))
        return std::nullopt;
    double value = 0;
    for (const char c : numerator) value = value * 10 + (c - '0');
    if (slash == std::string_view::npos) return value;
    if (text.substr(slash + 1) != "2" || static_cast<int>(value) % 2 == 0) return std::nullopt;
    return value / 2;
}

Parity Parity_Of(char sign) {
    if (sign == '+') return Parity::Positive;
    if (sign == '-') return Parity::Negative;
    return Parity::Unknown;
}

}  // namespace

Spin Parse_Spin(std::string_view text) {
    Spin spin;
    text = text.substr(0, std::min(text.find("T="), text.find("frg")));
    std::string bare;
    for (const char c : text) {
        if (c == '#') spin.from_systematics = true;
        if (c == '(' || c == ')') spin.uncertain = true;
        if (c != '#' && c != '(' && c != ')' && c != '*' && c != ' ') bare += c;
    }
    // Of several spins ("3-,4-", "1/2:9/2+") the first, the evaluators'
    // first choice, is taken; a sign after the last applies to all.
    const std::string_view all(bare);
    const std::string_view first = all.substr(0, all.find_first_of(",:"));
    const bool first_signed = !first.empty() && (first.back() == '+' || first.back() == '-');
    const std::optional<double> J = Spin_Value(first_signed ? first.substr(0, first.size() - 1) : first);
    if (!J) return Spin{-1, Parity::Unknown, spin.from_systematics, spin.uncertain};
    spin.J = *J;
    spin.parity = Parity_Of(first_signed ? first.back() : (all.empty() ? ' ' : all.back()));
    return spin;
}

std::optional<Nucleus_Change> Daughter_Change(Decay_Mode mode) {
    const Mode_Info& info = Info(mode);
    if (!info.has_daughter) return std::nullopt;
    return info.change;
}

int32_t Delayed_Neutrons(Decay_Mode mode) { return Info(mode).delayed_neutrons; }

namespace {

// ---- Decay modes ----

// Reads "[gs=12,m=88]", the whole of the text.
Isomer_Feeding Parse_Feeding(std::string_view text) {
    const std::string_view inner = text.substr(1, text.size() - 2);
    const std::size_t comma = inner.find(',');
    const std::string_view ground = inner.substr(0, comma);
    const std::string_view isomer = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 1);
    if (text.back() != ']' || ground.substr(0, 3) != "gs=" || isomer.substr(0, 2) != "m=")
        throw Input_Error("isomer feeding is not [gs=x,m=y]: " + Quoted(text));
    const Isomer_Feeding feeding{Parse_Real(ground.substr(3), "ground-state feeding"),
                                 Parse_Real(isomer.substr(2), "isomer feeding")};
    if (feeding.ground_percent < 0 || feeding.isomer_percent < 0 ||
        feeding.ground_percent + feeding.isomer_percent <= 0)
        throw Input_Error("isomer feeding has no positive share: " + Quoted(text));
    return feeding;
}

// What follows an intensity: uncertainties ("7", "+18-8", "18 10") and an
// isomer feeding at the end.
void Read_After_Intensity(std::string_view rest, Decay_Branch& branch) {
    while (!(rest = Trim(rest)).empty()) {
        if (rest.front() == '[') {
            branch.feeding = Parse_Feeding(rest);
            return;
        }
        const std::size_t end = std::min(rest.find_first_not_of("0123456789.+-"), rest.find('['));
        if (end == 0) throw Input_Error("unexpected text after the intensity of " + branch.label + ": " + Quoted(rest));
        rest.remove_prefix(std::min(end, rest.size()));
    }
}

Branch_Qualifier Take_Qualifier(std::string_view& rest) {
    if (!rest.empty() && rest.front() == '=') rest = Trim(rest.substr(1));
    if (rest.empty()) return Branch_Qualifier::Exact;
    switch (rest.front()) {
        case '~': rest.remove_prefix(1); return Branch_Qualifier::Approximate;
        case '<': rest.remove_prefix(1); return Branch_Qualifier::Upper_Limit;
        case '>': rest.remove_prefix(1); return Branch_Qualifier::Lower_Limit;
        case '?': rest.remove_prefix(1); return Branch_Qualifier::Unknown;
        default: return Branch_Qualifier::Exact;
    }
}

// "B-=99.3 4", "B-n ?", "IT=98.6 3[gs=0,m=98.6]", "A~7.7e-9#".
Decay_Branch Parse_Branch(std::string_view entry) {
    Decay_Branch branch{};
    const std::size_t label_end = std::min(entry.size(), static_cast<std::size_t>(
        std::find_if_not(entry.begin(), entry.end(), Is_Label_Char) - entry.begin()));
    if (label_end == 0) throw Input_Error("decay mode has no label: " + Quoted(entry));
    branch.label = std::string(entry.substr(0, label_end));
    branch.mode = Mode_Of_Label(branch.label);
    std::string_view rest = Trim(entry.substr(label_end));
    // A mode written alone ("IT ?; B+", once in the table) is one of unknown intensity.
    branch.qualifier = rest.empty() ? Branch_Qualifier::Unknown : Take_Qualifier(rest);
    rest = Trim(rest);
    if (branch.qualifier == Branch_Qualifier::Unknown) return branch;
    std::string_view number = rest.substr(0, rest.find_first_of(" #["));
    rest.remove_prefix(number.size());
    if (!rest.empty() && rest.front() == '#') {
        branch.from_systematics = true;
        rest.remove_prefix(1);
    }
    branch.percent = Parse_Real(number, "intensity of " + branch.label);
    if (branch.percent < 0 || branch.percent > 100)
        throw Input_Error("intensity of " + branch.label + " is not a percentage: " + Quoted(number));
    Read_After_Intensity(rest, branch);
    return branch;
}

// Splits the decay column at ';', and after each '?', which ends its entry
// (the table writes "A~100:IT ?" and "B+p ? 2p ?" once each).
void Read_Branches(std::string_view text, Nubase_State& state) {
    while (!text.empty()) {
        const std::size_t separator = std::min(text.find_first_of(";:?"), text.size());
        const bool keep_separator = separator < text.size() && text[separator] == '?';
        const std::string_view entry = Trim(text.substr(0, keep_separator ? separator + 1 : separator));
        text.remove_prefix(std::min(separator + 1, text.size()));
        if (entry.empty()) continue;
        Decay_Branch branch = Parse_Branch(entry);
        if (branch.label == "IS")
            state.abundance_percent = branch.percent;
        else
            state.branches.push_back(std::move(branch));
    }
}

// ---- Lines ----

int32_t Read_Mass_Number(std::string_view line) {
    const int32_t A = Parse_Integer(Columns(line, 1, 3), "mass number");
    if (A < 1) throw Input_Error("mass number is not positive: " + Quoted(Columns(line, 1, 3)));
    return A;
}

void Read_Identity(std::string_view line, Nubase_State& state) {
    if (line.size() < 16) throw Input_Error("line is too short for a state: " + Quoted(line));
    state.A = Read_Mass_Number(line);
    const std::string_view code = line.substr(4, 4);
    if (!std::all_of(code.begin(), code.end(), Is_Digit))
        throw Input_Error("state code is not ZZZi: " + Quoted(code));
    state.Z = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    state.state = code[3] - '0';
    if (state.Z > state.A) throw Input_Error("Z " + std::to_string(state.Z) + " is above A " + std::to_string(state.A));
    state.name = std::string(Columns(line, 12, 17));
    const std::string mass_text = std::to_string(state.A);
    if (state.name.compare(0, mass_text.size(), mass_text) != 0 ||
        (state.name.size() > mass_text.size() && Is_Digit(state.name[mass_text.size()])))
        throw Input_Error("name " + Quoted(state.name) + " does not start with A = " + mass_text);
}

Nubase_State Parse_Line(std::string_view line) {
    const auto bad = std::find_if(line.begin(), line.end(), [](char c) { return c < ' ' || c > '~'; });
    if (bad != line.end()) throw Input_Error("line has a control or non-ASCII character: " + Quoted(line));
    Nubase_State state;
    Read_Identity(line, state);
    Read_Excitation(Columns(line, 43, 54), state);
    state.order_reversed = Columns(line, 69, 69) == "&";
    Read_Half_Life(Columns(line, 70, 78), Columns(line, 79, 80), state);
    state.spin = Parse_Spin(Columns(line, 89, 102));
    if (line.size() >= 120) Read_Branches(line.substr(119), state);
    return state;
}

bool Is_Blank(std::string_view line) { return Trim(line).empty(); }

}  // namespace

const Nubase_State* Nuclide_States::Find(int32_t state) const {
    const auto found = std::find_if(states.begin(), states.end(), [&](const Nubase_State& s) { return s.state == state; });
    return found == states.end() ? nullptr : &*found;
}

void Nubase_Table::Add(Nubase_State state) {
    Nuclide_States& nuclide = nuclides_[{state.Z, state.A}];
    if (nuclide.Find(state.state))
        throw Input_Error("state " + State_Name({state.Z, state.A, state.state}) + " is listed twice");
    nuclide.Z = state.Z;
    nuclide.A = state.A;
    nuclide.states.push_back(std::move(state));
    ++state_count_;
}

const Nuclide_States* Nubase_Table::Find_Nuclide(int32_t Z, int32_t A) const {
    const auto found = nuclides_.find({Z, A});
    return found == nuclides_.end() ? nullptr : &found->second;
}

const Nubase_State* Nubase_Table::Find(const State_Key& key) const {
    const Nuclide_States* nuclide = Find_Nuclide(key.Z, key.A);
    return nuclide ? nuclide->Find(key.state) : nullptr;
}

Nubase_Table Read_Nubase(std::istream& in, std::string_view name) {
    Nubase_Table table;
    std::string line;
    std::size_t line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Is_Blank(line) || line.front() == '#') continue;
        try {
            table.Add(Parse_Line(line));
        } catch (const Input_Error& error) {
            throw Input_Error(std::string(name) + ":" + std::to_string(line_number) + ": " + error.what());
        }
    }
    if (in.bad()) throw Input_Error(std::string(name) + ": read error");
    if (table.State_Count() == 0) throw Input_Error(std::string(name) + ": no states");
    return table;
}

Nubase_Table Read_Nubase_File(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Input_Error("cannot open the NUBASE file " + Quoted(path));
    return Read_Nubase(in, path);
}

namespace {

// ---- Exclusive fractions ----

Family Family_Within(const Decay_Branch& branch, bool has_beta_plus) {
    const Family family = Info(branch.mode).family;
    const bool electron_capture_alone = (branch.mode == Decay_Mode::Electron_Capture ||
                                         branch.mode == Decay_Mode::Positron_Emission) && !has_beta_plus;
    return electron_capture_alone ? Family::Main : family;
}

double Known_Percent(const Decay_Branch& branch) {
    return branch.qualifier == Branch_Qualifier::Upper_Limit ? branch.percent / 2 : branch.percent;
}

}  // namespace

std::vector<Decay_Fraction> Decay_Fractions(const Nubase_State& state) {
    const auto& branches = state.branches;
    const bool has_beta_plus = std::any_of(branches.begin(), branches.end(),
                                           [](const Decay_Branch& b) { return b.mode == Decay_Mode::Beta_Plus; });
    std::vector<Family> family(branches.size());
    std::vector<double> percent(branches.size(), 0.0);
    double known_main = 0;
    std::size_t unknown_main = 0;
    for (std::size_t k = 0; k < branches.size(); ++k) {
        family[k] = Family_Within(branches[k], has_beta_plus);
        const bool unknown = branches[k].qualifier == Branch_Qualifier::Unknown;
        if (!unknown) percent[k] = Known_Percent(branches[k]);
        if (family[k] == Family::Main) {
            if (unknown) ++unknown_main;
            else known_main += percent[k];
        }
    }
    const double remainder_share = unknown_main ? std::max(100.0 - known_main, 0.0) / unknown_main : 0.0;
    for (std::size_t k = 0; k < branches.size(); ++k)
        if (family[k] == Family::Main && branches[k].qualifier == Branch_Qualifier::Unknown) percent[k] = remainder_share;

    // A main beta mode keeps what its parts leave of it.
    for (const auto& [parent, part] : {std::pair{Decay_Mode::Beta_Minus, Family::Part_Of_Beta_Minus},
                                      std::pair{Decay_Mode::Beta_Plus, Family::Part_Of_Beta_Plus}}) {
        double parts = 0;
        for (std::size_t k = 0; k < branches.size(); ++k)
            if (family[k] == part) parts += percent[k];
        for (std::size_t k = 0; k < branches.size(); ++k)
            if (branches[k].mode == parent && family[k] == Family::Main) {
                percent[k] = std::max(percent[k] - parts, 0.0);
                parts = 0;  // a mode written twice gives its parts once
            }
    }

    double total = 0;
    for (const double p : percent) total += p;
    std::vector<Decay_Fraction> fractions;
    if (total <= 0) return fractions;
    for (std::size_t k = 0; k < branches.size(); ++k)
        if (percent[k] > 0) fractions.push_back({branches[k].mode, percent[k] / total, branches[k].feeding});
    return fractions;
}

}  // namespace fission
