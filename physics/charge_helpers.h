#pragma once
// Helpers of the fragment charge distributions.

#include <cstdint>

// Share of a unit-wide bin at distance x under a Gaussian of standard
// deviation s, the variance widened by 1/12 (the variance of the bin).
float U_Gauss_Norm(float x, float s);
// Odd-even factor: 1 + d for even n, 1 - d for odd n.
float U_Even_Odd(int32_t n, float d);
