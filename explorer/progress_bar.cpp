#include "explorer/progress_bar.h"

#include <unistd.h>

#include <string>

namespace fission {

namespace {

constexpr int Bar_Width = 40;

}  // namespace

Progress_Bar::Progress_Bar(std::FILE* stream, std::size_t total, bool shown)
    : stream_(stream), total_(total), allowed_(shown && total > 0), start_(std::chrono::steady_clock::now()) {}

Progress_Bar::~Progress_Bar() { Clear(); }

void Progress_Bar::Update(std::size_t done) {
    if (!allowed_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (!started_ && total_ <= Few_Cases && seconds < 1.0) return;
    started_ = true;
    const int filled = static_cast<int>(Bar_Width * done / total_);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(Bar_Width - filled), '.');
    std::fprintf(stream_, "\r[%s] %zu/%zu cases, %.0f s", bar.c_str(), done, total_, seconds);
    std::fflush(stream_);
    drawn_ = true;
}

void Progress_Bar::Clear() {
    if (!drawn_) return;
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
    drawn_ = false;
}

bool Is_Terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace fission
