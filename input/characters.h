#pragma once
// ASCII character classes for the readers of input/: unlike <cctype> they
// ignore the locale and take any char, negative ones included.

#include <cstddef>
#include <string_view>

namespace fission {

inline bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

inline bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace fission
