// Independent calculations on several threads at once: each thread has its
// own shared state and console, the tables and parameters are shared, and
// every result equals, byte for byte, the same calculation run alone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace {

struct Case {
    int32_t Z, A;
    float E, J;
};

// Light, heavy, cold and hot cases, and one that the calculation refuses.
const std::vector<Case> Cases = {{92, 236, 6.0f, 0.0f}, {94, 240, 12.0f, 3.0f}, {98, 252, 0.0f, 0.0f},
                                 {100, 258, 6.0f, 0.0f}, {92, 236, 30.0f, 10.0f}, {80, 180, 10.0f, 2.0f},
                                 {136, 336, 6.0f, 0.0f}, {90, 233, 5.5f, 1.5f}, {150, 400, 6.0f, 0.0f}};

TEST(Threads, ConcurrentCalculationsEqualTheSameCalculationsRunAlone) {
    Prepare_Fresh_Model();
    std::vector<std::string> alone;
    for (const Case& c : Cases) alone.push_back(Fresh_Calculation(c.Z, c.A, c.E, c.J));

    constexpr int Threads = 6, Rounds = 3;
    std::vector<std::vector<std::string>> results(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &results] {
            for (int round = 0; round < Rounds; ++round)
                for (std::size_t i = 0; i < Cases.size(); ++i) {
                    const Case& c = Cases[(i + static_cast<std::size_t>(t)) % Cases.size()];
                    results[t].push_back(Fresh_Calculation(c.Z, c.A, c.E, c.J));
                }
        });
    for (std::thread& w : workers) w.join();

    for (int t = 0; t < Threads; ++t)
        for (std::size_t r = 0; r < results[t].size(); ++r) {
            const std::size_t i = (r % Cases.size() + static_cast<std::size_t>(t)) % Cases.size();
            EXPECT_TRUE(results[t][r] == alone[i]) << "thread " << t << ", case " << Cases[i].Z << "/" << Cases[i].A;
        }
}

}  // namespace
