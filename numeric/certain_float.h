#pragma once
// Formulas evaluated in double, with a proof that they give the float the
// wide formula gives.
//
// A formula of the model is evaluated in the wide type and rounded once to
// float.  Evaluated in double instead, its value v lies within a relative
// distance r of the wide value, where r bounds the errors of both
// evaluations.  Rounding to float is monotone, so when both ends of
// [v (1 - r), v (1 + r)] round to the same float (the same bits: -0 and +0
// differ), the wide value rounds to it too, and the wide evaluation, several
// times slower (its power, exponential and logarithm are the x87 ones), is
// not needed.  When they differ, which for bounds near 1e-14 happens about
// once in a million evaluations, the caller evaluates the wide formula.
//
// The bounds below build on glibc's accuracy statement: each function
// behaves as if it rounded a result within a few ulp of the exact value, and
// its test suite admits at most 9 ulp for any function of these formats.  We
// take 16 ulp for exp, log and pow in double and in the wide type; sqrt and
// the four operations are correctly rounded (half an ulp).

#include <cmath>
#include <cstdint>
#include <cstring>

// Relative error (with respect to the exact value) of one exp, log or pow in
// double: 16 ulp of double, an ulp being at most 2^-52 of the value.
constexpr double Double_Function_Error = 0x1p-48;
// The same for the wide type's functions: 16 ulp of a 64-bit mantissa.
constexpr double Wide_Function_Error = 0x1p-59;
// Relative error of one correctly rounded operation (+, -, *, /, sqrt) in
// double and in the wide type.
constexpr double Double_Rounding = 0x1p-53;
constexpr double Wide_Rounding = 0x1p-64;

// Smallest magnitude of a double value whose bound is trusted: far above the
// subnormal range, where relative errors would grow.
constexpr double Smallest_Certain_Value = 0x1p-1000;

// Where set, on the calling thread, no formula takes its evaluation in
// double: each In_Double function returns false and the wide formula is
// evaluated.  For the tests and tools that compare the two evaluations over
// whole calculations; a calculation gives the same result either way.
inline thread_local bool Wide_Formulas_Only = false;

// The float that every number within relative distance r of v rounds to,
// stored in result; false when there is none (the interval holds a rounding
// boundary) or v is not a finite number of normal size.  Twice r is used, so
// that the rounding of the two ends themselves stays inside the bound.
inline bool Certain_Float(double v, double r, float& result) {
    const double magnitude = std::fabs(v);
    if (!(magnitude >= Smallest_Certain_Value && magnitude <= 0x1p1000) || !(r < 0x1p-20)) return false;
    const double spread = 2 * r * magnitude;
    const float lo = static_cast<float>(v - spread);
    const float hi = static_cast<float>(v + spread);
    uint32_t lo_bits, hi_bits;
    std::memcpy(&lo_bits, &lo, sizeof lo);
    std::memcpy(&hi_bits, &hi, sizeof hi);
    if (lo_bits != hi_bits) return false;
    result = lo;
    return true;
}
