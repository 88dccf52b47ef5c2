#pragma once
// Sums of power series whose terms fall off: once a term is below a quarter
// of the spacing of doubles at the sum, adding it (or any smaller one) leaves
// the sum as it is under round-to-nearest, so the sum may stop there and is
// still, bit for bit, the sum of all its terms.

#include <cmath>

namespace fission {

// Whether adding `term` to `sum` leaves it unchanged: |term| below
// 2^-55 |sum|, a quarter of the spacing of doubles at sum or less.
inline bool Leaves_Sum_Unchanged(double term, double sum) { return std::fabs(term) < 0x1p-55 * std::fabs(sum); }

}  // namespace fission
