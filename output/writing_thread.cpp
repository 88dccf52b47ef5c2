#include "output/writing_thread.h"

#include <utility>

namespace fission {

Writing_Thread::Writing_Thread() : thread_([this] { Work(); }) {}

Writing_Thread::~Writing_Thread() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Writing_Thread::Hand(std::function<void()> piece) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
        pieces_.push_back(std::move(piece));
    }
    changed_.notify_all();
}

void Writing_Thread::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || (pieces_.empty() && !busy_); });
    if (failure_) std::rethrow_exception(failure_);
}

void Writing_Thread::Rethrow_Failure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
}

void Writing_Thread::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !pieces_.empty(); });
        if (stopping_) return;
        std::function<void()> piece = std::move(pieces_.front());
        pieces_.pop_front();
        busy_ = true;
        lock.unlock();
        std::exception_ptr failed;
        try {
            piece();
        } catch (...) {
            failed = std::current_exception();
        }
        piece = nullptr;  // what it holds is freed outside the lock
        lock.lock();
        busy_ = false;
        if (failed) {
            failure_ = failed;
            pieces_.clear();
        }
        changed_.notify_all();
    }
}

}  // namespace fission
