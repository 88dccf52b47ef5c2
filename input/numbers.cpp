#include "input/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "input/characters.h"
#include "input/input_error.h"

namespace fission {

namespace {

bool Is_Sign(char c) { return c == '+' || c == '-'; }

// The position after the run of digits that starts at `from`.
std::size_t Skip_Digits(std::string_view text, std::size_t from) {
    while (from < text.size() && Is_Digit(text[from])) ++from;
    return from;
}

std::size_t Skip_Sign(std::string_view text, std::size_t from) {
    return from < text.size() && Is_Sign(text[from]) ? from + 1 : from;
}

bool Is_Decimal_Integer(std::string_view text) {
    const std::size_t digits = Skip_Sign(text, 0);
    const std::size_t end = Skip_Digits(text, digits);
    return end > digits && end == text.size();
}

// std::from_chars reads a leading '-' but not a '+'.
std::string_view Without_Plus(std::string_view text) {
    return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

// The power of ten of the leading non-zero digit of a text of real form, to
// tell an overflow (>= 0) from an underflow (< 0); saturated, never wraps.
long long Decimal_Order(std::string_view text) {
    constexpr long long saturation = 1'000'000'000;
    const std::size_t integer_begin = Skip_Sign(text, 0);
    const std::size_t integer_end = Skip_Digits(text, integer_begin);
    const std::size_t fraction_begin =
        integer_end < text.size() && text[integer_end] == '.' ? integer_end + 1 : integer_end;
    const std::size_t fraction_end = Skip_Digits(text, fraction_begin);

    long long order = 0;
    const std::size_t first_integer = text.find_first_not_of('0', integer_begin);
    if (first_integer < integer_end) {
        order = std::min(static_cast<long long>(integer_end - first_integer - 1), saturation);
    } else {
        const std::size_t first_fraction = std::min(text.find_first_not_of('0', fraction_begin), fraction_end);
        order = -std::min(static_cast<long long>(first_fraction - fraction_begin + 1), saturation);
    }

    long long exponent = 0;
    if (fraction_end < text.size()) {
        const std::size_t exponent_digits = Skip_Sign(text, fraction_end + 1);
        for (std::size_t i = exponent_digits; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), saturation);
        if (text[fraction_end + 1] == '-') exponent = -exponent;
    }
    return order + exponent;
}

std::string Message(std::string_view what, std::string_view problem, std::string_view text) {
    return std::string(what) + " " + std::string(problem) + ": " + Quoted(text);
}

template <typename Real>
Real Parse_Real_As(std::string_view text, std::string_view what) {
    if (!Is_Decimal_Real(text)) throw Input_Error(Message(what, "is not a number", text));
    const std::string_view number = Without_Plus(text);
    Real value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // On underflow from_chars leaves value unset; the exact result rounds to zero.
    if (error == std::errc::result_out_of_range && Decimal_Order(number) < 0)
        return number.front() == '-' ? -Real(0) : Real(0);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        throw Input_Error(Message(what, "is out of range", text));
    return value;
}

}  // namespace

bool Is_Decimal_Real(std::string_view text) {
    const std::size_t integer_begin = Skip_Sign(text, 0);
    const std::size_t integer_end = Skip_Digits(text, integer_begin);
    std::size_t mantissa_end = integer_end;
    std::size_t mantissa_digits = integer_end - integer_begin;
    if (mantissa_end < text.size() && text[mantissa_end] == '.') {
        mantissa_end = Skip_Digits(text, integer_end + 1);
        mantissa_digits += mantissa_end - (integer_end + 1);
    }
    if (mantissa_digits == 0) return false;
    if (mantissa_end == text.size()) return true;
    if (text[mantissa_end] != 'e' && text[mantissa_end] != 'E') return false;
    return Is_Decimal_Integer(text.substr(mantissa_end + 1));
}

int32_t Parse_Integer(std::string_view text, std::string_view what) {
    if (!Is_Decimal_Integer(text)) throw Input_Error(Message(what, "is not an integer", text));
    const std::string_view number = Without_Plus(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        throw Input_Error(Message(what, "is out of range", text));
    return value;
}

double Parse_Real(std::string_view text, std::string_view what) { return Parse_Real_As<double>(text, what); }

float Parse_Float32(std::string_view text, std::string_view what) { return Parse_Real_As<float>(text, what); }

}  // namespace fission
