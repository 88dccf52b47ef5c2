#pragma once
// The stages of U_Yields, in the order in which they run.  Each works on
// the shared state of calculation/shared_state.h.

#include <cstdint>

// Every fragment of a split keeps at least this many protons, neutrons and
// nucleons, and so does its partner: fragment proton numbers run from 10 to
// Z_CN - 10, and the nuclide tables are summed over N = 10 .. N_CN - 10 and
// Z = 10 .. Z_CN - 10.
constexpr int32_t Fewest_Nucleons = 10;

// Compound nucleus, working copies of the parameters, channel positions,
// tables of fragment deformation, deformation energy and charge polarisation.
void Setup_Deformation_Tables(int32_t Z, int32_t A);
// Position iteration, stiffness, energy above the fission barrier for the
// entrance kind, barriers of the seven channels and the energies above them.
void Entrance_Channel_Barriers(float E);
// Channel temperatures and widths, polarisation widths, shell damping
// (allocates W_Shell) and the shift of the asymmetric positions.
void Channel_Energetics();
// Damped polarisation, mass positions, normalised channel yields, the
// selected-channel check and the mass widths; false when the check ends
// the calculation (the widths are then not computed).
bool Channel_Yields();
// Fragment temperatures, excitation-energy sorting, odd-even amplitudes.
void Fragment_Excitation();
// Stores J_CN = X and fills the spin table J_Frag.
void Fragment_Spin(float X);
// Nuclide yields per channel and summed, the printed total, normalisation.
void Charge_Distributions();
// Key table of the cells above 1e-7 and the result line.
void Isotopic_Key_Table();
// Sets A_Pos_0..A_Pos_4 to the mass numbers whose mean proton number, the
// unchanged-density charge plus the current charge polarisation Z_Pol,
// equals Z_Pos_k: three fixed-point steps from the unpolarised guess (used
// by the barrier stage and again, on the damped polarisation, by the yield stage).
void Channel_Mass_Positions();
// Releases the working arrays that the calculation allocated itself.
void Release_Working_Arrays();
