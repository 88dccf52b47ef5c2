#pragma once
// The threads that run the cases of a run: a fixed number, started once and
// kept for the whole run, so that each keeps the memory of its calculations
// (the calculation's arrays, the prompt neutrons' tables) from one case to
// the next.  Everything a case needs (its calculation, its neutrons and
// isomers, and whatever the caller does with the result, such as writing
// its text) runs as one piece of work on one thread of the pool: N threads
// are N busy cores, and no more.
//
// Results are handed back on the calling thread in the order of the work,
// as soon as each and all before it are done; a few per thread wait to be
// handed back (two unless the caller says otherwise: a case's text can be
// megabytes), so that memory does not grow with the number of cases and
// stays small per thread.  More of them let the threads go on past a slow
// case while it holds up the order.  With one thread the work runs on the
// calling thread itself.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace fission {

class Case_Pool {
public:
    // `threads` at least 1; at most `waiting_per_thread` (at least 1)
    // results per thread wait to be handed back.
    explicit Case_Pool(int threads, int waiting_per_thread = 2);
    // Waits for the work under way.
    ~Case_Pool();
    Case_Pool(const Case_Pool&) = delete;
    Case_Pool& operator=(const Case_Pool&) = delete;

    int Threads() const { return threads_; }

    // Runs work(i) for i = 0 .. count - 1 on the pool and hands each result
    // to deliver(i, result) on the calling thread in the order of i.  An
    // exception of a work or of a delivery stops the run: the work under
    // way finishes, nothing more starts, and the exception goes on to the
    // caller (the first in the order of i).
    template <typename Result>
    void Run_In_Order(std::size_t count, const std::function<Result(std::size_t)>& work,
                      const std::function<void(std::size_t, Result&)>& deliver);

private:
    struct Shared;
    // The untyped run: produce(i) runs on the pool and leaves its result in
    // the window's slot i % window; hand_on(i) runs on the caller in order.
    void Run_Window(std::size_t count, std::size_t window, const std::function<void(std::size_t)>& produce,
                    const std::function<void(std::size_t)>& hand_on);
    void Work();

    int threads_;
    int waiting_per_thread_;
    Shared* shared_;
    std::vector<std::thread> workers_;
};

// The number of threads to use by default: the machine's cores.
int Default_Jobs();

template <typename Result>
void Case_Pool::Run_In_Order(std::size_t count, const std::function<Result(std::size_t)>& work,
                             const std::function<void(std::size_t, Result&)>& deliver) {
    const std::size_t window = static_cast<std::size_t>(waiting_per_thread_) * static_cast<std::size_t>(threads_);
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr failure;
    };
    std::vector<Slot> slots(std::min(window, count));
    Run_Window(
        count, window,
        [&](std::size_t i) {
            Slot& slot = slots[i % window];
            try {
                slot.result.emplace(work(i));
            } catch (...) {
                slot.failure = std::current_exception();
            }
        },
        [&](std::size_t i) {
            Slot& slot = slots[i % window];
            if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
            Result result = std::move(*slot.result);
            slot.result.reset();
            deliver(i, result);
        });
}

}  // namespace fission
