// Timings of one calculation for U-236 at 6 MeV and of each of its stages.
//
// A stage is timed on the state that a full calculation left behind; each
// stage reads only what earlier stages wrote, so repeating it costs what it
// costs within a calculation.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "calculation/u_yields.h"
#include "driver/console.h"
#include "driver/program_setup.h"

namespace {

std::string Console_Sink;  // the calculation's console output, discarded

void Prepare_Once() {
    static bool prepared = false;
    if (!prepared) {
        Prepare_Model();
        prepared = true;
    }
    Console_Capture(&Console_Sink);
}

void Run_Full_Calculation() {
    U_Yields(92, 236, 6.0f, 0.0f);
    Console_Sink.clear();
}

void BM_U_Yields(benchmark::State& state) {
    Prepare_Once();
    for (auto _ : state) Run_Full_Calculation();
}
BENCHMARK(BM_U_Yields)->Unit(benchmark::kMillisecond);

// Runs the stages before the one timed, as a calculation would, and keeps
// the calculation's working arrays allocated for it.
void Prepare_Stages() {
    Prepare_Once();
    Run_Full_Calculation();
    Setup_Deformation_Tables(92, 236);
    Entrance_Channel_Barriers(6.0f);
    Channel_Energetics();
    Channel_Yields();
}

template <void (*Stage)()>
void BM_Stage(benchmark::State& state) {
    Prepare_Stages();
    for (auto _ : state) {
        Stage();
        Console_Sink.clear();
    }
    Release_Working_Arrays();
}

void Setup_Stage() { Setup_Deformation_Tables(92, 236); }
void Barrier_Stage() { Entrance_Channel_Barriers(6.0f); }
void Yield_Stage() { Channel_Yields(); }
void Spin_Stage() { Fragment_Spin(0.0f); }

BENCHMARK_TEMPLATE(BM_Stage, Setup_Stage)->Name("Setup_Deformation_Tables")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Stage, Barrier_Stage)->Name("Entrance_Channel_Barriers")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Stage, Channel_Energetics)->Name("Channel_Energetics")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Stage, Yield_Stage)->Name("Channel_Yields")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Stage, Fragment_Excitation)->Name("Fragment_Excitation")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Stage, Spin_Stage)->Name("Fragment_Spin")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Stage, Charge_Distributions)->Name("Charge_Distributions")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Stage, Isotopic_Key_Table)->Name("Isotopic_Key_Table")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
