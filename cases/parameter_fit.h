#pragma once
// A least-squares fit of some of the model's parameters to observed
// yields (fit_data.h), with Ceres Solver.
//
// Each observation y_o with 1 sigma s_o gives the residual
//   r = ln((y_m + e) / (y_o + e)) / sqrt((s_o / (y_o + e))^2 + d^2)
// (nu-bar: (y_m - y_o) / sqrt(s_o^2 + (d y_o)^2)), y_m the model's value
// for the case, e = 1e-6 per fission so that a yield the model lacks stays
// finite, d the model's own relative defect (Fit_Settings): without it the
// few percent of an evaluation's peak yields would let those peaks alone
// decide.  The varied parameters are measured in units of their scale
// (their sigma in the prior or the start file) and kept within their
// ranges; the Jacobian comes from central differences with steps of 1 % of
// each value (of the scale for a value of 0), and all the calculations of
// one evaluation (every case at the point and at each step) run at once on
// the pool.  The covariance of the fitted values is (J^T J)^-1 at the
// minimum, times chi^2 per degree of freedom where that is above 1 (the
// Birge ratio: scatter beyond the stated sigmas widens it).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cases/case_result.h"
#include "cases/fit_data.h"
#include "cases/named_parameters.h"
#include "cases/parameter_file.h"

namespace fission {

struct Fit_Settings {
    std::vector<std::size_t> vary;   // the named parameters fitted
    std::vector<double> scale;       // one for each: the expected size of its change (> 0)
    Case_Settings start;             // every parameter's start value, and what the cases calculate
    double model_defect = 0.1;       // d above
    int jobs = 1;
    int max_iterations = 30;
};

// The figures of one case at one set of parameters.
struct Case_Figures {
    std::string source;
    double chi2 = 0;                 // sum of its squared residuals
    std::size_t residuals = 0;
    double mass_log_ratio = -1;      // mean |ln(model/observed)| of its mass yields; -1 without any
    double charge_log_ratio = -1;    // the same of its element yields
};

struct Fit_Result {
    Parameter_Values fitted;
    std::vector<double> covariance;  // of the fitted values, n x n by rows
    // Each fitted value that ended at an end of its range (within a hundredth
    // of its scale): the data do not fix it inside the range, so it is held
    // there, with no sigma and no correlation, and the covariance is that of
    // the others.
    std::vector<bool> at_range_end;
    double chi2_before = 0, chi2_after = 0;
    std::size_t residuals = 0, degrees_of_freedom = 0;
    std::vector<Case_Figures> before, after;
    int iterations = 0;
    std::string termination;  // Ceres's message
};

// Input_Error for a parameter varied twice, fewer residuals than varied
// parameters, or a case the model cannot calculate at the start.
Fit_Result Fit_Parameters(const std::vector<Fit_Case>& data, const Fit_Settings& settings);

// The figures of the cases with `settings`: one calculation each, on `jobs` threads.
std::vector<Case_Figures> Figures_Of(const std::vector<Fit_Case>& data, const Case_Settings& settings,
                                     double model_defect, int jobs);

// A fit as the command line and the module ask for it.
struct Fit_Request {
    std::vector<std::string> to;    // evaluated files and tables of measurements
    std::vector<std::string> vary;  // parameter names
    std::vector<std::string> use;   // kinds of observation kept ("mass_yield", ...); all when empty
    std::optional<std::string> start_file;  // start values and sigmas
    double model_defect = 0.1;
    int jobs = 1;
    int max_iterations = 30;
    bool multi_chance = true;
};

struct Fit_Outcome {
    Fit_Settings settings;
    Fit_Result result;
    // The fitted values with their covariance, then the start file's other
    // values with its covariance of them.
    Parameter_File fitted;
};

// Reads the files and fits.  The scale of each varied parameter is its
// sigma in the start file, else in the prior, else 1 % of its value (0.01
// for 0).  Input_Error for bad files, names, kinds and numbers, as
// Fit_Parameters does.
Fit_Outcome Run_Fit_Request(const Fit_Request& request);

// "a,b", "c" -> a, b, c; Input_Error for an empty item.
std::vector<std::string> Split_List(const std::vector<std::string>& written);

}  // namespace fission
