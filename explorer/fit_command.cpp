#include "explorer/fit_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cases/case_pool.h"
#include "cases/parameter_file.h"
#include "cases/parameter_fit.h"
#include "decay/product_isomers.h"
#include "driver/program_setup.h"
#include "input/input_error.h"
#include "input/numbers.h"
#include "numeric/number_text.h"
#include "output/output_files.h"
#include "presentation/program_version.h"

namespace fission {

namespace {

struct Fit_Options {
    std::vector<std::string> to, vary, use;
    std::string output, start_file, jobs, model_defect, max_iterations;
    bool first_chance_only = false;
};

const char* const Fit_Footer = R"(
Examples:
  fission-yields-explore fit --to nfy-092_U_235.endf --vary P_Shell_Depth_2,P_Shell_Depth_3,P_T_Yield_2 -o fitted.json
  fission-yields-explore fit --to u235.endf,pu239.endf --vary P_Z_Pos_2_Shift,neutrons.tip_distance -o both.json
  fission-yields-explore fit --to measured.csv --vary P_Curv_2 --parameters start.json -o fitted.json
  fission-yields-explore --target U-235 --neutron 0.0253eV --parameters fitted.json --samples 500

An ENDF-6 file gives, at each of its energies, its mass yields above 0.1 %,
element yields above 0.5 % and independent yields above 0.1 % per fission,
each with its DY; a table of measurements (a .csv file) has the columns
system,projectile,energy,quantity,Z,A,value,uncertainty, the quantity
mass_yield, charge_yield, independent_yield, cumulative_yield (ground
state, after all decays) or nu_bar.  Each observation's residual is
ln(model/observed) over its relative sigma and the model defect combined
(nu-bar: the difference over the two).  The parameters move in units of
their sigma in --parameters FILE or the prior, within their ranges; the
Jacobian is from central differences (steps of 1 % of the value), its
calculations at once on --jobs threads.  The written file has the fitted
values, their covariance ((J^T J)^-1 at the minimum, times chi^2 per
degree of freedom where above 1) and the start file's other values.
)";

void Describe(CLI::App& app, Fit_Options& o) {
    app.add_option("--to", o.to, "Evaluated ENDF-6 files or tables of measurements (.csv): --to nfy-092_U_235.endf")
        ->type_name("FILE[,FILE...]")
        ->required();
    app.add_option("--vary", o.vary, "The parameters fitted: --vary P_Shell_Depth_2,neutrons.tip_distance")
        ->type_name("P_NAME[,P_NAME...]")
        ->required();
    app.add_option("-o,--output", o.output, "The fitted parameter file: -o fitted.json")->type_name("FILE")->required();
    app.add_option("--use", o.use,
                   "The kinds of observation fitted (default all): mass_yield, charge_yield, independent_yield, "
                   "cumulative_yield, nu_bar: --use mass_yield,charge_yield")
        ->type_name("QUANTITY[,...]");
    app.add_option("--parameters", o.start_file, "Start values (and sigmas) from a parameter file: --parameters p.json")
        ->type_name("FILE");
    app.add_option("--model-defect", o.model_defect,
                   "Relative uncertainty of the model itself, combined with each observation's (default 0.1): "
                   "--model-defect 0.05")
        ->type_name("D");
    app.add_option("--max-iterations", o.max_iterations, "Most Levenberg-Marquardt iterations (default 30): "
                                                         "--max-iterations 10")
        ->type_name("N");
    app.add_flag("--first-chance-only", o.first_chance_only, "Cases without multiple-chance fission (faster)")
        ->disable_flag_override();
    app.add_option("-j,--jobs", o.jobs, "Threads (default: the number of cores): -j 8")->type_name("N");
    app.footer(Fit_Footer);
}

std::string Figure_Text(double value) {
    if (value < 0) return "      -";
    char text[32];
    std::snprintf(text, sizeof text, "%7.4f", value);
    return text;
}

std::string Report(const Fit_Result& r, const Fit_Settings& s) {
    const double dof = static_cast<double>(r.degrees_of_freedom);
    std::string text = "Fit of " + std::to_string(s.vary.size()) + " parameters to " + std::to_string(r.residuals) +
                       " observations of " + std::to_string(r.before.size()) + " cases (model defect " +
                       Number_Text(s.model_defect) + "): " + std::to_string(r.iterations) + " iterations, " +
                       r.termination + "\n";
    text += "chi^2 per degree of freedom (" + std::to_string(r.degrees_of_freedom) + "): before " +
            Number_Text(r.chi2_before / dof) + ", after " + Number_Text(r.chi2_after / dof) + "\n\n";
    text += "mean |ln(model/observed)|        Y(A) before  after   Y(Z) before  after   chi^2/n before  after\n";
    for (std::size_t i = 0; i < r.before.size(); ++i) {
        const Case_Figures &b = r.before[i], &a = r.after[i];
        char line[256];
        std::snprintf(line, sizeof line, "%-32s %s %s      %s %s      %9.3f %9.3f\n", b.source.substr(0, 32).c_str(),
                      Figure_Text(b.mass_log_ratio).c_str(), Figure_Text(a.mass_log_ratio).c_str(),
                      Figure_Text(b.charge_log_ratio).c_str(), Figure_Text(a.charge_log_ratio).c_str(),
                      b.chi2 / static_cast<double>(b.residuals), a.chi2 / static_cast<double>(a.residuals));
        text += line;
    }
    text += "\nparameter                            start        fitted       sigma\n";
    const std::size_t n = s.vary.size();
    for (std::size_t i = 0; i < n; ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "%-34s %12.7g %12.7g %12.4g",
                      std::string(Named_Parameters()[s.vary[i]].name).c_str(), Named_Value(s.start, s.vary[i]),
                      r.fitted.values[i], std::sqrt(std::max(0.0, r.covariance[i * n + i])));
        text += std::string(line) + (r.at_range_end[i] ? "  at an end of its range: held there, no sigma\n" : "\n");
    }
    return text;
}

int Run(const Fit_Options& o) {
    Fit_Request r;
    r.to = Split_List(o.to);
    r.vary = Split_List(o.vary);
    if (!o.use.empty()) r.use = Split_List(o.use);
    if (!o.start_file.empty()) r.start_file = o.start_file;
    r.multi_chance = !o.first_chance_only;
    if (!o.model_defect.empty()) r.model_defect = Parse_Real(o.model_defect, "--model-defect");
    if (!o.max_iterations.empty()) r.max_iterations = Parse_Integer(o.max_iterations, "--max-iterations");
    r.jobs = o.jobs.empty() ? Default_Jobs() : Parse_Integer(o.jobs, "--jobs");
    // The output file is opened before the fit, so that a path that cannot be written costs no fit.
    Atomic_File file(o.output);
    Prepare_Model(stderr);
    const Fit_Outcome outcome = Run_Fit_Request(r);
    Write_All(stdout, Report(outcome.result, outcome.settings), "standard output");
    file.Write(Parameter_File_Text(outcome.fitted));
    file.Commit();
    return 0;
}

void Message(const std::string& text) {
    std::fprintf(stderr, "%s fit: %s\n", std::string(Program_Name()).c_str(), text.c_str());
}

}  // namespace

int Run_Fit_Command(int argc, const char* const* argv) {
    Fit_Options o;
    CLI::App app(std::string(Program_Name()) + " fit: fits model parameters to evaluated or measured yields",
                 std::string(Program_Name()) + " fit");
    Describe(app, o);
    try {
        try {
            app.parse(argc - 1, argv + 1);
        } catch (const CLI::CallForHelp&) {
            std::fputs(app.help().c_str(), stdout);
            return 0;
        } catch (const CLI::ParseError& e) {
            throw Input_Error(Printable(e.what()));
        }
        return Run(o);
    } catch (const Input_Error& e) {
        Message(e.what());
        return 2;
    } catch (const Output_Error& e) {
        Message(e.what());
        return 1;
    }
}

}  // namespace fission
