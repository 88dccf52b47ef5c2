#include "cases/case_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>


namespace fission {

// What the pool's threads and the caller share during one run.
struct Case_Pool::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool closing = false;
    // The run under way, if any.
    const std::function<void(std::size_t)>* produce = nullptr;
    std::size_t count = 0, window = 0;
    std::size_t next = 0;        // the next index to start
    std::size_t delivered = 0;   // indices below it are handed on
    std::size_t running = 0;     // works started and not finished
    bool stopping = false;       // a failure: start nothing more
    std::vector<char> done;      // per slot of the window: its result is there
};

Case_Pool::Case_Pool(int threads, int waiting_per_thread)
    : threads_(std::max(threads, 1)), waiting_per_thread_(std::max(waiting_per_thread, 1)), shared_(new Shared) {
    if (threads_ == 1) return;
    for (int t = 0; t < threads_; ++t) workers_.emplace_back([this] { Work(); });
}

Case_Pool::~Case_Pool() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->closing = true;
    }
    shared_->changed.notify_all();
    for (std::thread& w : workers_) w.join();
    delete shared_;
}

void Case_Pool::Work() {
    Shared& s = *shared_;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] {
            return s.closing || (s.produce && !s.stopping && s.next < s.count && s.next < s.delivered + s.window);
        });
        if (s.closing) return;
        const std::size_t i = s.next++;
        ++s.running;
        const std::function<void(std::size_t)>& produce = *s.produce;
        lock.unlock();
        produce(i);
        lock.lock();
        s.done[i % s.window] = 1;
        --s.running;
        s.changed.notify_all();
    }
}

void Case_Pool::Run_Window(std::size_t count, std::size_t window, const std::function<void(std::size_t)>& produce,
                           const std::function<void(std::size_t)>& hand_on) {
    if (workers_.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            produce(i);
            hand_on(i);
        }
        return;
    }
    Shared& s = *shared_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.produce = &produce;
        s.count = count;
        s.window = window;
        s.next = s.delivered = 0;
        s.stopping = false;
        s.done.assign(window, 0);
    }
    s.changed.notify_all();
    // Ends the run: nothing more starts, and the work under way finishes
    // before its slots go away.
    const auto finish = [&] {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.stopping = true;
        s.changed.wait(lock, [&] { return s.running == 0; });
        s.produce = nullptr;
    };
    try {
        for (std::size_t i = 0; i < count; ++i) {
            {
                std::unique_lock<std::mutex> lock(s.mutex);
                s.changed.wait(lock, [&] { return s.done[i % window] != 0; });
            }
            hand_on(i);
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.done[i % window] = 0;
                s.delivered = i + 1;
            }
            s.changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

int Default_Jobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace fission
