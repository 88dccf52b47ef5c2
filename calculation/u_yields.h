#pragma once
// The yield calculation for a fissioning compound nucleus (Z, A) at energy
// E (MeV; its meaning set by I_Entrance) and angular momentum X (hbar).
// Results are the shared arrays and scalars of calculation/shared_state.h.

#include <cstdint>

void U_Yields(int32_t Z, int32_t A, float E, float X);
