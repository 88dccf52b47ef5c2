#pragma once
// The one strict reader of numbers typed or written by users, shared by every
// program.  The whole text must be the number, written in decimal:
//
//   integer:  [+-] digits
//   real:     [+-] mantissa [(e|E) [+-] digits]
//             mantissa: digits, digits ".", "." digits or digits "." digits
//
// No white space anywhere, no hexadecimal, no "inf" or "nan".  Reading does
// not depend on the locale.  A real too large for its type is an error; one
// too small for the smallest subnormal reads as zero of its sign.
//
// `what` names the quantity in the message: `Z is not an integer: "1.5"`,
// `energy is not a number: "1e"`, `energy is out of range: "1e999"`.

#include <cstdint>
#include <string_view>

namespace fission {

// Whether text has the form of a real above (its range is not checked).
bool Is_Decimal_Real(std::string_view text);

int32_t Parse_Integer(std::string_view text, std::string_view what);

double Parse_Real(std::string_view text, std::string_view what);

// The real rounded once, to nearest, to a 32-bit float (not via double).
float Parse_Float32(std::string_view text, std::string_view what);

}  // namespace fission
