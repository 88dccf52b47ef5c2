#include "neutrons/threshold_store.h"

#include <utility>

namespace fission {

Neutron_Cascade::Known_Thresholds Threshold_Store::Lend() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (idle_.empty()) return {};
    Neutron_Cascade::Known_Thresholds thresholds = std::move(idle_.back());
    idle_.pop_back();
    return thresholds;
}

void Threshold_Store::Give_Back(Neutron_Cascade::Known_Thresholds thresholds) {
    // A case that failed half-way may give back nothing.
    if (thresholds.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(thresholds));
}

}  // namespace fission
