#include "server/calculation_service.h"

#include <algorithm>
#include <chrono>

#include "cases/sampled_case.h"
#include "input/input_error.h"
#include "presentation/uncertainty_tables.h"
#include "results/case.h"
#include "server/calculation_query.h"

namespace fission {

namespace {

// The page's first case: what a thread calculates before taking requests.
const Case Warm_Up_Case{{92, 235}, Projectile::neutron, 2.53e-8, 0.0};

std::string Cache_Key(const Calculation_Request& request) {
    return Canonical_Case_Key(request.input) + (request.isomers ? " isomers" : "") +
           (request.isomers && request.delayed_neutron_groups ? " groups" : "") +
           (request.samples > 0
                ? " samples " + std::to_string(request.samples) + " seed " + std::to_string(request.seed)
                : "");
}

// The quantities of calculation k of the plan (k >= 1: a sample), or why it has none.
Quantities_Outcome Sample_Outcome(const Case& c, const Sampling_Plan& plan, std::size_t k,
                                  const Case_Settings& settings) {
    try {
        return {Quantities_Of(Calculate_Case(c, plan.Settings_Of(k, settings))), ""};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

}  // namespace

std::string Case_Document(const Calculated_Case& calculated, Output_Format format) {
    const std::unique_ptr<Report_Writer> writer = Make_Report_Writer(format);
    return writer->Document_Start(calculated.run) + writer->Case_Section(calculated.report, true) +
           writer->Document_End();
}

Calculation_Service::Calculation_Service(const Service_Limits& limits, fission::Decay_Data decay_data)
    : waiting_limit_(limits.waiting), cache_(limits.cache_entries), decay_data_choice_(decay_data) {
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

Shared_Calculation Calculation_Service::Calculated(const Calculation_Request& request) {
    return Requested(request, true).get();
}

std::shared_future<Shared_Calculation> Calculation_Service::Requested(const Calculation_Request& request, bool keep) {
    const std::string key = Cache_Key(request);
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto* cached = cache_.Find(key)) return *cached;
    if (!keep) return Queue(request, "");
    std::shared_future<Shared_Calculation> result = Queue(request, key);
    cache_.Insert(key, result);
    return result;
}

std::shared_future<Shared_Calculation> Calculation_Service::Queue(const Calculation_Request& request,
                                                                  const std::string& key) {
    if (stopping_) throw Busy_Error("the server is stopping");
    if (queue_.size() >= waiting_limit_)
        throw Busy_Error("the server is busy: " + std::to_string(queue_.size()) +
                         " calculations are waiting; try again shortly");
    queue_.push_back({request, key, {}});
    queued_.notify_one();
    return queue_.back().result.get_future().share();
}

std::size_t Calculation_Service::Calculations_Run() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calculations_run_;
}

void Calculation_Service::Work() {
    // A thread's first calculation takes half as long again as the later
    // ones (its arrays and memory are new): done before any request waits.
    Case_Settings warm_up;
    warm_up.thresholds = thresholds_;
    Calculate_Case_Outcome(Warm_Up_Case, warm_up);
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
            job.result.set_value(Run(job.request));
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

std::shared_ptr<const Isomer_Settings> Calculation_Service::Decay_Data() {
    // A failure leaves the flag unset: the next request tries again.
    // The server's own data, not the request's fault: an internal error.
    std::call_once(decay_data_read_, [this] {
        try {
            decay_data_ = std::make_shared<const Isomer_Settings>(Read_Isomer_Settings(Default_Nubase_Path(), decay_data_choice_));
        } catch (const Input_Error& e) {
            throw std::runtime_error(std::string("the decay data of the isomers cannot be read: ") + e.what());
        }
    });
    return decay_data_;
}

std::shared_ptr<const Parameter_Distribution> Calculation_Service::Prior() {
    std::call_once(prior_read_, [this] {
        try {
            prior_ = std::make_shared<const Parameter_Distribution>(
                Distribution_Of(Read_Parameter_File(Default_Prior_Path()), "the prior data/parameter_prior.json"));
        } catch (const Input_Error& e) {
            throw std::runtime_error(std::string("the prior of the model's parameters cannot be read: ") + e.what());
        }
    });
    return prior_;
}

void Calculation_Service::Add_Samples(const Calculation_Request& request, const Case_Settings& settings,
                                      const Case_Result& central, Case_Report& report) {
    // The samples run one after the other on this thread: a request takes
    // one of the service's threads, however many samples it asks for.
    // Input_Error: samples that cannot be drawn, or too few with results.
    try {
        Sampling_Plan plan = Make_Sampling_Plan(*Prior(), settings, request.seed, request.samples);
        plan.steps.clear();
        std::vector<Quantities_Outcome> calculations{{Quantities_Of(central), ""}};
        for (std::size_t k = 1; k < plan.Calculations(); ++k)
            calculations.push_back(Sample_Outcome(request.input, plan, k, settings));
        const Case_Uncertainties u = plan.Summarise(calculations);
        Add_Uncertainty_Tables(u, Report_Settings_Of(Output_Format::json), settings.prompt_neutrons, report);
        if (!u.failures.empty())
            report.warnings.push_back(std::to_string(u.failures.size()) + " of " + std::to_string(request.samples) +
                                      " samples have no result and are left out, the first " + u.failures.front());
    } catch (const Input_Error& e) {
        report.warnings.push_back(std::string("no uncertainties: ") + e.what());
    }
}

Shared_Calculation Calculation_Service::Run(const Calculation_Request& request) {
    const Case& c = request.input;
    const auto start = std::chrono::steady_clock::now();
    Case_Settings settings;
    settings.thresholds = thresholds_;
    if (request.isomers) settings.isomers = Decay_Data();
    settings.delayed_neutron_groups = request.delayed_neutron_groups;
    const Report_Settings report_settings = Report_Settings_Of(Output_Format::json);
    const Case_Outcome outcome = Calculate_Case_Outcome(c, settings);
    auto calculated = std::make_shared<Calculated_Case>();
    calculated->report = Build_Case_Report(1, c, outcome, report_settings);
    calculated->run = Describe_Run({c}, settings, report_settings, {}, nullptr);
    if (const Case_Result* r = outcome.result.get()) {
        if (request.samples > 0) Add_Samples(request, settings, *r, calculated->report);
        calculated->comparison = Comparison_Model_Of(*r);
        calculated->endf_refusal = r->neutrons ? Endf6_Refusal(c) : "the case has no prompt neutrons";
        if (calculated->endf_refusal.empty()) try {
                calculated->endf = Endf6_Energy_Of(c, r->calculation, *r->neutrons,
                                                   r->isomers ? &*r->isomers : nullptr,
                                                   r->isomers ? r->decay->decay_data.get() : nullptr);
            } catch (const Input_Error& e) {
                calculated->endf_refusal = e.what();
            }
    }
    calculated->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return calculated;
}

}  // namespace fission
