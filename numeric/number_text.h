#pragma once
// Numbers as text, in messages and outputs: as "%.9g" would write them,
// nine significant digits, enough for every 32-bit float to read back
// exactly; independent of the locale.

#include <charconv>
#include <string>
#include <system_error>

// Appends the number to text.
inline void Append_Number(std::string& text, double value) {
    char digits[32];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9);
    text.append(digits, end.ptr);
}

inline std::string Number_Text(double value) {
    std::string text;
    Append_Number(text, value);
    return text;
}
