#include "python/parameter_sessions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "driver/program_setup.h"
#include "input/input_error.h"

namespace fission {

namespace {

bool Same(const std::vector<Parameter_Override>& a, const std::vector<Parameter_Override>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Parameter_Override& x, const Parameter_Override& y) {
                          // Bit for bit: -0 and 0 are different parameters to the calculation.
                          return x.name == y.name && std::memcmp(&x.value, &y.value, sizeof x.value) == 0;
                      });
}

void Check_Names(const std::vector<Parameter_Override>& sorted) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        Find_Model_Parameter(sorted[i].name);
        if (i > 0 && sorted[i].name == sorted[i - 1].name)
            throw Input_Error("model parameter " + Quoted(sorted[i].name) + " is set twice");
    }
}

}  // namespace

Parameter_Session::Parameter_Session(Parameter_Sessions* owner, std::vector<Parameter_Change> changes)
    : owner_(owner), changes_(std::move(changes)) {}

Parameter_Session::Parameter_Session(Parameter_Session&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), changes_(std::move(other.changes_)) {}

Parameter_Session::~Parameter_Session() {
    if (owner_) owner_->Leave();
}

Parameter_Session Parameter_Sessions::Enter(std::vector<Parameter_Override> overrides) {
    std::sort(overrides.begin(), overrides.end(),
              [](const Parameter_Override& a, const Parameter_Override& b) { return a.name < b.name; });
    Check_Names(overrides);
    Prepare_Model();

    std::unique_lock<std::mutex> lock(mutex_);
    const auto may_join = [&] { return sessions_ > 0 && Same(in_force_, overrides); };
    if (!(may_join() && waiting_ == 0)) {
        ++waiting_;
        changed_.wait(lock, [&] { return sessions_ == 0 || may_join(); });
        --waiting_;
    }
    if (sessions_ == 0) {
        if (!overrides.empty()) applied_.emplace(overrides);
        in_force_ = std::move(overrides);
    }
    ++sessions_;
    return Parameter_Session(this, applied_ ? applied_->Changes() : std::vector<Parameter_Change>{});
}

void Parameter_Sessions::Leave() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (--sessions_ == 0) {
            applied_.reset();
            in_force_.clear();
        }
    }
    changed_.notify_all();
}

}  // namespace fission
