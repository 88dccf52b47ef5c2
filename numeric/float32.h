#pragma once
// Rounding points of the model's arithmetic.
//
// Every stored quantity of the model is a 32-bit float, while each formula is
// evaluated in the x87 extended type and rounded once where its value is
// stored.  These helpers make each such rounding point visible in the code.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Wide type in which one formula is evaluated: the x87 extended type, whose
// 64-bit mantissa every printed digit of the model depends on.
using wide = long double;
static_assert(std::numeric_limits<wide>::digits == 64, "the model needs long double with a 64-bit mantissa");

// Widens a stored value (float, double or integer) to the wide type, so
// that the formula it enters is evaluated there and not in float.
template <typename T>
constexpr wide widen(T x) {
    static_assert(std::is_arithmetic_v<T>, "only numbers are widened");
    return static_cast<wide>(x);
}

// Rounds a formula's value to the 32-bit float in which it is stored.
inline float f32(wide x) { return static_cast<float>(x); }

// Rounds a value to double where the model holds an intermediate as double.
inline double f64(wide x) { return static_cast<double>(x); }

// Float to integer index: nearest integer, halves to even (default rounding mode).
inline int32_t rne(wide x) { return static_cast<int32_t>(std::nearbyintl(x)); }

// Float to integer by rounding towards minus infinity.
inline int32_t floor_int(wide x) { return static_cast<int32_t>(std::floor(x)); }

// The bits of a float, to compare values exactly (zeros' signs and NaNs
// included) or to key a table by them.
inline uint32_t float_bits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
