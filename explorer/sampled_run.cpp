#include "explorer/sampled_run.h"

#include <exception>

#include "input/input_error.h"
#include "output/output_files.h"

namespace fission {

namespace {

// A calculation's quantities, or the reason it has none, as a piece.
Case_Text Quantities_Piece(std::size_t piece, const Case& c, const Case_Settings& settings) {
    Case_Text t;
    t.index = piece;
    try {
        t.quantities = Quantities_Of(Calculate_Case(c, settings)).Flat();
        t.has_result = true;
    } catch (const std::exception& e) {
        t.error_line = e.what();
    }
    return t;
}

Case_Text Central_Piece(std::size_t piece, std::size_t case_index, const Explorer_Options& options) {
    const Case& c = options.cases[case_index];
    const Case_Outcome outcome = Calculate_Case_Outcome(c, options.settings);
    Case_Text t;
    t.index = piece;
    t.report = std::make_shared<Case_Report>(
        Build_Case_Report(case_index + 1, c, outcome, options.report, options.comparison.get()));
    t.has_result = t.report->error.empty();
    if (!t.has_result) return t;
    const Case_Result& r = *outcome.result;
    t.quantities = Quantities_Of(r).Flat();
    if (options.format == Output_Format::endf6)
        t.endf = Endf6_Energy_Of(c, r.calculation, *r.neutrons, r.isomers ? &*r.isomers : nullptr,
                                 r.isomers ? r.decay->decay_data.get() : nullptr);
    return t;
}

Quantities_Outcome Outcome_Of(const Case_Text& piece) {
    if (piece.quantities.empty()) return {std::nullopt, piece.error_line};
    return {Case_Quantities::From_Flat(piece.quantities), ""};
}

void Write_File(const std::string& path, const std::string& start, const std::string& rows) {
    if (path.empty()) return;
    Atomic_File file(path);
    file.Write(start);
    file.Write(rows);
    file.Commit();
}

}  // namespace

std::size_t Pieces_Per_Case(const Explorer_Options::Sampling& sampling) { return sampling.plan.Calculations(); }

Case_Text Render_Piece(std::size_t piece, const Explorer_Options& options) {
    const Sampling_Plan& plan = options.sampling->plan;
    const std::size_t case_index = piece / plan.Calculations(), k = piece % plan.Calculations();
    if (k == 0) return Central_Piece(piece, case_index, options);
    return Quantities_Piece(piece, options.cases[case_index], plan.Settings_Of(k, options.settings));
}

Sampled_Collector::Sampled_Collector(const Explorer_Options& options, const Report_Writer* writer,
                                     const Run_Description& run)
    : options_(options), writer_(writer), run_(run) {}

Sampling_Description Sampled_Collector::Description() const { return Description_Of(options_.sampling->plan); }

void Sampled_Collector::Add(Case_Text& piece, const Case_Collector& forward) {
    const std::size_t per_case = Pieces_Per_Case(*options_.sampling);
    pieces_.push_back(piece.index % per_case == 0 ? Quantities_Outcome{} : Outcome_Of(piece));
    if (piece.index % per_case == 0) central_ = std::move(piece);
    if (pieces_.size() == per_case) Finish_Case(forward);
}

void Sampled_Collector::Finish_Case(const Case_Collector& forward) {
    const std::size_t case_index = central_.index / Pieces_Per_Case(*options_.sampling);
    const Case& c = options_.cases[case_index];
    Case_Report& report = *central_.report;
    if (report.error.empty()) {
        try {
            pieces_.front() = Outcome_Of(central_);
            const Case_Uncertainties u = options_.sampling->plan.Summarise(pieces_);
            Add_Uncertainty_Tables(u, options_.report, options_.settings.prompt_neutrons, report);
            if (!u.failures.empty())
                report.warnings.push_back(std::to_string(u.failures.size()) + " of " +
                                          std::to_string(options_.sampling->plan.samples.size()) +
                                          " samples have no result and are left out, the first " + u.failures.front());
            for (const std::string& f : u.sensitivity_failures)
                report.warnings.push_back("no sensitivities to " + f);
            if (central_.endf) Set_Endf_Uncertainties(u, *central_.endf);
            covariance_rows_ += Covariance_Csv_Rows(report, u);
            sensitivity_rows_ += Sensitivity_Csv_Rows(report, u, options_.sampling->plan.distribution);
        } catch (const Input_Error& e) {
            report.warnings.push_back(std::string("no uncertainties: ") + e.what());
        }
    }
    Case_Text t;
    t.index = case_index;
    t.endf = std::move(central_.endf);
    Render_Report(report, c, options_, writer_, run_, t);
    pieces_.clear();
    central_ = Case_Text{};
    forward(t);
}

void Sampled_Collector::Write_Files() const {
    Write_File(options_.sampling->covariance_file, Uncertainty_Csv_Start(Description(), false), covariance_rows_);
    Write_File(options_.sampling->sensitivity_file, Uncertainty_Csv_Start(Description(), true), sensitivity_rows_);
}

}  // namespace fission
