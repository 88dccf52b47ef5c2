// The compiled part of the Python module fission_yields: its exceptions,
// the calculations with the interpreter's lock released, and the model
// parameters.  The package's __init__.py gives the public functions.

#include <pybind11/stl.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cases/case_pool.h"
#include "cases/case_result.h"
#include "cases/named_parameters.h"
#include "cases/parameter_file.h"
#include "cases/sampled_case.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "input/numbers.h"
#include "output/output_files.h"
#include "python/bindings.h"
#include "python/calculation_threads.h"
#include "python/result_view.h"
#include "results/run_calculation.h"

namespace fission {

namespace {

// (name, value as written) pairs, read as the command line reads
// --parameter NAME=VALUE: the parameters of one call.
Chosen_Parameters Read_Parameters(const std::vector<std::pair<std::string, std::string>>& written) {
    std::vector<Parameter_Override> overrides;
    for (const auto& [name, value] : written) {
        if (!Named_Parameter_Index(name))
            throw Input_Error("unknown model parameter " + Quoted(name) +
                              " (fission_yields.model_parameters() lists them)");
        overrides.push_back({name, Parse_Float32(value, name)});
    }
    return Choose_Parameters(overrides);
}

py::list Changes_List(const std::vector<Parameter_Change>& changes) {
    py::list list;
    for (const Parameter_Change& c : changes) list.append(py::make_tuple(c.name, c.value, c.previous));
    return list;
}

// Errors of the calculation itself say which case they are about, as
// those of calculate_many do.
std::shared_ptr<const Kept_Case> Calculated_Naming_The_Case(const Case& c, const Case_Settings& settings) {
    try {
        return Kept_Result(Calculate_Case(c, settings));
    } catch (const Calculation_Error& e) {
        throw Calculation_Error(Case_Description(c) + ": " + e.what());
    } catch (const Input_Error& e) {
        throw Input_Error(Case_Description(c) + ": " + e.what());
    }
}

using Written_Parameters = std::vector<std::pair<std::string, std::string>>;

// The package's own copy of the project's decay data (so that an installed
// package needs no source tree), else the source tree's; the package names
// its copy when it is imported.
std::string& Package_Nubase_Path() {
    static std::string path = Default_Nubase_Path();
    return path;
}

void Use_Package_Nubase(const std::string& folder) {
    const std::filesystem::path beside = std::filesystem::path(folder) / "nubase_1.mas20";
    if (std::filesystem::exists(beside)) Package_Nubase_Path() = beside.string();
}

// The decay data the project keeps, each choice read once for the process
// when first asked for.
std::shared_ptr<const Isomer_Settings> Project_Decay_Data(Decay_Data choice) {
    static const auto evaluated =
        std::make_shared<const Isomer_Settings>(Read_Isomer_Settings(Package_Nubase_Path(), Decay_Data::Evaluated));
    if (choice == Decay_Data::Evaluated) return evaluated;
    static const auto nubase =
        std::make_shared<const Isomer_Settings>(Read_Isomer_Settings(Package_Nubase_Path(), Decay_Data::Nubase));
    return nubase;
}

// What the module is asked of the products' isomers and beta decay: none,
// with the project's decay data, or with a NUBASE file of the caller's;
// the evaluated decay data or NUBASE alone (decay_data=, as the word given).
struct Decay_Choice {
    bool isomers = false;
    std::optional<std::string> nubase_path;
    std::optional<std::string> decay_data;
};

Decay_Data Choice_Of(const Decay_Choice& decay) {
    return decay.decay_data ? Read_Decay_Data_Choice(*decay.decay_data, "decay_data") : Decay_Data::Evaluated;
}

// Isomers and decays act on the products of the prompt neutrons.
void Check_Decay_Choice(bool prompt_neutrons, const Decay_Choice& decay) {
    if (decay.nubase_path && !decay.isomers) throw Input_Error("nubase= is the decay data of isomers=True");
    if (decay.decay_data && !decay.isomers) throw Input_Error("decay_data= is the decay data of isomers=True");
    Choice_Of(decay);
    if (decay.isomers && !prompt_neutrons)
        throw Input_Error("isomers=True needs the prompt neutrons: isomers and beta decay act on their products");
}

// What each call of the module asks: the parameters changed, the neutrons
// and the isomers.
struct Call_Options {
    Written_Parameters parameters;
    bool prompt_neutrons = true;
    bool multi_chance = true;
    Decay_Choice decay;
    std::optional<std::string> parameters_file;  // as the command line's --parameters FILE
};

// The settings of a call's cases, as the command line's --parameter,
// --no-neutrons, --first-chance-only, --isomers and --nubase choose them.
// Reads the decay data: call without the interpreter's lock.
Case_Settings Settings_Of(const Call_Options& o, const Chosen_Parameters& parameters) {
    Case_Settings settings;
    settings = parameters.values.Applied_To(settings);
    settings.prompt_neutrons = o.prompt_neutrons;
    settings.multi_chance = o.multi_chance;
    if (o.decay.isomers) {
        const Decay_Data choice = Choice_Of(o.decay);
        settings.isomers = o.decay.nubase_path ? std::make_shared<const Isomer_Settings>(
                                                     Read_Isomer_Settings(*o.decay.nubase_path, choice))
                                               : Project_Decay_Data(choice);
    }
    return settings;
}

// Runs work(settings) without the interpreter's lock; its result and the
// parameters changed.  Calls with different parameters run side by side:
// the parameters go with the call's calculations.
template <typename Work>
auto Run_Unlocked(const Call_Options& o, Work work) {
    Check_Decay_Choice(o.prompt_neutrons, o.decay);
    Chosen_Parameters parameters = Read_Parameters(o.parameters);
    if (o.parameters_file && !o.parameters.empty())
        throw Input_Error("give parameters= or parameters_file=, not both");
    py::gil_scoped_release unlocked;
    Case_Settings settings = Settings_Of(o, parameters);
    std::optional<Parameter_File> file;
    if (o.parameters_file) {
        file = Read_Parameter_File(*o.parameters_file);
        settings = file->values.Applied_To(settings);
        parameters.changes = Changed_Parameters(settings);
    }
    auto result = work(settings, file);
    return std::make_pair(std::move(result), parameters.changes);
}

py::tuple Calculate_One(const Case& c, const Call_Options& o) {
    auto [result, changes] = Run_Unlocked(o, [&](const Case_Settings& settings, const auto&) {
        return std::make_shared<Result_View>(
            View_Of(Module_Threads().Run([&] { return Calculated_Naming_The_Case(c, settings); })));
    });
    return py::make_tuple(result, Changes_List(changes));
}

// The result of one case of many as the module keeps it, or the reason
// there is none (Calculate_Case_Outcome).
struct Kept_Outcome {
    std::shared_ptr<const Kept_Case> result;  // null when there is none
    std::string error;                        // one line; empty when there is a result
};

Kept_Outcome Calculate_Kept_Outcome(const Case& c, const Case_Settings& settings) {
    Kept_Outcome o;
    try {
        o.result = Kept_Result(Calculate_Case(c, settings));
    } catch (const std::exception& e) {
        o.error = e.what();
    }
    return o;
}

// Thrown by a delivery to end the run at a case without result.
struct Run_Stopped {};

// The outcomes of the cases in case order, on `jobs` threads; with
// stop_at_error the run ends at the first case, in that order, that has no
// result, which is the last outcome returned.
std::vector<Kept_Outcome> Calculate_Cases(const std::vector<Case>& cases, int jobs, const Case_Settings& settings,
                                          bool stop_at_error) {
    std::vector<Kept_Outcome> outcomes;
    outcomes.reserve(cases.size());
    Case_Pool pool(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), cases.size())));
    try {
        pool.Run_In_Order<Kept_Outcome>(
            cases.size(), [&](std::size_t i) { return Calculate_Kept_Outcome(cases[i], settings); },
            [&](std::size_t, Kept_Outcome& o) {
                outcomes.push_back(std::move(o));
                if (stop_at_error && !outcomes.back().result) throw Run_Stopped{};
            });
    } catch (const Run_Stopped&) {
    }
    return outcomes;
}

py::tuple Calculate_Many(const std::vector<Case>& cases, int jobs, const Call_Options& o, bool stop_at_error) {
    auto [outcomes, changes] = Run_Unlocked(
        o, [&](const Case_Settings& settings, const auto&) {
            return Calculate_Cases(cases, jobs, settings, stop_at_error);
        });
    py::list results;
    for (const Kept_Outcome& outcome : outcomes) {
        if (outcome.result)
            results.append(std::make_shared<Result_View>(View_Of(outcome.result)));
        else
            results.append(outcome.error);
    }
    return py::make_tuple(results, Changes_List(changes));
}

// Each case with sampled parameters (cases/sampled_case.h), the cases one
// after the other, the calculations of each on `jobs` threads: the central
// result and the uncertainties of every case.  The distribution is the
// parameter file's covariance when it has one, else the prior's; centred on
// the call's parameters.
py::tuple Calculate_Sampled(const std::vector<Case>& cases, int jobs, const Call_Options& o, std::size_t samples,
                            std::uint64_t seed, double threshold, const std::string& prior_path) {
    auto [sampled, changes] = Run_Unlocked(o, [&](const Case_Settings& settings, const std::optional<Parameter_File>& file) {
        const Parameter_Distribution distribution =
            file && file->Has_Uncertainties()
                ? Distribution_Of(*file, "parameter file " + *o.parameters_file)
                : Distribution_Of(Read_Parameter_File(prior_path), "the prior data/parameter_prior.json");
        const Sampling_Plan plan = Make_Sampling_Plan(distribution, settings, seed, samples, threshold);
        Case_Pool pool(std::max(jobs, 1));
        std::vector<Sampled_Case> results;
        for (const Case& c : cases) {
            try {
                results.push_back(Calculate_Sampled_Case(c, settings, plan, pool));
            } catch (const Calculation_Error& e) {
                throw Calculation_Error(Case_Description(c) + ": " + e.what());
            } catch (const Input_Error& e) {
                throw Input_Error(Case_Description(c) + ": " + e.what());
            }
        }
        return std::make_pair(std::move(results), plan);
    });
    py::list list;
    for (const Sampled_Case& s : sampled.first)
        list.append(py::make_tuple(std::make_shared<Result_View>(View_Of(Kept_Result(Case_Result(*s.central)))),
                                   Uncertainty_Dict(s.uncertainties, sampled.second)));
    return py::make_tuple(list, Changes_List(changes));
}

py::dict Built_In_Parameters() {
    py::dict values;
    const std::vector<Named_Parameter>& all = Named_Parameters();
    for (std::size_t i = 0; i < all.size(); ++i)
        values[py::str(std::string(all[i].name))] = static_cast<double>(Built_In_Named_Value(i));
    return values;
}

// The exception classes, defined here so that C++ errors raise them; each
// holds a reference of its own for the life of the interpreter.
struct Exception_Classes {
    py::handle error, input_error, calculation_error, output_error;
};

py::handle New_Exception(py::module_& m, const char* name, py::handle bases, const char* doc) {
    const std::string full = std::string("fission_yields.") + name;
    py::object type =
        py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(full.c_str(), doc, bases.ptr(), nullptr));
    if (!type) throw py::error_already_set();
    m.attr(name) = type;
    return type.release();
}

Exception_Classes Define_Exceptions(py::module_& m) {
    Exception_Classes e;
    e.error = New_Exception(m, "Error", PyExc_Exception, "Base of the errors of fission_yields.");
    e.input_error = New_Exception(m, "InputError", py::make_tuple(e.error, py::handle(PyExc_ValueError)),
                                  "Bad input: a nuclide, energy, unit, number, parameter, file or keyword that the "
                                  "calculation cannot take.  The message is one line naming the problem.");
    e.calculation_error =
        New_Exception(m, "CalculationError", py::make_tuple(e.error, py::handle(PyExc_RuntimeError)),
                      "A calculation that ran but has no finite result (every fission channel closed, say).");
    e.output_error = New_Exception(m, "OutputError", py::make_tuple(e.error, py::handle(PyExc_OSError)),
                                   "A file that cannot be written.");
    return e;
}

}  // namespace

}  // namespace fission

PYBIND11_MODULE(_fission_yields, m) {
    namespace py = pybind11;
    using namespace fission;
    m.doc() = "The compiled part of fission_yields; import fission_yields instead.";
    m.attr("__version__") = FISSION_VERSION;

    // Kept for the life of the interpreter: the translator raises them.
    static const Exception_Classes exceptions = Define_Exceptions(m);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const Input_Error& e) {
            PyErr_SetString(exceptions.input_error.ptr(), e.what());
        } catch (const Calculation_Error& e) {
            PyErr_SetString(exceptions.calculation_error.ptr(), e.what());
        } catch (const Output_Error& e) {
            PyErr_SetString(exceptions.output_error.ptr(), e.what());
        }
    });

    Bind_Results(m);
    Bind_Endf(m);
    m.def(
        "_calculate",
        [](const Case& c, Written_Parameters parameters, bool prompt_neutrons, bool multi_chance, bool isomers,
           std::optional<std::string> nubase, std::optional<std::string> decay_data,
           std::optional<std::string> parameters_file) {
            return Calculate_One(c, {std::move(parameters), prompt_neutrons, multi_chance,
                                     {isomers, std::move(nubase), std::move(decay_data)}, std::move(parameters_file)});
        },
        py::arg("case"), py::arg("parameters"), py::arg("prompt_neutrons"), py::arg("multi_chance"), py::arg("isomers"),
        py::arg("nubase"), py::arg("decay_data"), py::arg("parameters_file") = py::none());
    m.def(
        "_calculate_many",
        [](const std::vector<Case>& cases, int jobs, Written_Parameters parameters, bool prompt_neutrons,
           bool multi_chance, bool isomers, std::optional<std::string> nubase, std::optional<std::string> decay_data,
           bool stop_at_error, std::optional<std::string> parameters_file) {
            return Calculate_Many(cases, jobs,
                                  {std::move(parameters), prompt_neutrons, multi_chance,
                                   {isomers, std::move(nubase), std::move(decay_data)}, std::move(parameters_file)},
                                  stop_at_error);
        },
        py::arg("cases"), py::arg("jobs"), py::arg("parameters"), py::arg("prompt_neutrons"), py::arg("multi_chance"),
        py::arg("isomers"), py::arg("nubase"), py::arg("decay_data"), py::arg("stop_at_error"),
        py::arg("parameters_file") = py::none());
    m.def(
        "_calculate_sampled",
        [](const std::vector<Case>& cases, int jobs, Written_Parameters parameters,
           std::optional<std::string> parameters_file, bool prompt_neutrons, bool multi_chance, bool isomers,
           std::optional<std::string> nubase, std::optional<std::string> decay_data, std::size_t samples,
           std::uint64_t seed, double threshold, const std::string& prior) {
            Call_Options o{std::move(parameters), prompt_neutrons, multi_chance,
                           {isomers, std::move(nubase), std::move(decay_data)}, std::move(parameters_file)};
            return Calculate_Sampled(cases, jobs, o, samples, seed, threshold, prior);
        },
        py::arg("cases"), py::arg("jobs"), py::arg("parameters"), py::arg("parameters_file"),
        py::arg("prompt_neutrons"), py::arg("multi_chance"), py::arg("isomers"), py::arg("nubase"),
        py::arg("decay_data"), py::arg("samples"), py::arg("seed"), py::arg("covariance_threshold"), py::arg("prior"));
    Bind_Uncertainties(m);
    m.def("_use_package_data", &Use_Package_Nubase, py::arg("folder"),
          "Takes the package's copy of the decay data, when it has one, for isomers=True.");
    m.def("model_parameters", &Built_In_Parameters,
          "The model parameters and their built-in values, {name: value}: the calculation's in the order the model "
          "sets them, then the prompt neutrons' and the chances' (neutrons.*, chances.*).  "
          "calculate(parameters={...}) changes them for the calculations of one call; calls with different "
          "parameters run side by side.");
    m.def("default_jobs", &Default_Jobs, "The number of threads calculate_many uses by default: the machine's cores.");
    m.def(
        "chain_name", [](int Z, int A, int state) { return Chain_Name(Z, A, state); }, py::arg("Z"), py::arg("A"),
        py::arg("state") = 0, "The name depletion chains give a nuclide: chain_name(54, 135, 1) == 'Xe135_m1'.");
}
