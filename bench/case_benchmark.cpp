// Timings of the runs users wait on most: the fixed program, and
// fission-yields-explore on U-235 with thermal and with 14 MeV neutrons
// written to a file, each as a whole process (its CPU time, every thread,
// user and system, start-up included); and the same work inside one
// process: the fixed program's calculation, and the two cases calculated
// with their prompt neutrons and chances.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calculation/u_yields.h"
#include "cases/case_result.h"
#include "driver/program_setup.h"
#include "model/console.h"

extern char** environ;

namespace {

using fission::Case;
using fission::Projectile;

// A folder of its own for the programs' output files, made once.
const std::string& Output_Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/case_benchmark.XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}

// Runs the program with its arguments, standard output discarded, and
// gives its CPU time (s); -1 if it could not run or failed.
double Process_Cpu_Seconds(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Process(benchmark::State& state, std::vector<std::string> command) {
    for (auto _ : state) {
        const double cpu = Process_Cpu_Seconds(command);
        if (cpu < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(cpu);
    }
}

std::vector<std::string> Explorer(const char* energy, const char* file) {
    return {EXPLORER_PATH, "--target", "U-235", "--neutron", energy, "-o", Output_Folder() + "/" + file};
}

thread_local std::string Console_Sink;  // the calculation's console output, discarded

void BM_Fixed_Calculation(benchmark::State& state) {
    Prepare_Model();
    Console_Capture(&Console_Sink);
    for (auto _ : state) {
        U_Yields(92, 236, 6.0f, 0.0f);
        Console_Sink.clear();
    }
}

void BM_Case(benchmark::State& state, Case c) {
    Prepare_Model(stderr);
    const fission::Case_Settings settings;
    for (auto _ : state) benchmark::DoNotOptimize(fission::Calculate_Case(c, settings));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Process/fission-yields", BM_Process, std::vector<std::string>{PROGRAM_PATH})
        ->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/explore_U235_thermal", BM_Process, Explorer("0.0253eV", "thermal.txt"))
        ->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/explore_U235_14MeV", BM_Process, Explorer("14MeV", "14MeV.txt"))
        ->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Calculation/U236_6MeV", BM_Fixed_Calculation)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Case/U235_thermal", BM_Case, Case{{92, 235}, Projectile::neutron, 0.0253e-6, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Case/U235_14MeV", BM_Case, Case{{92, 235}, Projectile::neutron, 14.0, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
