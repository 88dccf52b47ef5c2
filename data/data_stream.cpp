#include "data/data_stream.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "data/builtin_tables.h"

namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void Split_Items(DataStream& stream, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end) {
        while (i < end && Is_Blank(stream.text[i])) ++i;
        const std::size_t start = i;
        while (i < end && !Is_Blank(stream.text[i])) ++i;
        if (i > start) stream.items.emplace_back(stream.text.data() + start, i - start);
    }
}

// Next item, or empty past the end.
std::string_view Next_Item(DataStream& stream) {
    if (stream.position >= stream.items.size()) return std::string_view();
    return stream.items[stream.position++];
}

// Powers of ten that are exact in double.
constexpr double Exact_Powers_Of_Ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The nearest double to a plain decimal "-ddd.ddd" of at most 15 digits,
// the form of nearly every item of the tables: its digits make an integer
// below 2^53 and its fraction digits a power of ten up to 1e22, both exact
// in double, so their quotient, rounded once, is the nearest double to the
// text (what strtod gives).  False for any other text.
bool Read_Plain_Decimal(std::string_view item, double& value) {
    std::size_t i = 0;
    const bool negative = !item.empty() && item[0] == '-';
    if (negative) ++i;
    uint64_t digits = 0;
    int digit_count = 0;
    int fraction_digits = 0;
    bool point = false;
    for (; i < item.size(); ++i) {
        const char c = item[i];
        if (c >= '0' && c <= '9') {
            digits = 10 * digits + static_cast<uint64_t>(c - '0');
            ++digit_count;
            if (point) ++fraction_digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digit_count == 0 || digit_count > 15) return false;
    const double magnitude = static_cast<double>(digits) / Exact_Powers_Of_Ten[fraction_digits];
    value = negative ? -magnitude : magnitude;
    return true;
}

// The C library's reading of an item: the rare texts that std::from_chars
// reads otherwise or not at all (a plus sign, hexadecimal digits, a value
// out of range) keep their strtol and strtod meaning.
int32_t C_Library_Int(std::string_view item) {
    return static_cast<int32_t>(std::strtol(std::string(item).c_str(), nullptr, 10));
}
double C_Library_Double(std::string_view item) { return std::strtod(std::string(item).c_str(), nullptr); }

// Whether from_chars read a number as strtol or strtod reads it: it read
// something (a leading plus sign, which only the C functions accept, makes
// it read nothing), the value was in range, and no hexadecimal text follows.
bool Read_Alike(std::string_view item, std::from_chars_result r) {
    if (r.ec != std::errc() || r.ptr == item.data()) return false;
    // A hexadecimal text ("0x1p3") is read by strtod in full, by
    // from_chars only up to its leading 0.
    const char* const end = item.data() + item.size();
    return r.ptr == end || (*r.ptr != 'x' && *r.ptr != 'X');
}

}  // namespace

void Make_Data_Stream(DataStream& stream, std::string_view macro, std::string_view measured,
                      std::string_view shell) {
    const std::string_view parts[3] = {macro, measured, shell};
    stream.text.clear();
    for (const std::string_view part : parts) {
        stream.text.append(part);
        stream.text.push_back('\n');
    }
    stream.items.clear();
    std::size_t begin = 0;
    for (int table = 0; table < 3; ++table) {
        stream.restore_point[table] = stream.items.size();
        const std::size_t end = begin + parts[table].size() + 1;
        Split_Items(stream, begin, end);
        begin = end;
    }
    stream.position = 0;
}

DataStream& Built_In_Data() {
    thread_local DataStream stream;
    if (stream.items.empty())
        Make_Data_Stream(stream, Built_In_Macro_Table, Built_In_Measured_Table, Built_In_Shell_Table);
    return stream;
}

void Restore(DataStream& stream, Data_Table table) {
    stream.position = stream.restore_point[static_cast<int>(table)];
}

int32_t Read_Int(DataStream& stream) {
    const std::string_view item = Next_Item(stream);
    if (item.empty()) return 0;
    // strtol's long, then its lower 32 bits, as the C reading gives them.
    long value = 0;
    const std::from_chars_result r = std::from_chars(item.data(), item.data() + item.size(), value, 10);
    if (!Read_Alike(item, r)) return C_Library_Int(item);
    return static_cast<int32_t>(value);
}

float Read_Float(DataStream& stream) {
    const std::string_view item = Next_Item(stream);
    if (item.empty()) return 0.0f;
    // from_chars gives the double nearest to the decimal text, as strtod does.
    double nearest = 0.0;
    if (Read_Plain_Decimal(item, nearest)) return static_cast<float>(nearest);
    const std::from_chars_result r = std::from_chars(item.data(), item.data() + item.size(), nearest);
    if (!Read_Alike(item, r)) nearest = C_Library_Double(item);
    return static_cast<float>(nearest);
}
