#pragma once
// Small pure functions of 32-bit floats used throughout the model: minimum
// and maximum, error functions, hyperbolic tangent, and the Gaussian step
// and bin helpers built on the error function.

// The square root of 2 as the double nearest to it.
constexpr double Sqrt_2 = 1.4142135623730951;

// a if a < b, else b: equality gives b; an unordered comparison (NaN) gives a.
float U_Min(float a, float b);
// a if a > b, else b: equality and an unordered comparison give b.
float U_Max(float a, float b);
// Complementary error function (Chebyshev fit, relative error below 2e-7 for x < 9).
float U_Erfc(float x);
// Error function, 1 - U_Erfc(x).
float U_Erf(float x);
// Hyperbolic tangent, never evaluating a positive exponent.
float U_Tanh(float x);
// Smoothed step 0.5 + 0.5 erf(x/s); with s = sigma*sqrt(2) the cumulative normal distribution.
float U_Gauss_Step(float x, float s);
// Mean Gaussian density over a bin of width w centred at distance x from the centre.
float U_Gauss_Bin(float x, float s, float w);
// As U_Gauss_Bin, with width s_lo for the lower and s_hi for the upper bin edge.
float U_Gauss_Bin2(float x, float s_lo, float s_hi, float w);
