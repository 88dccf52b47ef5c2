#include "cases/parameter_fit.h"

#include <ceres/ceres.h>
#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>
#include <set>

#include "cases/case_pool.h"
#include "cases/case_quantities.h"
#include "cases/parameter_file.h"
#include "numeric/number_text.h"
#include "input/input_error.h"

namespace fission {

namespace {

constexpr double Yield_Floor = 1e-6;  // e: per fission

double Model_Value(const Case_Quantities& q, const Observation& o) {
    switch (o.quantity) {
        case Observed_Quantity::mass_yield:
            return o.A >= 0 && static_cast<std::size_t>(o.A) < q.mass.size() ? q.mass[static_cast<std::size_t>(o.A)] : 0;
        case Observed_Quantity::charge_yield:
            return o.Z >= 0 && static_cast<std::size_t>(o.Z) < q.charge.size() ? q.charge[static_cast<std::size_t>(o.Z)]
                                                                               : 0;
        case Observed_Quantity::independent_yield: {
            double sum = 0;
            for (const Keyed_Value& v : q.independent)
                if (v.key / 10 == 1000 * o.Z + o.A) sum += v.value;
            return sum;
        }
        case Observed_Quantity::cumulative_yield:
            for (const Keyed_Value& v : q.cumulative)
                if (v.key == State_Code(o.Z, o.A, 0)) return v.value;
            return 0;
        case Observed_Quantity::nu_bar:
            for (const Keyed_Value& v : q.scalars)
                if (v.key == static_cast<int32_t>(Scalar::nu_bar)) return v.value;
            return 0;
    }
    return 0;
}

double Residual(double model, const Observation& o, double defect) {
    if (o.quantity == Observed_Quantity::nu_bar)
        return (model - o.value) / std::sqrt(o.uncertainty * o.uncertainty + defect * defect * o.value * o.value);
    const double relative = o.uncertainty / (o.value + Yield_Floor);
    return std::log((model + Yield_Floor) / (o.value + Yield_Floor)) / std::sqrt(relative * relative + defect * defect);
}

std::size_t Residual_Count(const std::vector<Fit_Case>& data) {
    std::size_t n = 0;
    for (const Fit_Case& c : data) n += c.observations.size();
    return n;
}

// The calculations of one evaluation: every case with each set of settings.
class Fit_Calculations {
public:
    Fit_Calculations(const std::vector<Fit_Case>& data, const Fit_Settings& settings)
        : data_(data), settings_(settings), pool_(settings.jobs) {}

    const Fit_Settings& Settings() const { return settings_; }
    const std::vector<Fit_Case>& Data() const { return data_; }

    // The settings at x (each varied parameter at start + x * scale).
    Case_Settings At(const double* x) const {
        Case_Settings s = settings_.start;
        for (std::size_t i = 0; i < settings_.vary.size(); ++i)
            Set_Named_Value(s, settings_.vary[i], Value_At(i, x[i]));
        return s;
    }
    double Value_At(std::size_t i, double x) const {
        const Named_Parameter& p = Named_Parameters()[settings_.vary[i]];
        const double value = Built_Start(i) + x * settings_.scale[i];
        return std::min(p.highest, std::max(p.lowest, value));
    }
    double Built_Start(std::size_t i) const { return Named_Value(settings_.start, settings_.vary[i]); }

    // The residuals of every case with each set, sets outermost; Input_Error
    // (with the case) when a calculation has no result.
    std::vector<std::vector<double>> Residuals(const std::vector<Case_Settings>& sets) {
        const std::size_t cases = data_.size();
        std::vector<std::vector<double>> all(sets.size());
        std::string failure;
        pool_.Run_In_Order<Quantities_Outcome>(
            sets.size() * cases,
            [&](std::size_t i) -> Quantities_Outcome {
                try {
                    return {Quantities_Of(Calculate_Case(data_[i % cases].input, sets[i / cases])), ""};
                } catch (const std::exception& e) {
                    return {std::nullopt, data_[i % cases].source + ": " + e.what()};
                }
            },
            [&](std::size_t i, Quantities_Outcome& o) {
                if (!o.quantities) {
                    if (failure.empty()) failure = o.error;
                    return;
                }
                for (const Observation& obs : data_[i % cases].observations)
                    all[i / cases].push_back(Residual(Model_Value(*o.quantities, obs), obs, settings_.model_defect));
            });
        if (!failure.empty()) throw Input_Error(failure);
        return all;
    }

private:
    const std::vector<Fit_Case>& data_;
    const Fit_Settings& settings_;
    Case_Pool pool_;
};

// The residuals and their Jacobian, all calculations of one evaluation at once.
class Fit_Cost final : public ceres::CostFunction {
public:
    explicit Fit_Cost(Fit_Calculations& calculations) : calculations_(calculations) {
        set_num_residuals(static_cast<int>(Residual_Count(calculations.Data())));
        mutable_parameter_block_sizes()->push_back(static_cast<int32_t>(calculations.Settings().vary.size()));
    }

    bool Evaluate(double const* const* parameters, double* residuals, double** jacobians) const override {
        const double* x = parameters[0];
        const std::size_t n = calculations_.Settings().vary.size(), m = static_cast<std::size_t>(num_residuals());
        std::vector<Case_Settings> sets = {calculations_.At(x)};
        std::vector<double> steps(n);
        const bool jacobian = jacobians && jacobians[0];
        for (std::size_t j = 0; jacobian && j < n; ++j) {
            const double value = calculations_.Value_At(j, x[j]);
            const double scale = calculations_.Settings().scale[j];
            steps[j] = (value != 0 ? 0.01 * std::abs(value) : 0.01 * scale) / scale;
            for (const double sign : {-1.0, 1.0}) {
                std::vector<double> moved(x, x + n);
                moved[j] += sign * steps[j];
                sets.push_back(calculations_.At(moved.data()));
            }
        }
        std::vector<std::vector<double>> r;
        try {
            r = calculations_.Residuals(sets);
        } catch (const Input_Error&) {
            return false;  // Ceres steps back
        }
        for (std::size_t k = 0; k < m; ++k) residuals[k] = r[0][k];
        for (std::size_t j = 0; jacobian && j < n; ++j) {
            // The steps as the clamped and rounded values took them.
            const double low = calculations_.Value_At(j, x[j] - steps[j]), high = calculations_.Value_At(j, x[j] + steps[j]);
            const double dx = (static_cast<float>(high) - static_cast<float>(low)) / calculations_.Settings().scale[j];
            for (std::size_t k = 0; k < m; ++k)
                jacobians[0][k * n + j] = dx != 0 ? (r[1 + 2 * j + 1][k] - r[1 + 2 * j][k]) / dx : 0.0;
        }
        return true;
    }

private:
    Fit_Calculations& calculations_;
};

double Sum_Of_Squares(const std::vector<double>& r) {
    double sum = 0;
    for (const double v : r) sum += v * v;
    return sum;
}

// A fitted value this close to an end of its range, in units of its
// scale, is at that end: the fit stops there because the data pull beyond.
constexpr double Range_End_Nearness = 1e-2;

// (J^T J)^-1 by its eigenvalues, directions without information left at 0.
Eigen::MatrixXd Inverse_Normal_Matrix(const Eigen::MatrixXd& J) {
    const Eigen::MatrixXd normal = J.transpose() * J;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(normal);
    const Eigen::VectorXd values = solver.eigenvalues();
    Eigen::VectorXd inverse = Eigen::VectorXd::Zero(values.size());
    for (Eigen::Index i = 0; i < values.size(); ++i)
        if (values(i) > 1e-12 * values.maxCoeff()) inverse(i) = 1.0 / values(i);
    return solver.eigenvectors() * inverse.asDiagonal() * solver.eigenvectors().transpose();
}

// The sigma that scales each varied parameter: the start file's, else the
// prior's, else 1 % of its value (0.01 for a value of 0).
std::vector<double> Scales(const std::vector<std::size_t>& vary, const std::optional<Parameter_File>& start,
                           const Case_Settings& settings) {
    const Parameter_File prior = Read_Parameter_File(Default_Prior_Path());
    std::vector<double> scales;
    for (const std::size_t p : vary) {
        double scale = 0;
        for (const Parameter_File* f : {start ? &*start : nullptr, &prior}) {
            if (!f || scale > 0) continue;
            const std::vector<double> sigma = f->Sigmas();
            for (std::size_t i = 0; i < f->values.parameters.size(); ++i)
                if (f->values.parameters[i] == p && sigma[i] > 0) scale = sigma[i];
        }
        const double value = Named_Value(settings, p);
        scales.push_back(scale > 0 ? scale : value != 0 ? 0.01 * std::abs(value) : 0.01);
    }
    return scales;
}

// The fitted values with their covariance, then the start file's other values.
Parameter_File Fitted_File(const Fit_Result& r, const std::optional<Parameter_File>& start,
                           const std::vector<std::string>& to) {
    Parameter_File f;
    std::string files;
    for (const std::string& t : to) files += (files.empty() ? "" : ", ") + t;
    f.description = "Fitted by least squares to " + files + ": chi^2 per degree of freedom " +
                    Number_Text(r.chi2_before / static_cast<double>(r.degrees_of_freedom)) + " -> " +
                    Number_Text(r.chi2_after / static_cast<double>(r.degrees_of_freedom));
    f.values = r.fitted;
    const std::size_t n = r.fitted.parameters.size();
    for (std::size_t i = 0; i < n; ++i)
        f.reasons.push_back(r.at_range_end[i] ? "fitted to an end of its range, which the data do not fix it inside: "
                                                "held there, without sigma"
                                              : "fitted; sigma from (J^T J)^-1 at the minimum, times chi^2 per degree "
                                                "of freedom where above 1");
    std::vector<std::size_t> others;
    if (start)
        for (std::size_t i = 0; i < start->values.parameters.size(); ++i) {
            const std::size_t p = start->values.parameters[i];
            if (std::find(r.fitted.parameters.begin(), r.fitted.parameters.end(), p) != r.fitted.parameters.end())
                continue;
            f.values.parameters.push_back(p);
            f.values.values.push_back(start->values.values[i]);
            f.reasons.push_back("from the start file, not fitted");
            others.push_back(i);
        }
    const std::size_t total = f.values.parameters.size();
    f.covariance.assign(total * total, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) f.covariance[i * total + j] = r.covariance[i * n + j];
    // The start file's own covariance of the values it keeps.
    if (start && start->Has_Uncertainties()) {
        const std::size_t m = start->values.parameters.size();
        for (std::size_t a = 0; a < others.size(); ++a)
            for (std::size_t b = 0; b < others.size(); ++b)
                f.covariance[(n + a) * total + n + b] = start->covariance[others[a] * m + others[b]];
    }
    return f;
}

// Leaves the observations of the kinds named; Input_Error for an unknown kind.
void Keep_Only(const std::vector<std::string>& kinds, std::vector<Fit_Case>& data) {
    static const std::vector<std::pair<std::string, Observed_Quantity>> names = {
        {"mass_yield", Observed_Quantity::mass_yield},
        {"charge_yield", Observed_Quantity::charge_yield},
        {"independent_yield", Observed_Quantity::independent_yield},
        {"cumulative_yield", Observed_Quantity::cumulative_yield},
        {"nu_bar", Observed_Quantity::nu_bar}};
    std::vector<Observed_Quantity> kept;
    for (const std::string& k : kinds) {
        const auto found = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == k; });
        if (found == names.end()) throw Input_Error("--use: unknown quantity " + Quoted(k));
        kept.push_back(found->second);
    }
    for (Fit_Case& c : data) {
        std::vector<Observation> observations;
        for (const Observation& obs : c.observations)
            if (std::find(kept.begin(), kept.end(), obs.quantity) != kept.end()) observations.push_back(obs);
        c.observations = std::move(observations);
    }
}

}  // namespace

std::vector<Case_Figures> Figures_Of(const std::vector<Fit_Case>& data, const Case_Settings& settings,
                                     double model_defect, int jobs) {
    Case_Pool pool(jobs);
    std::vector<Case_Figures> figures(data.size());
    std::string failure;
    pool.Run_In_Order<Quantities_Outcome>(
        data.size(),
        [&](std::size_t i) -> Quantities_Outcome {
            try {
                return {Quantities_Of(Calculate_Case(data[i].input, settings)), ""};
            } catch (const std::exception& e) {
                return {std::nullopt, data[i].source + ": " + e.what()};
            }
        },
        [&](std::size_t i, Quantities_Outcome& o) {
            if (!o.quantities) {
                if (failure.empty()) failure = o.error;
                return;
            }
            Case_Figures& f = figures[i];
            f.source = data[i].source;
            double mass = 0, charge = 0;
            int masses = 0, charges = 0;
            for (const Observation& obs : data[i].observations) {
                const double model = Model_Value(*o.quantities, obs);
                const double r = Residual(model, obs, model_defect);
                f.chi2 += r * r;
                ++f.residuals;
                if (model <= 0 || obs.value <= 0) continue;
                if (obs.quantity == Observed_Quantity::mass_yield) mass += std::abs(std::log(model / obs.value)), ++masses;
                if (obs.quantity == Observed_Quantity::charge_yield)
                    charge += std::abs(std::log(model / obs.value)), ++charges;
            }
            if (masses > 0) f.mass_log_ratio = mass / masses;
            if (charges > 0) f.charge_log_ratio = charge / charges;
        });
    if (!failure.empty()) throw Input_Error(failure);
    return figures;
}

Fit_Result Fit_Parameters(const std::vector<Fit_Case>& data, const Fit_Settings& settings) {
    const std::size_t n = settings.vary.size(), m = Residual_Count(data);
    if (n == 0) throw Input_Error("no parameter to vary");
    if (std::set<std::size_t>(settings.vary.begin(), settings.vary.end()).size() != n)
        throw Input_Error("a parameter is varied twice");
    if (m <= n)
        throw Input_Error(std::to_string(m) + " observations cannot fix " + std::to_string(n) + " parameters");
    Fit_Result result;
    result.residuals = m;
    result.degrees_of_freedom = m - n;
    result.before = Figures_Of(data, settings.start, settings.model_defect, settings.jobs);
    for (const Case_Figures& f : result.before) result.chi2_before += f.chi2;

    Fit_Calculations calculations(data, settings);
    std::vector<double> x(n, 0.0);
    ceres::Problem problem;
    problem.AddResidualBlock(new Fit_Cost(calculations), nullptr, x.data());
    for (std::size_t i = 0; i < n; ++i) {
        const Named_Parameter& p = Named_Parameters()[settings.vary[i]];
        const double start = calculations.Built_Start(i);
        problem.SetParameterLowerBound(x.data(), static_cast<int>(i), (p.lowest - start) / settings.scale[i]);
        problem.SetParameterUpperBound(x.data(), static_cast<int>(i), (p.highest - start) / settings.scale[i]);
    }
    ceres::Solver::Options options;
    options.linear_solver_type = ceres::DENSE_QR;
    options.max_num_iterations = settings.max_iterations;
    options.function_tolerance = 1e-5;
    options.parameter_tolerance = 1e-4;
    options.logging_type = ceres::SILENT;
    ceres::Solver::Summary summary;
    ceres::Solve(options, &problem, &summary);
    result.iterations = static_cast<int>(summary.iterations.size());
    result.termination = summary.message;

    result.fitted.parameters = settings.vary;
    for (std::size_t i = 0; i < n; ++i) result.fitted.values.push_back(static_cast<float>(calculations.Value_At(i, x[i])));
    const Case_Settings fitted = result.fitted.Applied_To(settings.start);
    result.after = Figures_Of(data, fitted, settings.model_defect, settings.jobs);
    for (const Case_Figures& f : result.after) result.chi2_after += f.chi2;

    for (std::size_t i = 0; i < n; ++i) {
        const Named_Parameter& p = Named_Parameters()[settings.vary[i]];
        const double value = result.fitted.values[i], near = Range_End_Nearness * settings.scale[i];
        result.at_range_end.push_back(value <= p.lowest + near || value >= p.highest - near);
    }

    // The Jacobian at the minimum, in the parameters' own units, of the
    // parameters inside their ranges.
    std::vector<double> residuals(m), jacobian(m * n);
    double* blocks[] = {jacobian.data()};
    const double* point[] = {x.data()};
    Fit_Cost cost(calculations);
    if (!cost.Evaluate(point, residuals.data(), blocks)) throw Input_Error("the model has no result at the fitted point");
    std::vector<std::size_t> inside;
    for (std::size_t j = 0; j < n; ++j)
        if (!result.at_range_end[j]) inside.push_back(j);
    const Eigen::Index free = static_cast<Eigen::Index>(inside.size());
    Eigen::MatrixXd J(static_cast<Eigen::Index>(m), free);
    for (std::size_t k = 0; k < m; ++k)
        for (Eigen::Index c = 0; c < free; ++c)
            J(static_cast<Eigen::Index>(k), c) = jacobian[k * n + inside[c]] / settings.scale[inside[c]];
    const double birge = std::max(1.0, Sum_Of_Squares(residuals) / static_cast<double>(result.degrees_of_freedom));
    const Eigen::MatrixXd covariance =
        free > 0 ? Eigen::MatrixXd(Inverse_Normal_Matrix(J) * birge) : Eigen::MatrixXd(0, 0);
    result.covariance.assign(n * n, 0.0);
    for (Eigen::Index a = 0; a < free; ++a)
        for (Eigen::Index b = 0; b < free; ++b)
            result.covariance[inside[a] * n + inside[b]] = 0.5 * (covariance(a, b) + covariance(b, a));
    return result;
}

std::vector<std::string> Split_List(const std::vector<std::string>& written) {
    std::vector<std::string> items;
    for (const std::string& w : written) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = w.find(',', start);
            const std::string item = w.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (item.empty()) throw Input_Error("a list has an empty item: " + Quoted(w));
            items.push_back(item);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return items;
}

Fit_Outcome Run_Fit_Request(const Fit_Request& r) {
    Fit_Outcome outcome;
    Fit_Settings& s = outcome.settings;
    std::optional<Parameter_File> start;
    s.start.multi_chance = r.multi_chance;
    if (r.start_file) {
        start = Read_Parameter_File(*r.start_file);
        s.start = start->values.Applied_To(s.start);
    }
    for (const std::string& name : r.vary) s.vary.push_back(Require_Named_Parameter(name));
    s.scale = Scales(s.vary, start, s.start);
    if (!(r.model_defect >= 0 && r.model_defect <= 10))
        throw Input_Error("the model defect must be 0 to 10, not " + Number_Text(r.model_defect));
    if (r.max_iterations < 1 || r.max_iterations > 1000)
        throw Input_Error("the iterations must be 1 to 1000, not " + std::to_string(r.max_iterations));
    if (r.jobs < 1 || r.jobs > 4096) throw Input_Error("the threads must be 1 to 4096, not " + std::to_string(r.jobs));
    s.model_defect = r.model_defect;
    s.max_iterations = r.max_iterations;
    s.jobs = r.jobs;
    std::vector<Fit_Case> data = Read_Fit_Data(r.to);
    if (!r.use.empty()) Keep_Only(r.use, data);
    if (Needs_Decay_Data(data))
        s.start.isomers = std::make_shared<const Isomer_Settings>(Read_Isomer_Settings(Default_Nubase_Path()));
    outcome.result = Fit_Parameters(data, s);
    outcome.fitted = Fitted_File(outcome.result, start, r.to);
    return outcome;
}

}  // namespace fission
