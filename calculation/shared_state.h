#pragma once
// Shared state of the yield calculation: the driver's thirteen arrays, the
// per-channel tables and the scalars that the stages of U_Yields pass to one
// another.  Each quantity is declared once here, grouped by the stage that
// writes it.  Energies and temperatures in MeV, angular momenta in hbar,
// Z, N and A are nucleon numbers.  Channels are numbered 0..6.
//
// All shared quantities keep their values between calculations; every stage
// rewrites what it writes before a later stage reads it, except J_CN, which
// the barrier stage reads before the spin stage stores the new value.

#include <array>
#include <cstdint>

#include "numeric/bounded_array.h"

// ---- Arrays allocated by the driver, in this order, never freed ----
extern BoundedArray<float> Beta_Frag;   // (channel -1..6, fragment 1..2, Z 0..150) quadrupole deformation at scission
extern BoundedArray<float> E_Defo;      // (channel -1..4, fragment 1..2, Z 0..150) deformation energy of that fragment (MeV)
extern BoundedArray<float> Z_Pol;       // (channel 0..4, fragment 1..2, A 0..350) charge polarisation: mean Z minus unchanged-density Z
extern BoundedArray<float> T_Frag;      // (channel 0..4, fragment 1..2, A 0..350) fragment temperature (MeV)
extern BoundedArray<float> Delta_OE_Z;  // (channel 0..6, fragment 1..2, A 0..350) amplitude of the proton odd-even staggering
extern BoundedArray<float> Delta_OE_N;  // (channel 0..6, fragment 1..2, A 0..350) amplitude of the neutron odd-even staggering
extern BoundedArray<float> E_Frag;      // (channel 0..6, fragment 1..2, A 0..350) intrinsic excitation energy at scission (MeV)
extern BoundedArray<float> J_Frag;      // (channel 0..6, fragment 1..2, N 1..200, Z 1..150) rms angular momentum (hbar)
extern BoundedArray<float> BE_Macro;    // (N 0..203, Z 0..136) macroscopic binding energy (MeV, negative); 0 where absent
extern BoundedArray<float> BE_Exp;      // (N 0..203, Z 0..136) measured binding energy (MeV, negative); -1e11 where absent
extern BoundedArray<float> E_Shell;     // (N 0..203, Z 0..136) ground-state shell correction (MeV); 0 where absent
extern BoundedArray<float> Y_NZ;        // (N 0..200, Z 0..150) nuclide yield summed over the channels
extern BoundedArray<float> Y_NZ_Mode;   // (channel 0..6, N 0..200, Z 0..150) nuclide yield of each channel

// Allocates the thirteen arrays above, zero-filled, in their fixed order.
void Allocate_Shared_Arrays();

// ---- Compound nucleus (set-up stage; J_CN by the spin stage) ----
extern int32_t Z_CN;  // proton number of the compound nucleus
extern int32_t A_CN;  // mass number of the compound nucleus
extern int32_t N_CN;  // neutron number of the compound nucleus
extern float J_CN;    // angular momentum of the compound nucleus (hbar); the previous call's value until the spin stage

// ---- Channel positions (set-up stage; 1..4 shifted by the energetics stage) ----
extern float Z_Pos_0;  // proton number of the symmetric split, Z_CN/2
extern float Z_Pos_1;  // proton number of the heavy fragment carrying the shell of channel 1
extern float Z_Pos_2;  // the same for channel 2
extern float Z_Pos_3;  // the same for channel 3
extern float Z_Pos_4;  // proton number of the light fragment carrying the shell of channel 4

// ---- Entrance channel and barriers ----
extern float A_Pos_0;  // mass number of the fragment at Z_Pos_0 (recomputed by the yield stage)
extern float A_Pos_1;  // mass number of the fragment at Z_Pos_1
extern float A_Pos_2;  // mass number of the fragment at Z_Pos_2
extern float A_Pos_3;  // mass number of the fragment at Z_Pos_3
extern float A_Pos_4;  // mass number of the light fragment at Z_Pos_4
extern float DZ_Iter;  // charge polarisation of the last step of a position iteration
extern float A_Frag;   // scratch fragment mass: position iteration, then A_CN/2
extern float Stiff_Z;  // stiffness of the macroscopic potential against asymmetry, per unit charge squared (MeV)
extern float Stiff_A;  // the same per unit mass squared (MeV)
extern float E_Above_Bf;  // excitation energy of the compound nucleus above its fission barrier (MeV)
extern float S_N;      // neutron separation energy of the compound nucleus (MeV)
extern float S_P;      // proton separation energy of the compound nucleus (MeV)
extern float S_Alpha;  // alpha separation energy of the compound nucleus (MeV)
extern float E_Star;   // excitation energy of the compound nucleus for a projectile entrance (MeV)
extern float NZ_Dev;   // 1.64 - N_CN/Z_CN: neutron excess relative to the channel-1 reference
extern float Shell_1;  // shell effect of channel 1 at its barrier (MeV, negative lowers)
extern float Shell_2;  // shell effect of channel 2 at its barrier (MeV)
extern float Shell_3;  // shell effect of channel 3 at its barrier (MeV)
extern float Shell_4;  // shell effect of channel 4 at its barrier (MeV)
extern float Shell_1_Gain;    // proton-number-dependent gain of the channel-1 shell (MeV)
extern float Shell_1_From_2;  // contribution of the channel-2 shell to channel 1 (MeV)
extern float Sig_A_2;  // width of channel 2 in mass units (preliminary here, final in the yield stage)
extern float Sig_Z_2;  // width of channel 2 in charge units (preliminary here, final in the energetics stage)
extern float T_Eff_2;  // effective temperature of channel 2 (MeV); 0.5 for the preliminary width
extern float E_Macro_1;  // macroscopic energy at the position of channel 1 (MeV)
extern float E_Macro_2;  // the same for channel 2
extern float E_Macro_3;  // the same for channel 3
extern float E_Macro_4;  // the same for channel 4
extern float B_Ch_1;  // barrier of channel 1 relative to the macroscopic symmetric barrier (MeV)
extern float B_Ch_2;  // the same for channel 2
extern float B_Ch_3;  // the same for channel 3
extern float B_Ch_4;  // the same for channel 4 (9999 when closed)
extern float B_Ch_5;  // the same for channel 5
extern float B_Ch_6;  // the same for channel 6 (9999 when closed)
extern float B_Ch_5_Corr;  // extra barrier term of channel 5 (MeV)
extern float B_Ch_Min;     // lowest of 0 and the barriers of channels 1..6 (MeV)
extern float E_Above_0;  // energy above the barrier of channel 0 (MeV)
extern float E_Above_1;  // energy above the barrier of channel 1
extern float E_Above_2;  // energy above the barrier of channel 2
extern float E_Above_3;  // energy above the barrier of channel 3
extern float E_Above_4;  // energy above the barrier of channel 4
extern float E_Above_5;  // energy above the barrier of channel 5
extern float E_Above_6;  // energy above the barrier of channel 6
extern float E_Below_Sym;  // depth below the channel-0 barrier (MeV, 0 above it); per channel in the excitation stage
extern float E_Sym_Eff;    // energy above the channel-0 barrier, at least 0.1 (MeV)
extern int64_t I_Frag;     // loop counter over fragment proton numbers

// ---- Channel energetics ----
extern float T_Ch_0;  // temperature-like parameter of channel 0 at its barrier (MeV)
extern float T_Ch_1;  // the same for channel 1
extern float T_Ch_2;  // the same for channel 2
extern float T_Ch_3;  // the same for channel 3
extern float T_Ch_4;  // the same for channel 4
extern float T_Eff_0;  // T_Ch_0 with its zero-point term added in quadrature (MeV)
extern float T_Eff_1;  // the same for channel 1
extern float T_Eff_3;  // the same for channel 3
extern float T_Eff_4;  // the same for channel 4
extern float T_Pol;    // temperature of the charge-polarisation mode (MeV)
extern float T_Yield_Ch1;  // yield temperature of channel 1 handed to the yield stage (MeV)
extern float Z_Frag;     // proton number of each fragment of the symmetric split, Z_CN/2
extern float Stiff_Pol;  // stiffness of the charge-polarisation mode at the symmetric split (MeV per unit charge squared)
extern float Sig_Z_0;  // width of channel 0 in the asymmetry coordinate (charge units)
extern float Sig_Z_1;  // the same for channel 1
extern float Sig_Z_3;  // the same for channel 3
extern float Sig_Z_4;  // the same for channel 4
extern float Sig_Pol_0;  // width of the charge-polarisation distribution of channel 0 (charge units)
extern float Sig_Pol_1;  // the same for channel 1
extern float Sig_Pol_2;  // the same for channel 2
extern float Sig_Pol_3;  // the same for channel 3
extern float Sig_Pol_4;  // the same for channel 4
extern BoundedArray<float> W_Shell;  // (channel 0..6) shell-damping factor; allocated by the energetics stage, freed on return

// ---- Channel yields ----
extern std::array<float, 7> Yield_Mode;  // normalised relative yield of each channel; the seven add up to 1
extern float Yield_Sum;  // sum of the seven channel weights before normalisation
extern float Yield_Sel;  // yield of the selected channel, 1 when none is selected
extern float Sig_A_0;  // width of channel 0 in mass units
extern float Sig_A_1;  // the same for channel 1
extern float Sig_A_3;  // the same for channel 3
extern float Sig_A_4;  // the same for channel 4
extern float Sig_A_5;  // the same for channel 5
extern float Sig_A_6;  // the same for channel 6

// ---- Fragment excitation ----
extern int32_t I_Mode;  // index of the channel being processed (also shown in the mass-table warning)
extern float E_Diss;    // dissipated part of the descent energy of the channel last processed (MeV)

// ---- Key table and result ----
extern BoundedArray<int32_t> NZkey;  // (row 0..10000, column 0..3) keys (channel, N, Z) of the cells above 1e-7; allocated and freed by the last stage
extern int32_t N_cases;  // number of nuclide cells of a channel with a yield above 1e-7
