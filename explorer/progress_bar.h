#pragma once
// A progress bar on a terminal for runs long enough to wait for: it appears
// once more than Few_Cases cases are asked for or the first second has
// passed, and is rubbed out at the end.  Nothing is drawn on a stream that
// is not a terminal (a log file, a pipe), so that output stays clean.

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace fission {

class Progress_Bar {
public:
    static constexpr std::size_t Few_Cases = 20;

    // `shown` says whether the stream may carry it (a terminal).
    Progress_Bar(std::FILE* stream, std::size_t total, bool shown);
    ~Progress_Bar();
    Progress_Bar(const Progress_Bar&) = delete;
    Progress_Bar& operator=(const Progress_Bar&) = delete;

    // `done` of the total cases are finished.
    void Update(std::size_t done);
    // Rubs out the bar, so that messages can follow on a clean line.
    void Clear();

private:
    std::FILE* stream_;
    std::size_t total_;
    bool allowed_, started_ = false, drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Whether the stream is a terminal.
bool Is_Terminal(std::FILE* stream);

}  // namespace fission
