#include "server/calculation_service.h"

#include <algorithm>
#include <chrono>

#include "explorer/explorer_run.h"
#include "input/case_file.h"
#include "input/nuclides.h"
#include "results/case.h"
#include "results/run_calculation.h"
#include "server/calculation_query.h"

namespace fission {

Explorer_Options Explorer_Options_Of(const Case& c, Output_Format format) {
    std::vector<std::string> args{"fission-yields-explore", Strikes_Target(c.projectile) ? "--target" : "--compound",
                                  Nuclide_Name(c.nucleus), "--" + std::string(Projectile_Name(c.projectile))};
    if (c.projectile != Projectile::spontaneous) args.push_back(Exact_Text(c.energy_MeV));
    args.insert(args.end(), {"--spin", Exact_Text(c.spin), "--format", format == Output_Format::csv ? "csv" : "json"});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return Parse_Command_Line(static_cast<int>(argv.size()), argv.data()).options;
}

std::string Case_Document(const Calculated_Case& calculated, Output_Format format) {
    const std::unique_ptr<Report_Writer> writer = Make_Report_Writer(format);
    return writer->Document_Start(calculated.run) + writer->Case_Section(calculated.report, true) +
           writer->Document_End();
}

Calculation_Service::Calculation_Service(const Service_Limits& limits)
    : waiting_limit_(limits.waiting), cache_(limits.cache_entries) {
    const int jobs = std::max(limits.jobs, 1);
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
}

Calculation_Service::~Calculation_Service() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& w : workers_) w.join();
    for (Job& job : queue_) job.result.set_exception(std::make_exception_ptr(Busy_Error("the server is stopping")));
}

Shared_Calculation Calculation_Service::Calculated(const Case& c) {
    const std::string key = Canonical_Case_Key(c);
    std::shared_future<Shared_Calculation> result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const auto* cached = cache_.Find(key)) {
            result = *cached;
        } else {
            result = Queue(c, key);
            cache_.Insert(key, result);
        }
    }
    return result.get();
}

Shared_Calculation Calculation_Service::Recalculated(const Case& c) {
    std::shared_future<Shared_Calculation> result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result = Queue(c, "");
    }
    return result.get();
}

std::shared_future<Shared_Calculation> Calculation_Service::Queue(const Case& c, const std::string& key) {
    if (stopping_) throw Busy_Error("the server is stopping");
    if (queue_.size() >= waiting_limit_)
        throw Busy_Error("the server is busy: " + std::to_string(queue_.size()) +
                         " calculations are waiting; try again shortly");
    queue_.push_back({c, key, {}});
    queued_.notify_one();
    return queue_.back().result.get_future().share();
}

std::size_t Calculation_Service::Calculations_Run() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calculations_run_;
}

void Calculation_Service::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++calculations_run_;
        }
        try {
            job.result.set_value(Run(job.input, job.key.empty()));
        } catch (...) {
            // Not kept: the next request for the case tries again.
            if (!job.key.empty()) {
                std::lock_guard<std::mutex> lock(mutex_);
                cache_.Erase(job.key);
            }
            job.result.set_exception(std::current_exception());
        }
    }
}

Shared_Calculation Calculation_Service::Run(const Case& c, bool with_tables) {
    const auto start = std::chrono::steady_clock::now();
    const Explorer_Options options = Explorer_Options_Of(c, Output_Format::json);
    const Outcome outcome = Calculate_Outcome(c);
    auto calculated = std::make_shared<Calculated_Case>();
    calculated->report = Build_Case_Report(1, c, outcome, options.report, Report_Extensions(options));
    calculated->run = Describe_Run(options, {});
    calculated->json = Case_Document(*calculated, Output_Format::json);
    calculated->comparison = Comparison_Model_Of(calculated->report);
    if (!with_tables) calculated->report.tables = {};
    calculated->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return calculated;
}

}  // namespace fission
