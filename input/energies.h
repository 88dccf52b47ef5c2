#pragma once
// Energies and lists of values as users write them.
//
// An energy is a decimal number (the form of numbers.h) directly followed by
// its unit, written exactly "eV", "keV" or "MeV"; without a unit it is in MeV.
// No space between number and unit; "mev" is refused (it reads as milli-eV).
// Only the form is checked here: "-1MeV" is an energy, whether the physics
// accepts it is decided by the program that uses it.
//
// A list is items separated by commas, without spaces:  0.0253eV,0.5MeV,14MeV
// and an item may be a range start:stop:step, the points start + i step up to
// stop, and stop itself when it lies within 1e-9 step of a point:
// 1:20:0.5MeV is 1, 1.5, ..., 20 MeV (39 values).
// In a range a part without a unit takes the step's unit, so a unit written
// once at the end applies to all three; each part may carry its own.  The
// step must be positive and the stop not below the start.

#include <cstddef>
#include <string_view>
#include <vector>

namespace fission {

// The most values a list may hold, ranges expanded.
constexpr std::size_t max_list_values = 100'000;

double Parse_Energy_MeV(std::string_view text);

// The values in MeV, in the order written: each value times 1e-6 (eV),
// 1e-3 (keV) or 1 (MeV); a range's points are start + i step in the step's unit.
std::vector<double> Parse_Energy_List(std::string_view text);

// The same list and range syntax for plain numbers (spins, say); `what`
// names the quantity in the messages.
std::vector<double> Parse_Number_List(std::string_view text, std::string_view what);

}  // namespace fission
