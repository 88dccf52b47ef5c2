#pragma once
// The yield calculation for a fissioning compound nucleus (Z, A) at energy
// E (MeV; its meaning set by I_Entrance) and angular momentum X (hbar).
// Results are the shared arrays and scalars of calculation/shared_state.h.

#include <cstdint>

void U_Yields(int32_t Z, int32_t A, float E, float X);

// Whether U_Yields can treat the compound nucleus (Z, A) within the bounds
// of the shared arrays and of the nuclear tables; U_Yields refuses any other
// with one console line and computes nothing.
bool U_Yields_Supported(int32_t Z, int32_t A);
