#pragma once
// The per-channel scalars of the shared state as arrays indexed by the
// channel number, so that a stage can loop over channels.  An entry is null
// where a channel has no such quantity.

#include <array>

#include "calculation/shared_state.h"
#include "driver/parameters.h"

// Proton number of the fragment that places channel k (k = 0..4).
inline const std::array<float*, 5> Z_Pos = {&Z_Pos_0, &Z_Pos_1, &Z_Pos_2, &Z_Pos_3, &Z_Pos_4};
// Mass number of that fragment.
inline const std::array<float*, 5> A_Pos = {&A_Pos_0, &A_Pos_1, &A_Pos_2, &A_Pos_3, &A_Pos_4};
// Energy above the barrier of each channel.
inline const std::array<float*, 7> E_Above = {&E_Above_0, &E_Above_1, &E_Above_2, &E_Above_3,
                                              &E_Above_4, &E_Above_5, &E_Above_6};
// Shell effect, macroscopic energy and barrier of the asymmetric channels 1..3.
inline const std::array<float*, 4> Shell = {nullptr, &Shell_1, &Shell_2, &Shell_3};
inline const std::array<float*, 4> E_Macro = {nullptr, &E_Macro_1, &E_Macro_2, &E_Macro_3};
inline const std::array<float*, 4> B_Ch = {nullptr, &B_Ch_1, &B_Ch_2, &B_Ch_3};
// Temperatures, widths in charge and polarisation widths of channels 0..4.
inline const std::array<float*, 5> T_Ch = {&T_Ch_0, &T_Ch_1, &T_Ch_2, &T_Ch_3, &T_Ch_4};
inline const std::array<float*, 5> T_Eff = {&T_Eff_0, &T_Eff_1, &T_Eff_2, &T_Eff_3, &T_Eff_4};
inline const std::array<float*, 5> Sig_Z = {&Sig_Z_0, &Sig_Z_1, &Sig_Z_2, &Sig_Z_3, &Sig_Z_4};
inline const std::array<float*, 5> Sig_Pol = {&Sig_Pol_0, &Sig_Pol_1, &Sig_Pol_2, &Sig_Pol_3, &Sig_Pol_4};
// Width in mass of each channel.
inline const std::array<float*, 7> Sig_A = {&Sig_A_0, &Sig_A_1, &Sig_A_2, &Sig_A_3, &Sig_A_4, &Sig_A_5, &Sig_A_6};
// Valley curvature (working copies) of the asymmetric channels 1..4.
inline const std::array<float*, 5> Curv = {nullptr, &Curv_1, &Curv_2, &Curv_3, &Curv_4};
