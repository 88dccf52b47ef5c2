// The server's time for an answer that is not in its cache: U-235 and
// thermal neutrons, the page's first request (the tables it draws first),
// its second (the nuclide tables), the whole document of the explorer, and
// where the time goes: the calculation, its report, the rendering.
//
//   cmake --build build --target server_benchmark && build/tests/server/server_benchmark

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "driver/program_setup.h"
#include "presentation/case_report.h"
#include "server/calculation_service.h"
#include "server/evaluated_files.h"
#include "server/request_handler.h"
#include "server/static_files.h"

namespace {

using namespace fission;

const char* const Thermal = "target=U-235&neutron=0.0253eV&spin=0";
// As web/src/js/main.js asks for them.
const char* const First_Tables =
    "summary,channels,mass_yields,element_yields,prompt_neutrons,post_neutron_mass_yields,neutrons_by_mass,"
    "neutron_multiplicity,fission_chances,combined_neutrons,combined_mass_yields,combined_element_yields,"
    "combined_neutrons_by_mass,combined_neutron_multiplicity";
const char* const Nuclide_Tables = "nuclide_yields,combined_nuclide_yields";

// A handler whose service keeps nothing, so that each request calculates.
struct Uncached {
    Calculation_Service calculations{{1, 8, 0}};
    Evaluated_Library evaluated{""};
    Static_Files page{""};
    Request_Handler handler{calculations, evaluated, page};
};

// The server's own time of an answer as its Server-Timing header says it:
// the calculation with its report, and the rendering (ms).
double Server_Milliseconds(const Http_Response& response) {
    double sum = 0;
    for (const auto& [name, value] : response.headers)
        if (name == "Server-Timing")
            for (std::size_t at = value.find("dur="); at != std::string::npos; at = value.find("dur=", at + 4))
                sum += std::strtod(value.c_str() + at + 4, nullptr);
    return sum;
}

// Wall time per request (with the hand-over to the calculation's thread and
// the freeing of the last answer's calculation, which a kept case does not
// pay) and the server's own time.
void Answer(benchmark::State& state, const std::string& target) {
    Prepare_Model(stderr);
    Uncached server;
    std::size_t bytes = 0;
    double server_ms = 0;
    for (auto _ : state) {
        const Http_Response response = server.handler.Handle("GET", target);
        if (response.status != 200) state.SkipWithError(response.body.c_str());
        bytes = response.body.size();
        server_ms += Server_Milliseconds(response);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["server_ms"] = benchmark::Counter(server_ms, benchmark::Counter::kAvgIterations);
}

void Page_First_Request(benchmark::State& state) {
    Answer(state, std::string("/api/calculate?") + Thermal + "&tables=" + First_Tables);
}
void Page_Nuclide_Request(benchmark::State& state) {
    Answer(state, std::string("/api/calculate?") + Thermal + "&tables=" + Nuclide_Tables);
}
void Whole_Document(benchmark::State& state) { Answer(state, std::string("/api/calculate?") + Thermal); }

const Case U235_Thermal{{92, 235}, Projectile::neutron, 2.53e-8, 0};

void Calculation_Alone(benchmark::State& state) {
    Prepare_Model(stderr);
    for (auto _ : state) benchmark::DoNotOptimize(Calculate_Case_Outcome(U235_Thermal, Case_Settings{}));
}

// The same in a process whose earlier cases have worked out the fragments'
// neutron thresholds, as a server's have.
void Calculation_After_Others(benchmark::State& state) {
    Prepare_Model(stderr);
    const Case_Settings settings;
    for (auto _ : state) benchmark::DoNotOptimize(Calculate_Case_Outcome(U235_Thermal, settings));
}

void Report_Alone(benchmark::State& state) {
    Prepare_Model(stderr);
    const Case_Outcome outcome = Calculate_Case_Outcome(U235_Thermal, Case_Settings{});
    for (auto _ : state)
        benchmark::DoNotOptimize(Build_Case_Report(1, U235_Thermal, outcome, Report_Settings_Of(Output_Format::json)));
}

BENCHMARK(Page_First_Request)->Unit(benchmark::kMillisecond);
BENCHMARK(Page_Nuclide_Request)->Unit(benchmark::kMillisecond);
BENCHMARK(Whole_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(Calculation_Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(Calculation_After_Others)->Unit(benchmark::kMillisecond);
BENCHMARK(Report_Alone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
