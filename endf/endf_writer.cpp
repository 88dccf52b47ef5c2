#include "endf/endf_writer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>

#include "input/characters.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"

namespace fission {

namespace {

constexpr std::size_t Data_Columns = 66;
constexpr std::size_t Line_Bytes = 81;   // 80 columns and the end of the line
constexpr std::int32_t Format_Number = 6;  // NFOR of ENDF-6

[[noreturn]] void Refuse(const std::string& reason) {
    throw Input_Error("cannot write the ENDF-6 tape: " + reason);
}

constexpr std::size_t Field_Columns = 11;

// Writes `value` at `field` as ENDF writes integers, right-aligned in
// `width` columns as printf's %*lld would (wider when it needs more);
// returns the end.
char* Put_Integer(char* field, std::int64_t value, int width) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length < width) {
        std::memset(field, ' ', static_cast<std::size_t>(width - length));
        field += width - length;
    }
    std::memcpy(field, digits, static_cast<std::size_t>(length));
    return field + length;
}

// A whole number of 1 to 7 digits has all its digits in the field, so it
// is written from them, as the general rounding below would write it:
// the ZAFP and FPS of the products are half the numbers of a yield list.
void Put_Whole_Number(char* field, double value) {
    char digits[8] = {};
    const auto whole = static_cast<std::int32_t>(std::fabs(value));
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
    field[0] = value < 0 ? '-' : ' ';
    field[1] = digits[0];
    field[2] = '.';
    std::memcpy(field + 3, digits + 1, length - 1);
    std::memset(field + 2 + length, '0', 7 - length);
    field[9] = '+';
    field[10] = static_cast<char>('0' + length - 1);
}

// Writes the 11-column float of `value` at `field` and returns the value a
// reader gets back from it.
double Put_Rounded(char* field, double value) {
    if (!std::isfinite(value)) Refuse("the number " + Number_Text(value) + " is not finite");
    // Subnormal values are written as 0: read back, they would round
    // differently each time they are written again.
    if (std::fabs(value) < DBL_MIN) {
        std::memcpy(field, " 0.000000+0", Field_Columns);
        return 0.0;
    }
    if (std::fabs(value) >= 1 && std::fabs(value) < 1e7 && value == std::trunc(value)) {
        Put_Whole_Number(field, value);
        return value;
    }
    // The precision follows the digits of the exponent after rounding; a
    // rounding carry can add an exponent digit (then the precision falls)
    // or take one away (then the mantissa, all zeros, gets another zero).
    // std::to_chars writes as "%.*e" would, correctly rounded, but with a
    // decimal point whatever the locale.
    int precision = 6;
    for (;;) {
        char text[40];
        const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision).ptr;
        const char* e = std::find(static_cast<const char*>(text), end, 'e');
        int magnitude = 0;  // the digits after "e+" or "e-"
        for (const char* digit = e + 2; digit < end; ++digit) magnitude = 10 * magnitude + (*digit - '0');
        const int fitting = magnitude < 10 ? 6 : magnitude < 100 ? 5 : 4;
        if (fitting < precision) {
            precision = fitting;
            continue;
        }
        double written = 0.0;
        if (std::from_chars(text, end, written).ec != std::errc())
            Refuse("the number " + Number_Text(value) + " rounds beyond the largest double");
        // Sign column, mantissa, its added zeros, the exponent's sign and digits: 11 columns.
        char* out = field;
        if (value >= 0) *out++ = ' ';
        const auto mantissa = static_cast<std::size_t>(e - text);
        std::memcpy(out, text, mantissa);
        out += mantissa;
        std::memset(out, '0', static_cast<std::size_t>(fitting - precision));
        out += fitting - precision;
        *out++ = e[1];
        std::to_chars(out, field + Field_Columns, magnitude);
        return written;
    }
}

// An 11-column float and the value a reader gets back from it.
struct Endf_Number {
    std::array<char, Field_Columns> field;
    double value;

    explicit Endf_Number(double number) : field(), value(Put_Rounded(field.data(), number)) {}
    std::string_view Text() const { return {field.data(), field.size()}; }
};

// The value of a number as it is written.
double Written(double value) { return Endf_Number(value).value; }

std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text);
    out.resize(std::max(width, text.size()), ' ');
    return out;
}

// Integers as printf's %11lld writes them, which the locale does not change.
std::string Endf_Integer(std::int64_t value) {
    char text[32];
    return std::string(text, Put_Integer(text, value, static_cast<int>(Field_Columns)));
}

// MAT, MF and MT in columns 67-75, as "%4d%2d%3d" writes them.
std::string Control_Columns(std::int32_t mat, int mf, int mt) {
    char text[48];
    char* end = Put_Integer(text, mat, 4);
    end = Put_Integer(end, mf, 2);
    end = Put_Integer(end, mt, 3);
    return std::string(text, end);
}

// Appends NS, as "%5d", and the end of the line.
void Append_Sequence_Number(std::string& text, int ns) {
    char number[24];
    char* end = Put_Integer(number, ns, 5);
    *end++ = '\n';
    text.append(number, end);
}

// One line: the data columns padded to 66, then MAT, MF, MT and NS.
std::string Record_Line(std::string_view fields, std::int32_t mat, int mf, int mt, int ns) {
    std::string line = Padded(fields, Data_Columns) + Control_Columns(mat, mf, mt);
    Append_Sequence_Number(line, ns);
    return line;
}

std::string Cont_Fields(double c1, double c2, std::int64_t l1, std::int64_t l2, std::int64_t n1,
                        std::int64_t n2) {
    std::string fields;
    fields.reserve(Data_Columns);
    fields += Endf_Number(c1).Text();
    fields += Endf_Number(c2).Text();
    for (const std::int64_t value : {l1, l2, n1, n2}) fields += Endf_Integer(value);
    return fields;
}

// The lines of one section, numbered as they are added.
class Section_Text {
public:
    Section_Text(std::int32_t mat, int mf, int mt) : mat_(mat), mf_(mf), control_(Control_Columns(mat, mf, mt)) {}

    void Line(std::string_view fields) {
        text_ += fields;
        End_Line();
    }

    void Cont(double c1, double c2, std::int64_t l1, std::int64_t l2, std::int64_t n1, std::int64_t n2) {
        Line(Cont_Fields(c1, c2, l1, l2, n1, n2));
    }

    // The values of a LIST record after its CONT, six a line, one 11-column
    // field at a time; End_List blanks the last line's unused fields.
    void List_Field(std::string_view field) {
        text_ += field;
        if (++fields_in_line_ == 6) End_Line();
    }
    void End_List() {
        if (fields_in_line_ > 0) End_Line();
    }

    int Lines() const { return lines_; }

    // Room for `lines` lines, so that a long section is not copied as it grows.
    void Reserve_Lines(std::int64_t lines) { text_.reserve(static_cast<std::size_t>(lines) * Line_Bytes); }

    // The size of the section with its SEND line.
    std::size_t Finished_Size() const { return text_.size() + Line_Bytes; }

    // Appends the section with its SEND line.
    void Append_Finished(std::string& tape) const {
        tape += text_;
        tape += Record_Line(Cont_Fields(0, 0, 0, 0, 0, 0), mat_, mf_, 0, 99999);
    }

private:
    // Pads the line begun after the last one to 66 columns and adds its control columns.
    void End_Line() {
        if (text_.size() < line_start_ + Data_Columns) text_.resize(line_start_ + Data_Columns, ' ');
        text_ += control_;
        Append_Sequence_Number(text_, ++lines_);
        line_start_ = text_.size();
        fields_in_line_ = 0;
    }

    std::int32_t mat_;
    int mf_;
    std::string control_;  // MAT, MF and MT
    int lines_ = 0;
    int fields_in_line_ = 0;
    std::string text_;
    std::size_t line_start_ = 0;  // in text_, of the line being made
};

// ---- Checks of the material, before anything is written ----

bool Is_Printable_Ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void Check_Text(std::string_view text, std::size_t width, const std::string& what) {
    if (text.size() > width)
        Refuse(what + " has " + std::to_string(text.size()) + " characters, more than " + std::to_string(width) +
               ": " + Quoted(text));
    if (!Is_Printable_Ascii(text)) Refuse(what + " is not printable ASCII: " + Quoted(text));
}

// ---- The dates of the MF1 text ----

constexpr std::array<std::string_view, 12> Month_Names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool Is_Digits(std::string_view text) { return std::all_of(text.begin(), text.end(), Is_Digit); }

int Number_Of(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

bool Is_Calendar_Day(int year, int month, int day) {
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : days[month - 1]);
}

// "JAN26"
bool Is_Month_Date(std::string_view text) {
    return text.size() == 5 && std::find(Month_Names.begin(), Month_Names.end(), text.substr(0, 3)) != Month_Names.end() &&
           Is_Digits(text.substr(3));
}

// "REV1-JAN26", its digit the release number.
bool Is_Revision_Date(std::string_view text, std::int32_t release) {
    return text.size() == 10 && text.substr(0, 3) == "REV" && release >= 0 && release <= 9 && text[3] == '0' + release &&
           text[4] == '-' && Is_Month_Date(text.substr(5));
}

// "20260115"
bool Is_Entry_Date(std::string_view text) {
    return text.size() == 8 && Is_Digits(text) &&
           Is_Calendar_Day(Number_Of(text.substr(0, 4)), Number_Of(text.substr(4, 2)), Number_Of(text.substr(6, 2)));
}

// 0 to 99 as two digits.
std::string Two_Digits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

void Check_Date(std::string_view text, bool valid, const std::string& what, const std::string& form) {
    if (!text.empty() && !valid) Refuse(what + " " + Quoted(text) + " is not " + form);
}

void Check_Dates(const Fission_Yield_Material& material) {
    const Endf_Provenance& p = material.provenance;
    const std::string month = "of the form MMMYY (JAN26)";
    Check_Date(p.evaluation_date, Is_Month_Date(p.evaluation_date), "the evaluation date", month);
    Check_Date(p.distribution_date, Is_Month_Date(p.distribution_date), "the distribution date", month);
    Check_Date(p.revision_date, Is_Revision_Date(p.revision_date, material.header.LREL), "the revision date",
               "of the form REVn-MMMYY with n the release number LREL " + std::to_string(material.header.LREL));
    Check_Date(p.entry_date, Is_Entry_Date(p.entry_date), "the entry date", "a date yyyymmdd");
}

void Check_Texts(const Fission_Yield_Material& material) {
    const Endf_Provenance& p = material.provenance;
    Check_Text(material.tape_title, Data_Columns, "the tape title");
    Check_Text(p.laboratory, 11, "the laboratory");
    Check_Text(p.authors, 33, "the authors");
    Check_Text(p.reference, 21, "the reference");
    Check_Dates(material);
    Check_Text(p.library, 17, "the library name");
    if (material.description.size() > static_cast<std::size_t>(Max_Text_Lines - 5))
        Refuse("more than " + std::to_string(Max_Text_Lines - 5) + " description lines");
    for (std::size_t i = 0; i < material.description.size(); ++i)
        Check_Text(material.description[i], Data_Columns, "description line " + std::to_string(i + 1));
}

void Check_Finite(double value, const std::string& what) {
    if (!std::isfinite(value)) Refuse(what + " is not a finite number");
}

void Check_Identity(const Fission_Yield_Material& material) {
    const Endf_Header& h = material.header;
    if (material.MAT < 1 || material.MAT > 9999)
        Refuse("MAT " + std::to_string(material.MAT) + " is not a material number 1 to 9999");
    Check_Finite(material.ZA, "ZA");
    if (material.ZA != std::floor(material.ZA) || std::fabs(material.ZA) > 1e6 ||
        !Is_Nuclide_Code(static_cast<std::int32_t>(material.ZA)))
        Refuse("ZA " + Number_Text(material.ZA) + " is not a nuclide code 1000 Z + A");
    if (Element_Symbol(static_cast<int>(Charge_Number(static_cast<std::int32_t>(material.ZA)))).empty())
        Refuse("no element symbol for ZA " + Number_Text(material.ZA));
    Check_Finite(material.AWR, "AWR");
    if (!(Written(material.AWR) > 0)) Refuse("AWR " + Number_Text(material.AWR) + " is not positive");
    if (!Is_Yield_Sublibrary(material.NSUB))
        Refuse("sub-library NSUB " + std::to_string(material.NSUB) + " is none of 11 (neutron-induced), 10011 "
               "(proton-induced), 1 (photo-induced) and 5 (spontaneous fission)");
    Check_Finite(h.ELIS, "ELIS");
    if (Written(h.ELIS) < 0) Refuse("ELIS " + Number_Text(h.ELIS) + " is negative");
    Check_Finite(h.STA, "STA");
    Check_Finite(h.EMAX, "EMAX");
    if (h.LISO < 0) Refuse("LISO " + std::to_string(h.LISO) + " is negative");
    const bool spontaneous = material.NSUB == Spontaneous_Fission_Sublibrary;
    if (spontaneous && Written(h.EMAX) != 0)
        Refuse("a spontaneous-fission material has EMAX 0, not " + Number_Text(h.EMAX));
    if (!spontaneous && !(Written(h.EMAX) > 0)) Refuse("EMAX " + Number_Text(h.EMAX) + " is not positive");
}

void Check_Energy_List(const Fission_Yield_Material& material, const std::vector<Energy_Yields>& energies, int mt) {
    const std::string section = "MT" + std::to_string(mt);
    if (energies.size() > static_cast<std::size_t>(Max_Incident_Energies))
        Refuse(section + " has more than " + std::to_string(Max_Incident_Energies) + " incident energies");
    for (const Energy_Yields& e : energies) Check_Finite(e.energy_eV, section + ": an incident energy");
    // Energies are compared as written: two that differ only beyond the
    // written digits would be read back as one.
    if (material.NSUB == Spontaneous_Fission_Sublibrary && (energies.size() != 1 || Written(energies[0].energy_eV) != 0))
        Refuse("a spontaneous-fission material has one energy, 0 eV");
    for (std::size_t k = 0; k < energies.size(); ++k) {
        const Energy_Yields& e = energies[k];
        const double energy = Written(e.energy_eV);
        if (material.NSUB != Spontaneous_Fission_Sublibrary && !(energy > 0 && energy <= Written(material.header.EMAX)))
            Refuse(section + ": incident energy " + Number_Text(e.energy_eV) + " eV is not in (0, EMAX]");
        if (k > 0 && !(energy > Written(energies[k - 1].energy_eV)))
            Refuse(section + ": incident energies are not ascending (as written) at " + Number_Text(e.energy_eV) +
                   " eV");
        if (k > 0 && (e.interpolation < 1 || e.interpolation > 5))
            Refuse(section + ": interpolation code " + std::to_string(e.interpolation) + " at " +
                   Number_Text(e.energy_eV) + " eV is not 1 to 5");
    }
}

void Check_Energies(const Fission_Yield_Material& material) {
    if (material.independent.empty()) Refuse("no independent yields (MT454)");
    Check_Energy_List(material, material.independent, 454);
    const auto same_energy = [](const Energy_Yields& a, const Energy_Yields& b) { return a.energy_eV == b.energy_eV; };
    const auto& cumulative = material.cumulative;
    if (cumulative.empty()) return;
    if (!std::equal(material.independent.begin(), material.independent.end(), cumulative.begin(), cumulative.end(),
                    same_energy))
        Refuse("the cumulative yields (MT459) are not at the energies of the independent ones (MT454)");
    Check_Energy_List(material, cumulative, 459);
}

// A product or ternary particle checked, with the fields of its yield and
// uncertainty as they are written.
struct Checked_Product {
    std::int32_t ZAFP;
    std::int32_t FPS;
    Endf_Number Y;
    Endf_Number DY;
};

// A yield or its uncertainty, bounded as written so that the file reads
// back; `what` names it in a refusal.
template <typename Naming>
Endf_Number Per_Fission(double value, const Naming& what) {
    if (!std::isfinite(value) || value < 0) Refuse(what() + Number_Text(value) + " is not a finite number >= 0");
    const Endf_Number written(value);
    if (written.value > Max_Yield_Per_Fission)
        Refuse(what() + Number_Text(value) + " is above " + Number_Text(Max_Yield_Per_Fission) + " per fission");
    return written;
}

Checked_Product Check_Product(const Product_Yield& p, bool ternary, const std::string& where) {
    // The product's name is made only for a refusal.
    const auto which = [&] { return where + ": ZAFP " + std::to_string(p.ZAFP) + " FPS " + std::to_string(p.FPS); };
    if (!Is_Nuclide_Code(p.ZAFP)) Refuse(which() + ": ZAFP is not a nuclide code 1000 Z + A");
    if (Is_Ternary_Particle(p.ZAFP) != ternary)
        Refuse(which() + (ternary ? ": a binary product among the ternary particles"
                                  : ": a ternary particle among the binary products"));
    if (p.FPS < 0 || p.FPS > Max_Isomer_Index) Refuse(which() + ": FPS is not an isomer index 0 to 9");
    const Endf_Number y = Per_Fission(p.Y, [&] { return which() + ": yield "; });
    const Endf_Number dy = Per_Fission(p.DY, [&] { return which() + ": uncertainty "; });
    return {p.ZAFP, p.FPS, y, dy};
}

// The products and ternary particles of one energy, checked, in ascending
// (ZAFP, FPS), as the list of one LIST record.
std::vector<Checked_Product> List_Products(const Energy_Yields& e, int mt) {
    const std::string where = "MT" + std::to_string(mt) + " at " + Number_Text(e.energy_eV) + " eV";
    // The ternary particles (Z <= 4) come before every binary product in
    // the list: a model gives both in ascending order, and then the list
    // needs no sorting.
    std::vector<Checked_Product> binary;
    binary.reserve(e.products.size());
    for (const auto& p : e.products) binary.push_back(Check_Product(p, false, where));
    std::vector<Checked_Product> all;
    all.reserve(e.ternary.size() + binary.size());
    for (const auto& p : e.ternary) all.push_back(Check_Product(p, true, where));
    all.insert(all.end(), binary.begin(), binary.end());
    if (all.size() > static_cast<std::size_t>(Max_Products_Per_Energy))
        Refuse(where + ": more than " + std::to_string(Max_Products_Per_Energy) + " product states");
    const auto state = [](const Checked_Product& p) { return std::make_tuple(p.ZAFP, p.FPS); };
    const auto before = [&](const auto& a, const auto& b) { return state(a) < state(b); };
    if (!std::is_sorted(all.begin(), all.end(), before)) std::sort(all.begin(), all.end(), before);
    const auto twice = std::adjacent_find(all.begin(), all.end(),
                                          [&](const auto& a, const auto& b) { return state(a) == state(b); });
    if (twice != all.end())
        Refuse(where + ": ZAFP " + std::to_string(twice->ZAFP) + " FPS " + std::to_string(twice->FPS) +
               " is given twice");
    return all;
}

// ---- The sections ----

Section_Text Yield_Section(const Fission_Yield_Material& material, const std::vector<Energy_Yields>& energies,
                           int mt) {
    Section_Text section(material.MAT, 8, mt);
    std::int64_t lines = 1;
    for (const Energy_Yields& e : energies) lines += Yield_List_Lines(e);
    // A section too long is refused below, once it has that many lines.
    section.Reserve_Lines(std::min(lines, Max_Section_Lines + 1));
    const auto count = static_cast<std::int64_t>(energies.size());
    section.Cont(material.ZA, material.AWR, count, 0, 0, 0);
    for (std::size_t k = 0; k < energies.size(); ++k) {
        const std::vector<Checked_Product> products = List_Products(energies[k], mt);
        const std::int64_t l1 = k == 0 ? count - 1 : energies[k].interpolation;
        const auto states = static_cast<std::int64_t>(products.size());
        // A LIST record: its CONT (N1 = number of values) and four values a product.
        section.Cont(energies[k].energy_eV, 0.0, l1, 0, 4 * states, states);
        for (const Checked_Product& p : products) {
            section.List_Field(Endf_Number(p.ZAFP).Text());
            section.List_Field(Endf_Number(p.FPS).Text());
            section.List_Field(p.Y.Text());
            section.List_Field(p.DY.Text());
        }
        section.End_List();
        if (section.Lines() > Max_Section_Lines)
            Refuse("MT" + std::to_string(mt) + " has more than " + std::to_string(Max_Section_Lines) + " lines");
    }
    return section;
}

}  // namespace

std::int64_t Yield_List_Lines(const Energy_Yields& energy) {
    const auto numbers = 4 * static_cast<std::int64_t>(energy.products.size() + energy.ternary.size());
    return 1 + (numbers + 5) / 6;
}

namespace {

// ZSYMAM, columns 1-11 of the first text line: " 92-U -235 ", "M" last for an isomeric target.
std::string Material_Symbol(const Fission_Yield_Material& material) {
    const auto za = static_cast<std::int32_t>(material.ZA);
    char text[40];
    std::snprintf(text, sizeof text, "%3d-%-2s-%3d%c", static_cast<int>(Charge_Number(za)),
                  std::string(Element_Symbol(static_cast<int>(Charge_Number(za)))).c_str(), static_cast<int>(Mass_Number(za)),
                  material.header.LISO > 0 ? 'M' : ' ');
    return text;
}

std::vector<std::string> Text_Lines(const Fission_Yield_Material& material) {
    const Endf_Provenance& p = material.provenance;
    char identity[32];
    std::snprintf(identity, sizeof identity, "MATERIAL %4d", static_cast<int>(material.MAT));
    std::vector<std::string> lines = {
        Material_Symbol(material) + Padded(p.laboratory, 11) + "EVAL-" + Padded(p.evaluation_date, 5) + " " +
            p.authors,
        " " + Padded(p.reference, 21) + "DIST-" + Padded(p.distribution_date, 5) + " " + Padded(p.revision_date, 10) +
            std::string(12, ' ') + p.entry_date,
        "---- " + Padded(p.library, 17) + identity,
        std::string("----- ") + Sublibrary_Name(material.NSUB),
        "------ ENDF-6"};
    lines.insert(lines.end(), material.description.begin(), material.description.end());
    return lines;
}

struct Directory_Entry {
    int mf;
    int mt;
    int lines;
};

Section_Text Header_Section(const Fission_Yield_Material& material, const std::vector<Directory_Entry>& yields) {
    const Endf_Header& h = material.header;
    const std::vector<std::string> text = Text_Lines(material);
    const auto text_lines = static_cast<std::int64_t>(text.size());
    const auto directory_lines = static_cast<std::int64_t>(yields.size() + 1);
    const double projectile_mass = Projectile_Mass_Ratio(material.NSUB);  // AWI

    Section_Text section(material.MAT, 1, 451);
    section.Cont(material.ZA, material.AWR, h.LRP, h.LFI, h.NLIB, h.NMOD);
    section.Cont(h.ELIS, h.STA, h.LIS, h.LISO, 0, Format_Number);
    section.Cont(projectile_mass, h.EMAX, h.LREL, 0, material.NSUB, h.NVER);
    section.Cont(0.0, 0.0, 0, 0, text_lines, directory_lines);
    for (const std::string& line : text) section.Line(line);
    std::vector<Directory_Entry> directory = {{1, 451, static_cast<int>(4 + text_lines + directory_lines)}};
    directory.insert(directory.end(), yields.begin(), yields.end());
    for (const Directory_Entry& d : directory)
        section.Line(std::string(22, ' ') + Endf_Integer(d.mf) + Endf_Integer(d.mt) + Endf_Integer(d.lines) +
                     Endf_Integer(h.NMOD));
    return section;
}

}  // namespace

std::string Endf_Float(double value) { return std::string(Endf_Number(value).Text()); }

std::string Endf_Month_Date(int year, int month) {
    if (!Is_Calendar_Day(year, month, 1))
        throw Input_Error("no ENDF-6 date for month " + std::to_string(month) + " of the year " + std::to_string(year));
    return std::string(Month_Names[static_cast<std::size_t>(month - 1)]) + Two_Digits(year % 100);
}

std::string Endf_Revision_Date(int release, int year, int month) {
    if (release < 0 || release > 9)
        throw Input_Error("no ENDF-6 revision date for release " + std::to_string(release) + ", not 0 to 9");
    return "REV" + std::to_string(release) + "-" + Endf_Month_Date(year, month);
}

std::string Endf_Entry_Date(int year, int month, int day) {
    if (!Is_Calendar_Day(year, month, day))
        throw Input_Error("no ENDF-6 date for day " + std::to_string(day) + " of month " + std::to_string(month) +
                          " of the year " + std::to_string(year));
    return std::to_string(year) + Two_Digits(month) + Two_Digits(day);
}

std::string Write_Endf6(const Fission_Yield_Material& material) {
    Check_Identity(material);
    Check_Texts(material);
    Check_Energies(material);

    std::vector<Section_Text> yields = {Yield_Section(material, material.independent, 454)};
    std::vector<Directory_Entry> directory = {{8, 454, yields[0].Lines()}};
    if (!material.cumulative.empty()) {
        yields.push_back(Yield_Section(material, material.cumulative, 459));
        directory.push_back({8, 459, yields[1].Lines()});
    }
    const std::string zeros = Cont_Fields(0, 0, 0, 0, 0, 0);
    const std::string file_end = Record_Line(zeros, material.MAT, 0, 0, 0);

    const Section_Text header = Header_Section(material, directory);
    // The tape is made in one piece of memory: beside its sections, no copy of them.
    std::size_t size = header.Finished_Size() + 5 * Line_Bytes;
    for (const Section_Text& section : yields) size += section.Finished_Size();
    std::string tape;
    tape.reserve(size);
    tape += Record_Line(material.tape_title, 1, 0, 0, 0);
    header.Append_Finished(tape);
    tape += file_end;
    for (const Section_Text& section : yields) section.Append_Finished(tape);
    tape += file_end;
    tape += Record_Line(zeros, 0, 0, 0, 0);
    tape += Record_Line("", -1, 0, 0, 0);
    return tape;
}

}  // namespace fission
