#pragma once
// One thread that does pieces of writing (a file's formatting and its
// writing) in the order they are handed, so that the thread handing them
// goes on with its own work meanwhile.  The first piece that throws ends
// the writing: the pieces after it are dropped, and its exception, as it
// was thrown, reaches the handing thread at its next Hand or Wait.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace fission {

class Writing_Thread {
public:
    Writing_Thread();
    // Drops the pieces not begun and waits for the one under way, so that
    // an output being abandoned is removed only once nothing writes to it.
    ~Writing_Thread();
    Writing_Thread(const Writing_Thread&) = delete;
    Writing_Thread& operator=(const Writing_Thread&) = delete;

    // Hands `piece` on; rethrows instead the exception of an earlier piece.
    void Hand(std::function<void()> piece);
    // Waits until every piece handed is done; rethrows the exception of
    // the one that failed.
    void Wait();
    // Rethrows the exception of a piece that has failed, without waiting.
    void Rethrow_Failure();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> pieces_;  // handed, not begun
    bool busy_ = false;                          // a piece is under way
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace fission
