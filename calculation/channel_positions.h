#pragma once
// Channel positions shared by the barrier and yield stages: the proton
// numbers Z_Pos_k and mass numbers A_Pos_k of channels 0..4 as index-able
// views, and the position iteration that turns one into the other.

#include <array>
#include <cstdint>

#include "calculation/shared_state.h"

// Proton number of the fragment that places channel k (k = 0..4).
inline const std::array<float*, 5> Z_Pos = {&Z_Pos_0, &Z_Pos_1, &Z_Pos_2, &Z_Pos_3, &Z_Pos_4};
// Mass number of that fragment.
inline const std::array<float*, 5> A_Pos = {&A_Pos_0, &A_Pos_1, &A_Pos_2, &A_Pos_3, &A_Pos_4};

// Fragment side whose polarisation places channel k: the heavy fragment (2)
// for channels 0..3, the light one (1) for channel 4.
inline int32_t Position_Side(int32_t k) { return k == 4 ? 1 : 2; }

// Sets A_Pos_0..A_Pos_4 to the mass numbers whose mean proton number, the
// unchanged-density charge plus the current charge polarisation Z_Pol,
// equals Z_Pos_k: three fixed-point steps from the unpolarised guess.
void Channel_Mass_Positions();
