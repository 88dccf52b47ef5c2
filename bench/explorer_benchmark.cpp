// Throughput of fission-yields-explore: 64 varied cases (neutrons, protons
// and alphas on actinide targets, spontaneous fission, compound nuclei at
// fixed excitation or above the barrier) run on 1, 2, 4 and all threads.
// Calculations alone, and as the program runs them: calculated, rendered as
// CSV with every nuclide and handed on in case order.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "driver/program_setup.h"
#include "explorer/explorer_run.h"
#include "input/case_file.h"
#include "results/run_calculation.h"

namespace {

using fission::Case;
using fission::Projectile;

std::vector<Case> Varied_Cases() {
    std::vector<Case> cases;
    const fission::Nuclide neutron_targets[] = {{92, 233}, {92, 235}, {92, 238}, {94, 239},
                                                {94, 241}, {93, 237}, {90, 232}, {95, 241}};
    for (const fission::Nuclide& target : neutron_targets)
        for (double E : {0.0253e-6, 0.5, 2.0, 5.0, 14.0}) cases.push_back({target, Projectile::neutron, E, 0});
    for (double E : {8.0, 12.0, 20.0, 30.0}) {
        cases.push_back({{92, 238}, Projectile::proton, E, 0});
        cases.push_back({{90, 232}, Projectile::proton, E, 0});
    }
    for (double E : {25.0, 35.0}) {
        cases.push_back({{90, 232}, Projectile::alpha, E, 0});
        cases.push_back({{92, 238}, Projectile::alpha, E, 0});
    }
    for (const fission::Nuclide sf : {fission::Nuclide{98, 252}, {94, 240}, {96, 244}, {100, 256}})
        cases.push_back({sf, Projectile::spontaneous, 0, 0});
    for (int i = 0; i < 4; ++i) {
        cases.push_back({{92, 236}, Projectile::excitation, 6.0 + 2 * i, 4.0 * i});
        cases.push_back({{94, 240}, Projectile::above_barrier, 0.5 * (1 << i), 0});
    }
    return cases;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        Prepare_Model(stderr);
        return Varied_Cases();
    }();
    return cases;
}

void Report_Rate(benchmark::State& state, std::size_t failed) {
    state.counters["calculations/s"] =
        benchmark::Counter(static_cast<double>(Cases().size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["failed"] = static_cast<double>(failed);
}

void BM_Calculations(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    std::size_t failed = 0;
    for (auto _ : state) {
        failed = 0;
        fission::Run_Cases(Cases(), jobs, [&](std::size_t, fission::Outcome& o) { failed += !o.result; });
    }
    Report_Rate(state, failed);
}

void BM_Explorer_Csv(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    fission::Explorer_Options options;
    options.format = fission::Output_Format::csv;
    const std::unique_ptr<fission::Report_Writer> writer = fission::Make_Report_Writer(options.format);
    const fission::Run_Description run;
    const fission::Case_Renderer render = [&](std::size_t i, const Case& c, const fission::Outcome& o) {
        return fission::Render_Case(i, c, o, options, *writer, run);
    };
    std::size_t failed = 0, bytes = 0;
    const fission::Case_Collector collect = [&](fission::Case_Text& t) {
        failed += !t.has_result;
        bytes += t.text.size();
    };
    for (auto _ : state) {
        failed = 0;
        fission::Thread_Distribution().Run(Cases(), jobs, nullptr, render, collect);
    }
    Report_Rate(state, failed);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void Thread_Counts(benchmark::internal::Benchmark* b) {
    for (int jobs : {1, 2, 4}) b->Arg(jobs);
    if (fission::Default_Jobs() > 4) b->Arg(fission::Default_Jobs());
}

BENCHMARK(BM_Calculations)->Apply(Thread_Counts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Explorer_Csv)->Apply(Thread_Counts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
