#pragma once
// Unnormalised weight of one fission channel.

// E: energy above the channel's barrier; E_0: the same for channel 0;
// T_y: yield temperature of the channel; T: its temperature at the barrier.
// Never negative; exactly 0 far below the barrier.
float U_Mode_Weight(float E, float E_0, float T_y, float T);
