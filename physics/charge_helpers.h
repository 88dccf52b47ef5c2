#pragma once
// Helpers of the fragment charge distributions.

#include <cstdint>

#include "numeric/float32.h"

// Share of a unit-wide bin at distance x under a Gaussian of standard
// deviation s, the variance widened by 1/12 (the variance of the bin).
float U_Gauss_Norm(float x, float s);
// Odd-even factor: 1 + d for even n, 1 - d for odd n.
float U_Even_Odd(int32_t n, float d);

// ---- U_Gauss_Norm in parts, for stages that take many bins of one width ----
// U_Gauss_Norm(x, s) is U_Gauss_Norm_Of(U_Gauss_Norm_Width(s), x), bit for bit.

// What U_Gauss_Norm takes from the width s: the widened width w, the
// normalisation f = 1 / (w 2.5066272632396718) and 2 w^2, in the wide type
// and, for the evaluation in double, in double.
struct Gauss_Norm_Width {
    float w;
    wide f;
    wide two_w_sq;
    double f_double;
    double inverse_two_w_sq_double;  // 1 / (2 w^2)
};
Gauss_Norm_Width U_Gauss_Norm_Width(float s);

float U_Gauss_Norm_Of(const Gauss_Norm_Width& width, float x);
// U_Gauss_Norm_Of(width, x[i]) into share[i] for i = 0 .. n - 1.
void U_Gauss_Norm_Row(const Gauss_Norm_Width& width, const float* x, int32_t n, float* share);
// A distance beyond which the share is +0 (below half the smallest float):
// U_Gauss_Norm_Of(width, x) is +0 for every x with |x| > the reach.
// Infinite where no such distance is known (a width that is no finite
// number) and where Wide_Formulas_Only asks for the wide formula everywhere.
double U_Gauss_Norm_Reach(const Gauss_Norm_Width& width);
// The wide formula, and its evaluation in double where it gives the same
// float (numeric/certain_float.h; false where it cannot be sure).
float U_Gauss_Norm_Wide(const Gauss_Norm_Width& width, float x);
bool U_Gauss_Norm_In_Double(const Gauss_Norm_Width& width, float x, float& share);
