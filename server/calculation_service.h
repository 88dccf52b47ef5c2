#pragma once
// The calculations of the server: run on a fixed set of threads of their
// own, at most a given number waiting, and kept in a bounded cache (least
// recently used first out) under the case's canonical key, so that a
// repeated request costs a look-up.  A request for a case already being
// calculated waits for that calculation instead of starting another.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cases/case_result.h"
#include "cases/sampling.h"
#include "presentation/case_report.h"
#include "presentation/endf_output.h"
#include "presentation/report_writers.h"
#include "results/case.h"
#include "server/comparison.h"
#include "server/lru_cache.h"

namespace fission {

// One case calculated as `fission-yields-explore` calculates it by
// default (the prompt neutrons, the chances of multiple-chance fission)
// and, when asked, with its isomers and beta decay as `--isomers` does:
// its report with every table, an error and no tables when the calculation
// has no finite result; the description of the run; what a comparison
// with an evaluated file reads; and the yields an ENDF-6 file of the case's
// material holds at its energy, for a case that such a file can hold.
// Documents are rendered from the report when asked for: the whole one
// (1 MB) takes as long as half the calculation, and a page asks for the
// tables it draws.
struct Calculated_Case {
    Case_Report report;
    Run_Description run;
    Comparison_Model comparison;
    std::optional<Endf6_Energy> endf;
    std::string endf_refusal;  // why there are none, for a case with a result
    double seconds = 0;  // taken by the calculation and its report
};
using Shared_Calculation = std::shared_ptr<const Calculated_Case>;

// What to calculate: the case, and whether with its isomers and beta decay,
// and with the case calculated again for `samples` parameter sets drawn
// from the prior (cases/sampled_case.h, by `seed`): then the report has the
// uncertainty tables too (presentation/uncertainty_tables.h), without the
// sensitivities, which the API does not answer.
struct Calculation_Request {
    Case input;
    bool isomers = false;
    bool delayed_neutron_groups = false;  // with the isomers: the delayed neutrons' group fits too
    std::size_t samples = 0;              // 0: none
    std::uint64_t seed = 1;
};

struct Service_Limits {
    int jobs = 1;                    // calculations at once, each on a thread of its own
    std::size_t waiting = 32;        // calculations queued beyond those running before requests are refused
    std::size_t cache_entries = 64;  // cases kept
};

// Refused for want of capacity: the queue is full, or the service is stopping.
struct Busy_Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The explorer's document of a calculated case in that format.
std::string Case_Document(const Calculated_Case& calculated, Output_Format format);

class Calculation_Service {
public:
    // Starts the threads; each first calculates a case of its own, not
    // kept, so that no request pays for a thread's first calculation.
    // The isomers requests ask for come from `decay_data`.
    explicit Calculation_Service(const Service_Limits& limits,
                                 fission::Decay_Data decay_data = fission::Decay_Data::Evaluated);
    // Stops the threads; requests still queued get a Busy_Error.
    ~Calculation_Service();
    Calculation_Service(const Calculation_Service&) = delete;
    Calculation_Service& operator=(const Calculation_Service&) = delete;

    // The case calculated (validate it first: results/case.h) and kept.
    // Blocks until it is; Busy_Error when the queue is full.  The decay
    // data of the isomers (NUBASE2020 and the built-in evaluated table) are
    // read with the first request for them.
    Shared_Calculation Calculated(const Calculation_Request& request);

    // The same without waiting: the cached calculation, or the one queued,
    // kept in the cache when `keep` (a request of many cases keeps none, so
    // that it does not push out the cases a page shows).
    std::shared_future<Shared_Calculation> Requested(const Calculation_Request& request, bool keep);

    // The decay data of the isomers, read once (std::runtime_error when
    // they cannot be: the server's data, not a request, is at fault).
    std::shared_ptr<const Isomer_Settings> Decay_Data();

    // The prior distribution of the model's parameters that samples are
    // drawn from, read once (std::runtime_error as Decay_Data).
    std::shared_ptr<const Parameter_Distribution> Prior();

    // Calculations at once.
    int Jobs() const { return static_cast<int>(workers_.size()); }

    // Calculations run so far (not served from the cache).
    std::size_t Calculations_Run() const;

private:
    struct Job {
        Calculation_Request request;
        std::string key;  // in the cache; empty for a job not kept
        std::promise<Shared_Calculation> result;
    };

    // Queues the job; Busy_Error when the queue is full.  Holds the lock.
    std::shared_future<Shared_Calculation> Queue(const Calculation_Request& request, const std::string& key);
    void Work();
    Shared_Calculation Run(const Calculation_Request& request);
    // The uncertainty tables of the samples added to the report of the case's central calculation.
    void Add_Samples(const Calculation_Request& request, const Case_Settings& settings, const Case_Result& central,
                     Case_Report& report);

    const std::size_t waiting_limit_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    Lru_Cache<std::shared_future<Shared_Calculation>> cache_;
    std::deque<Job> queue_;
    std::size_t calculations_run_ = 0;
    bool stopping_ = false;
    fission::Decay_Data decay_data_choice_;  // (the class names its function Decay_Data)
    std::once_flag decay_data_read_;
    std::shared_ptr<const Isomer_Settings> decay_data_;
    std::once_flag prior_read_;
    std::shared_ptr<const Parameter_Distribution> prior_;
    // The fragments' neutron thresholds, kept from answer to answer.
    const std::shared_ptr<Threshold_Store> thresholds_ = std::make_shared<Threshold_Store>();
    std::vector<std::thread> workers_;
};

}  // namespace fission
