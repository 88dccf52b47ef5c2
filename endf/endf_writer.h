#pragma once
// Writes one fission-yield material as a complete ENDF-6 tape: tape-id line;
// MF1/MT451 (header, five standard text lines, the caller's description,
// directory); MF8/MT454 and, when there are cumulative yields, MF8/MT459,
// one LIST per incident energy; SEND, FEND, MEND and TEND.  Every line has
// 80 columns: six 11-column fields, MAT, MF, MT and the sequence number NS
// (1, 2, ... in a section, 99999 on SEND, 0 on FEND, MEND, TEND and the
// tape id).  Products are written in ascending (ZAFP, FPS), ternary
// particles among them; the first LIST carries L1 = LE (energies - 1), the
// later ones their interpolation code.
//
// The material is checked first and refused whole with Input_Error, never
// written in part: negative or non-finite numbers, yields or
// uncertainties above 2 per fission, a product or ternary
// particle that is no nuclide or in the wrong list, a product state given
// twice, energies not ascending as written or (induced fission) not in
// (0, EMAX],
// a spontaneous-fission material with other than one energy at 0 eV,
// cumulative yields at other energies than the independent ones, no
// independent yields, a sub-library other than 11, 10011, 1 or 5, MAT outside
// 1-9999, an element without symbol, texts too long for their columns or
// not printable ASCII, dates not of the forms of Endf_Provenance (blank is
// allowed; the revision date's number is LREL), counts beyond the bounds
// of fission_yield_data.h, a section too long for the 5-digit sequence
// numbers.

#include <cstdint>
#include <string>

#include "endf/fission_yield_data.h"

namespace fission {

std::string Write_Endf6(const Fission_Yield_Material& material);

// The most lines of one section: NS has 5 digits and 99999 marks SEND.
constexpr std::int64_t Max_Section_Lines = 99998;

// The lines of one energy's LIST in MF8 (its CONT and 6 numbers a line,
// 4 for each product and ternary particle), so that a caller can refuse a
// section that cannot be written as soon as it knows the energies' products.
std::int64_t Yield_List_Lines(const Energy_Yields& energy);

// The 11-column ENDF float: sign column (blank for >= 0), mantissa, the
// exponent's sign and its digits without leading zeros and without "E";
// 7 significant digits for a one-digit exponent, 6 for two, 5 for three
// (" 6.543210-2", " 2.46913-10", " 1.0000-100"); correctly rounded, with
// the exponent taken after rounding.  Subnormal values (below 2.2e-308)
// are written as 0; refuses non-finite values and those that round beyond
// the largest double.
std::string Endf_Float(double value);

// The dates of the MF1 text, for Endf_Provenance, so that a caller can fix
// them (by the program's release rather than the clock): "JAN26" for the
// evaluation and distribution dates, "REV1-JAN26" for the revision date
// (the release number LREL first), "20260115" for the entry date.
// Input_Error for a day not in the calendar, a year not 1000-9999 or a
// release not 0-9.
std::string Endf_Month_Date(int year, int month);
std::string Endf_Revision_Date(int release, int year, int month);
std::string Endf_Entry_Date(int year, int month, int day);

}  // namespace fission
