#pragma once
// The neutron thresholds of fragment nuclei, kept from case to case.
//
// A threshold E_k of a nucleus follows from its separation energies and the
// temperatures of its daughters alone: the same in every case and for every
// parameter set of the yields, and a fifth of a neutron-induced case's time
// to work out.  The cases of a run borrow the thresholds earlier cases
// worked out and give them back, more of them, when they are done; each
// table is used by one case at a time, so that no look-up waits on a lock.
// Borrowed thresholds give a case's results bit for bit (the cascade still
// asks its data for every nucleus it would have asked for, neutron_cascade.h).

#include <mutex>
#include <vector>

#include "neutrons/neutron_cascade.h"

namespace fission {

class Threshold_Store {
public:
    // A table that a finished case gave back, or an empty one.
    Neutron_Cascade::Known_Thresholds Lend();
    // Keeps `thresholds` for a later case.
    void Give_Back(Neutron_Cascade::Known_Thresholds thresholds);

private:
    std::mutex mutex_;
    std::vector<Neutron_Cascade::Known_Thresholds> idle_;  // tables no case holds
};

// Thresholds lent to one case for as long as it lives, given back when it ends.
class Borrowed_Thresholds {
public:
    // Without a store the case starts from none and keeps nothing.
    explicit Borrowed_Thresholds(Threshold_Store* store) : store_(store) {
        if (store_) thresholds_ = store_->Lend();
    }
    ~Borrowed_Thresholds() {
        if (store_) store_->Give_Back(std::move(thresholds_));
    }
    Borrowed_Thresholds(const Borrowed_Thresholds&) = delete;
    Borrowed_Thresholds& operator=(const Borrowed_Thresholds&) = delete;

    Neutron_Cascade::Known_Thresholds& Table() { return thresholds_; }

private:
    Threshold_Store* store_;
    Neutron_Cascade::Known_Thresholds thresholds_;
};

}  // namespace fission
