#pragma once
// The per-channel scalars of the shared state as views indexed by the
// channel number, so that a stage can loop over channels.  A view gives the
// address of the calling thread's scalar; an entry is null where a channel
// has no such quantity.

#include <array>
#include <cstddef>

#include "calculation/shared_state.h"

// A view of N per-channel scalars; Addresses lists them for the calling thread.
template <typename Addresses>
class Channel_View {
public:
    constexpr explicit Channel_View(Addresses addresses) : addresses_(addresses) {}
    float* operator[](std::size_t k) const { return addresses_()[k]; }

private:
    Addresses addresses_;
};

// Proton number of the fragment that places channel k (k = 0..4).
inline constexpr Channel_View Z_Pos([] { return std::array<float*, 5>{&Z_Pos_0, &Z_Pos_1, &Z_Pos_2, &Z_Pos_3, &Z_Pos_4}; });
// Mass number of that fragment.
inline constexpr Channel_View A_Pos([] { return std::array<float*, 5>{&A_Pos_0, &A_Pos_1, &A_Pos_2, &A_Pos_3, &A_Pos_4}; });
// Energy above the barrier of each channel.
inline constexpr Channel_View E_Above([] {
    return std::array<float*, 7>{&E_Above_0, &E_Above_1, &E_Above_2, &E_Above_3, &E_Above_4, &E_Above_5, &E_Above_6};
});
// Shell effect, macroscopic energy and barrier of the asymmetric channels 1..3.
inline constexpr Channel_View Shell([] { return std::array<float*, 4>{nullptr, &Shell_1, &Shell_2, &Shell_3}; });
inline constexpr Channel_View E_Macro([] { return std::array<float*, 4>{nullptr, &E_Macro_1, &E_Macro_2, &E_Macro_3}; });
inline constexpr Channel_View B_Ch([] { return std::array<float*, 4>{nullptr, &B_Ch_1, &B_Ch_2, &B_Ch_3}; });
// Temperatures, widths in charge and polarisation widths of channels 0..4.
inline constexpr Channel_View T_Ch([] { return std::array<float*, 5>{&T_Ch_0, &T_Ch_1, &T_Ch_2, &T_Ch_3, &T_Ch_4}; });
inline constexpr Channel_View T_Eff([] { return std::array<float*, 5>{&T_Eff_0, &T_Eff_1, &T_Eff_2, &T_Eff_3, &T_Eff_4}; });
inline constexpr Channel_View Sig_Z([] { return std::array<float*, 5>{&Sig_Z_0, &Sig_Z_1, &Sig_Z_2, &Sig_Z_3, &Sig_Z_4}; });
inline constexpr Channel_View Sig_Pol([] {
    return std::array<float*, 5>{&Sig_Pol_0, &Sig_Pol_1, &Sig_Pol_2, &Sig_Pol_3, &Sig_Pol_4};
});
// Width in mass of each channel.
inline constexpr Channel_View Sig_A([] {
    return std::array<float*, 7>{&Sig_A_0, &Sig_A_1, &Sig_A_2, &Sig_A_3, &Sig_A_4, &Sig_A_5, &Sig_A_6};
});
// Valley curvature (working copies) of the asymmetric channels 1..4.
inline constexpr Channel_View Curv([] { return std::array<float*, 5>{nullptr, &Curv_1, &Curv_2, &Curv_3, &Curv_4}; });
