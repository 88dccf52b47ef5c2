// The ENDF-6 text of a material the size of an evaluator's library entry:
// 100 incident energies of about 1000 products each (some 5 MB), with
// yields spread over twelve decades as a model's are.  Bytes per second of
// Write_Endf6, which checks and formats every number.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "endf/endf_writer.h"
#include "endf/fission_yield_data.h"

namespace {

using fission::Energy_Yields;
using fission::Fission_Yield_Material;
using fission::Product_Yield;

// Gaussian mass and charge distributions about A = 96 and 138, Z/A of the
// fissioning U-236, down to 1e-12 per fission; in the order the explorer
// gives them, by Z and then A.
Energy_Yields Yields_At(double energy_eV) {
    Energy_Yields e;
    e.energy_eV = energy_eV;
    const double broadening = 1.0 + energy_eV / 2.0e7;
    for (std::int32_t Z = 24; Z <= 68; ++Z)
        for (std::int32_t A = 2 * Z; A <= 3 * Z; ++A) {
            const double mass = 0.03 * (std::exp(-std::pow((A - 96) / (5.5 * broadening), 2) / 2) +
                                        std::exp(-std::pow((A - 138) / (5.0 * broadening), 2) / 2));
            const double y = mass * std::exp(-std::pow((Z - A * 92.0 / 236.0) / 0.55, 2) / 2);
            if (y < 1e-12) continue;
            e.products.push_back({1000 * Z + A, 0, y, 0.021 * y + 1e-13});
        }
    e.ternary = {{1001, 0, 3.7e-5, 1.1e-6}, {2004, 0, 1.9e-3, 4.0e-5}, {2006, 0, 4.1e-5, 1.2e-6}};
    return e;
}

Fission_Yield_Material Library_Material() {
    Fission_Yield_Material m;
    m.tape_title = "Model yields of U-235 with neutrons";
    m.MAT = 9228;
    m.ZA = 92235;
    m.AWR = 233.0248;
    for (int k = 0; k < 100; ++k) m.independent.push_back(Yields_At(1.0e-5 * std::pow(1.0e12, k / 99.0)));
    return m;
}

void BM_Write_Endf6(benchmark::State& state) {
    const Fission_Yield_Material material = Library_Material();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string tape = fission::Write_Endf6(material);
        bytes += tape.size();
        benchmark::DoNotOptimize(tape.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Write_Endf6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
