// The pool that runs a run's cases: results in order whatever the threads,
// a failure stops the run, and the threads stay for the next run.

#include "cases/case_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fission {
namespace {

// Work whose time varies with i, so that results finish out of order.
int Slow_Square(std::size_t i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200 * ((i * 7) % 5)));
    return static_cast<int>(i * i);
}

TEST(CasePool, DeliversEveryResultInOrderOnTheCallingThreadWhateverTheThreads) {
    for (int threads : {1, 2, 5}) {
        Case_Pool pool(threads);
        std::vector<std::size_t> order;
        std::vector<int> results;
        const std::thread::id caller = std::this_thread::get_id();
        pool.Run_In_Order<int>(40, Slow_Square, [&](std::size_t i, int& r) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            order.push_back(i);
            results.push_back(r);
        });
        ASSERT_EQ(order.size(), 40u) << threads;
        for (std::size_t i = 0; i < 40; ++i) {
            EXPECT_EQ(order[i], i);
            EXPECT_EQ(results[i], static_cast<int>(i * i));
        }
    }
}

TEST(CasePool, RunsTheWorkOnItsOwnThreadsAndKeepsThemForTheNextRun) {
    Case_Pool pool(3);
    std::mutex mutex;
    std::set<std::thread::id> first, second;
    auto run = [&](std::set<std::thread::id>& seen) {
        pool.Run_In_Order<int>(
            30,
            [&](std::size_t i) {
                std::lock_guard<std::mutex> lock(mutex);
                seen.insert(std::this_thread::get_id());
                return Slow_Square(i);
            },
            [](std::size_t, int&) {});
    };
    run(first);
    run(second);
    EXPECT_LE(first.size(), 3u);
    EXPECT_EQ(first.count(std::this_thread::get_id()), 0u);
    for (const std::thread::id& id : second) EXPECT_EQ(first.count(id), 1u);
}

TEST(CasePool, WithOneThreadTheWorkRunsOnTheCaller) {
    Case_Pool pool(1);
    std::thread::id worker;
    pool.Run_In_Order<int>(
        1, [&](std::size_t) { worker = std::this_thread::get_id(); return 0; }, [](std::size_t, int&) {});
    EXPECT_EQ(worker, std::this_thread::get_id());
}

TEST(CasePool, AFailedDeliveryStopsTheRunAndNothingMoreStarts) {
    Case_Pool pool(4);
    std::atomic<std::size_t> started{0};
    std::size_t delivered = 0;
    EXPECT_THROW(pool.Run_In_Order<int>(
                     1000,
                     [&](std::size_t i) {
                         ++started;
                         return Slow_Square(i);
                     },
                     [&](std::size_t i, int&) {
                         ++delivered;
                         if (i == 2) throw std::runtime_error("disk full");
                     }),
                 std::runtime_error);
    EXPECT_EQ(delivered, 3u);
    // At most a window of work beyond what was delivered.
    EXPECT_LE(started.load(), 3u + 2 * 4);
    // The pool still serves a run after the failure.
    std::size_t again = 0;
    pool.Run_In_Order<int>(10, Slow_Square, [&](std::size_t, int&) { ++again; });
    EXPECT_EQ(again, 10u);
}

// With more results waiting per thread, the threads go on past a slow
// first work as far as the window reaches, and no further.
TEST(CasePool, TheWaitingResultsPerThreadSetHowFarTheWorkRunsAhead) {
    Case_Pool pool(2, 8);
    std::atomic<std::size_t> started{0};
    std::mutex mutex;
    std::size_t most_ahead = 0;  // the highest work started
    bool passed_by = false;
    pool.Run_In_Order<int>(
        40,
        [&](std::size_t i) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                most_ahead = std::max(most_ahead, i);
            }
            ++started;
            if (i == 0) {
                // Held up until 15 more (the rest of a window of 2 x 8) have started.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (started < 16 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                passed_by = started >= 16;
                const std::lock_guard<std::mutex> lock(mutex);
                EXPECT_LE(most_ahead, 15u);
            }
            return Slow_Square(i);
        },
        [](std::size_t, int&) {});
    EXPECT_TRUE(passed_by);
    EXPECT_EQ(started.load(), 40u);
}

TEST(CasePool, AFailedWorkReachesTheCallerInItsTurn) {
    Case_Pool pool(3);
    std::vector<std::size_t> delivered;
    try {
        pool.Run_In_Order<int>(
            20,
            [](std::size_t i) {
                if (i == 5) throw std::runtime_error("work 5 failed");
                return Slow_Square(i);
            },
            [&](std::size_t i, int&) { delivered.push_back(i); });
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "work 5 failed");
    }
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace fission
