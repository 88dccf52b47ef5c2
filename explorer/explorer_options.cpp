#include "explorer/explorer_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>

#include "cases/case_pool.h"
#include "cases/named_parameters.h"
#include "cases/parameter_file.h"
#include "endf/endf_writer.h"
#include "endf/fission_yield_data.h"
#include "input/case_file.h"
#include "input/energies.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "input/numbers.h"
#include "numeric/number_text.h"
#include "presentation/endf_output.h"
#include "presentation/program_version.h"
#include "presentation/table_catalog.h"

namespace fission {

namespace {

// The arguments as written, before they are read as cases.
struct Written_Options {
    std::vector<std::string> targets, compounds, spins, parameters;
    std::vector<std::string> neutron, proton, alpha, photon, excitation, above_barrier;
    bool spontaneous = false;
    std::string cases_file, format, output, output_folder, jobs, compare_file;
    bool dump = false, percent = false, nuclides = false, help = false, version = false, list_parameters = false;
    bool no_neutrons = false, first_chance_only = false;
    bool isomers = false, no_isomers = false;
    std::string tables;
    bool summary = false, list_tables = false;
    std::string nubase_file, cumulative_from, decay_data;
    std::string parameters_file, samples, seed, covariance_file, sensitivity_file, covariance_threshold;
};

// Whether an option was given, by its name.
struct Given {
    std::string_view name;
    bool present;
};

// An energy option: the projectile it stands for, what it goes with, its values.
struct Energy_Option {
    std::string_view name;
    Projectile projectile;
    bool with_target;                        // a kinetic energy of a projectile on a target
    const std::vector<std::string>* values;  // nullptr for --spontaneous, which takes none
    bool given;
};

const char* const Footer = R"(
Examples:
  fission-yields-explore --target U-235 --neutron 0.0253eV
  fission-yields-explore --target Pu239 --neutron 500keV --format csv -o pu239.csv
  fission-yields-explore --target U-235,Pu-239 --neutron 1:20:0.5MeV --format json -o scan.json
  fission-yields-explore --compound Cf-252 --spontaneous --nuclides
  fission-yields-explore --cases cases.csv --output-dir results/ --format csv
  fission-yields-explore --target U-235 --neutron 0.0253eV,0.5MeV,14MeV --format endf6 -o u235.endf
  fission-yields-explore --target U-235 --neutron 0.0253eV,14MeV --compare nfy-092_U_235.endf
  fission-yields-explore --target U-235 --neutron 0.0253eV --isomers --format endf6 -o u235.endf
  fission-yields-explore --cumulative-from nfy-092_U_235.endf
  fission-yields-explore chain --target U-235 --neutron 0.0253eV,500keV,14MeV -o chain.xml

Nuclides: U-235, U235, 235U or 92235 (ZA).  Energies: a number and its unit
eV, keV or MeV (0.0253eV, "0.0253 eV"), or thermal (0.0253 eV); a
projectile's kinetic energy needs its unit, an excitation energy without
one is in MeV.  Lists: comma-separated
items, and ranges start:stop:step (1:20:0.5MeV is 1, 1.5, ..., 20 MeV).
Kinetic energies are in the laboratory, of a projectile on a target at rest.
A photon's energy is all excitation of the target, which is the compound
nucleus.  A case file has the columns system, projectile (neutron, proton,
alpha, photon, excitation, above-barrier or spontaneous), energy (empty for spontaneous
fission) and spin (empty for the lowest the compound nucleus can have: 0
for an even mass number, 1/2 for an odd one), and an optional header
line.  A spin must be one the compound nucleus can have: whole for an
even mass number, half-whole for an odd one.

Output: yields are per fission, both fragments counted, so that Y(A),
Y(Z) and Y(N,Z) each sum to 2 (200 with --percent).  Per case: a summary,
the channel table, Y(A) and Y(Z) (Y(N,Z) with --nuclides) of the single
calculation (first chance: the compound nucleus fissions at its full
excitation), before prompt-neutron emission; then its prompt neutrons:
post-neutron Y(A) (and Y(Z,A)), nu-bar(A), nu-bar, P(nu) and the mean
neutron energy; for a target struck by a projectile also multiple-chance
fission: the share of each chance (after neutrons and, where they compete,
protons emitted before fission), the pre-fission neutrons, and the yields,
nu-bar and P(nu) combined over the chances; and the light charged
particles of ternary fission (1H, 2H, 3H, 4He, 6He, 8He), per fission,
apart from the binary yields.  Every table's title says which it is, and
a case whose yields are of the first chance only says why in its title.
--no-neutrons leaves out the neutron tables (faster);
--first-chance-only leaves out the chances.  Text has rows with yields of
1e-7 per fission and more; CSV (one row per case and quantity) and JSON
(one document per run, with the program version and the parameters
changed) have every yield above 0, Y(N,Z) included.  Channels: 0
symmetric; 1, 2, 3 asymmetric, placed by their heavy fragment; 4
asymmetric, placed by its light fragment; 5 and 6 symmetric, with the
shells of 1 and 2.  Numbers have nine significant digits, enough to read
back every 32-bit value exactly.  Files appear only when complete.
--output-dir names files per case, as in U-235_n_0.0253eV_J0.csv.

--format endf6 writes an ENDF-6 fission-product yield file (MF1/MT451,
MF8/MT454: the post-neutron independent yields, combined over the
chances, products below 1e-12 per fission left out, the ternary particles
among them, DY = 0, by state as --isomers shares them, FPS 0, 1, 2; MF8/MT459:
the cumulative yields) per target struck by neutrons, protons or photons
(sub-libraries 11, 10011, 1), one list per incident energy, or per nucleus
fissioning spontaneously (5); --no-isomers writes FPS 0 only and no MT459.
ENDF-6 has no sub-library for alpha-induced yields.  Several materials need
--output-dir (U-235_n.endf, U-238_p.endf, U-238_g.endf, Cf-252_sf.endf).

--compare FILE puts the model's post-neutron Y(Z) and Y(A) and the mean
masses beside those of an ENDF-6 file's MT454 at the file's energy
nearest each case (within 10 %), with the mean |ln ratio| of Y(Z) over the
elements above 0.5 % and of Y(A) over the masses above 0.1 %, and the
light particles of ternary fission beside those the file lists, and says
why a case has none (another material, no energy near it).

--isomers shares each post-neutron product's yield over its ground state
and isomers (FPS 0, 1, 2: the states of the ENDF/B-VIII.1 decay
sublibrary, of NUBASE2020 with half-lives of 1 ms and more where it has
none) by the spin distribution P(J) ~ (2J+1) exp(-J(J+1)/(2 sigma^2)),
sigma = J_rms / sqrt(2), J_rms that of its pre-neutron fragments as each
prompt neutron changes it (the evaporation model's level densities);
states of unknown spin stay with the ground state, flagged.  It
adds the isomer-resolved yields with the isomers' excitation energies, the
isomeric ratios Y(m)/(Y(g)+Y(m)) of Xe-135, Te-129, Sb-126, Sn-121, Pm-148
and Ag-110 (beside the file's with --compare), and, through the decay
network of the same decay data, the cumulative yields, the chain yields and the delayed
neutrons: nu_d, the six- and eight-group parameters fitted to the
precursors' emission after a burst (0.1 to 300 s), and the precursors.
--decay-data nubase takes NUBASE2020 alone instead of the evaluated decay
data (the default: ENDF/B-VIII.1's decay sublibrary, NUBASE2020 for the
nuclides it lacks).  --cumulative-from FILE carries an ENDF-6
file's own independent yields through the same network and prints, per
energy, how many of its ground-state cumulative yields above 1e-4 come
within 5 %, the ten largest deviations, and the isomers apart.  --nubase
FILE reads another NUBASE2020 file than the project's data/nubase_1.mas20.

--samples N calculates each case also with N sets of model parameters
drawn (by --seed S, the same sets whatever --jobs or ranks) from the prior
data/parameter_prior.json centred on the run's parameters, or from
--parameters FILE's covariance, and with the finite differences of each;
it adds the central value, mean and sigma of every yield and scalar
(uncertainty_summary, mass_, charge_, independent_yield_uncertainties, with
--isomers cumulative_ and chain_yield_uncertainties), ENDF-6 DY = the
model's 1 sigma, and with --covariances FILE and --sensitivities FILE the
covariance matrices and d ln y / d ln p in long-form CSV.  `fission-yields-explore
fit --help` fits parameters to evaluated files or measurements.

`fission-yields-explore chain` writes an OpenMC depletion-chain file with
the model's yields by state, fresh or filled into a chain given with
--from (fission-yields-explore chain --help).

In a build with MPI, mpirun spreads the cases over its ranks (each running
--jobs threads); the output is that of a run in one process.

Exit status: 0 when at least one case has results; a case without a finite
result (every fission channel closed, say) is reported on standard error
and in the output, and the other cases still come out.  2 for bad input,
which writes nothing, or when no case has results.  1 when the output
cannot be written.
)";

void Describe_Options(CLI::App& app, Written_Options& w) {
    auto list = [&](const std::string& name, std::vector<std::string>& values, const std::string& text,
                    const std::string& group) {
        app.add_option(name, values, text)
            ->type_name("LIST")
            ->type_size(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false)
            ->group(group);
    };
    const std::string system = "Fissioning system", energy = "Energy", model = "Model", output = "Output",
                      run = "Running";
    list("--target", w.targets, "Target nuclei struck by a projectile: --target U-235,Pu239", system);
    list("--compound", w.compounds, "Compound nuclei that fission: --compound U-236", system);
    app.add_option("--cases", w.cases_file,
                   "Cases from a CSV file, one a line: system, projectile, energy, spin: --cases cases.csv")
        ->type_name("FILE")
        ->group(system);
    list("--neutron", w.neutron, "Neutron kinetic energies: --neutron 0.0253eV,0.5MeV,2MeV,14MeV", energy);
    list("--proton", w.proton, "Proton kinetic energies: --proton 12MeV", energy);
    list("--alpha", w.alpha, "Alpha kinetic energies: --alpha 30MeV", energy);
    list("--photon", w.photon, "Photon energies, the target's excitation: --photon 12MeV", energy);
    list("--excitation", w.excitation, "Excitation energies of the compound nucleus: --excitation 6.5", energy);
    list("--above-barrier", w.above_barrier, "Excitation energies above the fission barrier: --above-barrier 1.0",
         energy);
    app.add_flag("--spontaneous", w.spontaneous,
                 "Spontaneous fission, at excitation energy 0: --compound Cf-252 --spontaneous")
        ->disable_flag_override()
        ->group(energy);
    list("--spin", w.spins,
         "Angular momenta of the compound nucleus in hbar (default: its lowest, 0 or 1/2): --spin 0,5,10", energy);
    list("--parameter", w.parameters,
         "Changes a model parameter for the run (repeatable): --parameter P_Shell_Depth_1=-2.5, --parameter neutrons.tip_distance=4.5", model);
    app.get_option("--parameter")->type_name("NAME=VALUE");
    app.add_flag("--list-parameters", w.list_parameters,
                 "Lists the model parameters: built-in value, unit, allowed range and meaning")
        ->disable_flag_override()
        ->group(model);
    app.add_option("--parameters", w.parameters_file,
                   "Model parameters from a JSON parameter file (values, and optionally their covariance), as "
                   "fission-yields-explore fit writes it: --parameters fitted.json")
        ->type_name("FILE")
        ->group(model);
    app.add_option("--samples", w.samples,
                   "Calculates each case also with N parameter sets drawn from the prior (data/parameter_prior.json) "
                   "or from --parameters FILE's covariance, and adds their mean, sigma and covariances: --samples 1000")
        ->type_name("N")
        ->group(model);
    app.add_option("--seed", w.seed, "Seed of --samples (default 1): the same seed, the same samples: --seed 7")
        ->type_name("S")
        ->group(model);
    app.add_flag("--no-neutrons", w.no_neutrons,
                 "Pre-neutron yields only, without prompt neutrons and chances (faster): --no-neutrons")
        ->disable_flag_override()
        ->group(model);
    app.add_flag("--first-chance-only", w.first_chance_only,
                 "Prompt neutrons of the single calculation only, without multiple-chance fission")
        ->disable_flag_override()
        ->group(model);
    app.add_flag("--isomers", w.isomers,
                 "Post-neutron yields split over ground states and isomers by spin, and the cumulative and chain "
                 "yields after beta decay (reads NUBASE2020)")
        ->disable_flag_override()
        ->group(model);
    app.add_flag("--no-isomers", w.no_isomers,
                 "With --format endf6: ground states only (FPS 0), without the isomers and the cumulative yields "
                 "(MT459)")
        ->disable_flag_override()
        ->group(model);
    app.add_option("--decay-data", w.decay_data,
                   "The decay data of the isomers and beta decay: evaluated (default: the ENDF/B-VIII.1 decay "
                   "sublibrary, NUBASE2020 where it has no data) or nubase (NUBASE2020 alone): --decay-data nubase")
        ->type_name("DATA")
        ->check(CLI::IsMember({Evaluated_Decay_Data_Word, Nubase_Decay_Data_Word}))
        ->group(model);
    app.add_option("--nubase", w.nubase_file,
                   "The NUBASE2020 file for --isomers and --cumulative-from (default: the project's "
                   "data/nubase_1.mas20): --nubase nubase_1.mas20")
        ->type_name("FILE")
        ->group(model);
    app.add_option("--cumulative-from", w.cumulative_from,
                   "Carries an ENDF-6 file's independent yields through the decay network and compares with its "
                   "cumulative ones: --cumulative-from nfy-092_U_235.endf")
        ->type_name("FILE")
        ->group(model);
    app.add_option("--format", w.format, "Output format, text (default), csv, json or endf6: --format csv")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json", "endf6"}))
        ->group(output);
    app.add_option("--compare", w.compare_file,
                   "The model beside an ENDF-6 yield file at the energies both have: --compare nfy-092_U_235.endf")
        ->type_name("FILE")
        ->group(output);
    app.add_option("--covariances", w.covariance_file,
                   "With --samples: the covariance matrices of Y(A), Y(Z), the independent yields above "
                   "--covariance-threshold and the watched cumulative yields, as long-form CSV: --covariances cov.csv")
        ->type_name("FILE")
        ->group(output);
    app.add_option("--sensitivities", w.sensitivity_file,
                   "With --samples: d ln y / d ln p of those yields and the scalars to each sampled parameter, as "
                   "long-form CSV: --sensitivities sens.csv")
        ->type_name("FILE")
        ->group(output);
    app.add_option("--covariance-threshold", w.covariance_threshold,
                   "Independent yields per fission from which they enter the covariance (default 1e-3): "
                   "--covariance-threshold 1e-4")
        ->type_name("Y")
        ->group(output);
    app.add_flag("--dump", w.dump, "The full raw state of each calculation, as fission-yields-dump writes it")
        ->disable_flag_override()
        ->group(output);
    app.add_flag("--percent", w.percent, "Yields in percent, per 100 fissions (sum 200): --percent")
        ->disable_flag_override()
        ->group(output);
    app.add_flag("--nuclides", w.nuclides, "Y(N,Z) also in the text format (CSV and JSON always have it)")
        ->disable_flag_override()
        ->group(output);
    app.add_option("--tables", w.tables,
                   "Only these tables of each case, in text, CSV or JSON: --tables summary,mass_yields")
        ->type_name("LIST")
        ->group(output);
    app.add_flag("--list-tables", w.list_tables, "Lists the tables a case can have, for --tables")
        ->disable_flag_override()
        ->group(output);
    app.add_flag("--summary", w.summary,
                 "One line per case (nu-bar, mean masses, TKE, peak-to-valley, channel yields, warnings), "
                 "for scans: --summary --format csv")
        ->disable_flag_override()
        ->group(output);
    app.add_option("-o,--output", w.output, "Output file, - for standard output (default): -o yields.csv")
        ->type_name("FILE")
        ->group(output);
    app.add_option("--output-dir", w.output_folder, "One file per case in this folder: --output-dir results")
        ->type_name("DIR")
        ->group(output);
    app.add_option("-j,--jobs", w.jobs, "Threads that run cases (default: the number of cores): -j 4")
        ->type_name("N")
        ->group(run);
    app.add_flag("--version", w.version, "Prints the program's name and version")->disable_flag_override()->group(run);
    app.set_help_flag("-h,--help", "Prints this help")->group(run);
    app.footer(Footer);
}

std::string App_Description() {
    return std::string(Program_Name()) + " " + std::string(Program_Version()) +
           ": fission fragment yields of any fissioning system";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ",") + p;
    return text;
}

// Runs a reader of an option's text, naming the option in its message.
template <typename Read>
auto Read_Option(std::string_view option, Read read) {
    try {
        return read();
    } catch (const Input_Error& e) {
        throw Input_Error(std::string(option) + ": " + e.what());
    }
}

// The names of the options given, in their order.
std::vector<std::string_view> Present(const std::vector<Given>& options) {
    std::vector<std::string_view> names;
    for (const Given& g : options)
        if (g.present) names.push_back(g.name);
    return names;
}

void Refuse_Together(const std::vector<Given>& options, const std::string& reason) {
    const std::vector<std::string_view> names = Present(options);
    if (names.size() > 1)
        throw Input_Error(std::string(names[0]) + " and " + std::string(names[1]) + " cannot be combined" + reason);
}

void Validate_With_Source(const Case& c, const std::string& source) {
    try {
        Validate_Case(c);
        Check_Spin_Of_Compound(c);
    } catch (const Input_Error& e) {
        throw Input_Error(source + ": " + e.what());
    }
}

// The cases of --target or --compound with one energy option and --spin.
std::vector<Case> Cases_From_Lists(const Written_Options& w, const Energy_Option& energy) {
    const bool targets = !w.targets.empty();
    const std::vector<Nuclide> systems =
        Parse_Nuclide_List(targets ? "--target" : "--compound", targets ? w.targets : w.compounds);
    const std::vector<double> energies =
        energy.values == nullptr ? std::vector<double>{0.0}
                                 : Read_Option(energy.name, [&] {
                                       return Parse_Energy_List(Joined(*energy.values), energy.with_target
                                                                                            ? Bare_Energy::refused
                                                                                            : Bare_Energy::in_MeV);
                                   });
    // No spin given: the lowest of each compound nucleus.
    const std::vector<std::optional<double>> spins = [&] {
        if (w.spins.empty()) return std::vector<std::optional<double>>{std::nullopt};
        const std::vector<double> given =
            Read_Option("--spin", [&] { return Parse_Number_List(Joined(w.spins), "spin"); });
        return std::vector<std::optional<double>>(given.begin(), given.end());
    }();
    if (systems.size() * energies.size() * spins.size() > max_cases)
        throw Input_Error("more than " + std::to_string(max_cases) + " cases: " + std::to_string(systems.size()) +
                          " systems, " + std::to_string(energies.size()) + " energies and " +
                          std::to_string(spins.size()) + " spins");
    std::vector<Case> cases;
    for (const Nuclide& system : systems)
        for (const double e : energies)
            for (const std::optional<double>& spin : spins) {
                Case c{system, energy.projectile, e, 0};
                c.spin = spin.value_or(Lowest_Spin(c));
                Validate_With_Source(c, Case_Description(c));
                cases.push_back(c);
            }
    return cases;
}

std::vector<Case> Cases_From_File(const std::string& path) {
    std::vector<Case> cases;
    for (const Case_Line& line : Read_Case_File(path)) {
        const std::string source = Printable(path) + ":" + std::to_string(line.line);
        Nuclide system;
        try {
            system = Parse_Nuclide(line.system);
        } catch (const Input_Error& e) {
            throw Input_Error(source + ": " + e.what());
        }
        Case c{system, line.projectile, line.energy_MeV, 0};
        c.spin = line.spin.value_or(Lowest_Spin(c));
        Validate_With_Source(c, source);
        cases.push_back(c);
    }
    if (cases.empty()) throw Input_Error("the case file " + Quoted(path) + " has no cases");
    return cases;
}

std::vector<Case> Build_Cases(const Written_Options& w) {
    const std::vector<Energy_Option> energies = {
        {"--neutron", Projectile::neutron, true, &w.neutron, !w.neutron.empty()},
        {"--proton", Projectile::proton, true, &w.proton, !w.proton.empty()},
        {"--alpha", Projectile::alpha, true, &w.alpha, !w.alpha.empty()},
        {"--photon", Projectile::photon, true, &w.photon, !w.photon.empty()},
        {"--excitation", Projectile::excitation, false, &w.excitation, !w.excitation.empty()},
        {"--above-barrier", Projectile::above_barrier, false, &w.above_barrier, !w.above_barrier.empty()},
        {"--spontaneous", Projectile::spontaneous, false, nullptr, w.spontaneous},
    };
    std::vector<Given> energy_given;
    for (const Energy_Option& e : energies) energy_given.push_back({e.name, e.given});
    const bool targets = !w.targets.empty(), compounds = !w.compounds.empty();

    if (!w.cases_file.empty()) {
        std::vector<Given> with_file = {{"--cases", true}, {"--target", targets}, {"--compound", compounds}};
        with_file.insert(with_file.end(), energy_given.begin(), energy_given.end());
        with_file.push_back({"--spin", !w.spins.empty()});
        Refuse_Together(with_file, ": the case file gives every case");
        return Cases_From_File(w.cases_file);
    }
    Refuse_Together({{"--target", targets}, {"--compound", compounds}}, ": give targets or compound nuclei");
    Refuse_Together(energy_given, ": give one kind of energy per run");

    const auto chosen = std::find_if(energies.begin(), energies.end(), [](const Energy_Option& e) { return e.given; });
    if (!targets && !compounds) {
        if (chosen != energies.end() || !w.spins.empty())
            throw Input_Error(std::string(chosen != energies.end() ? chosen->name : "--spin") +
                              " needs a system: --target or --compound");
        throw Input_Error(
            "nothing to calculate: give --target with --neutron, --proton, --alpha or --photon, --compound "
            "with --excitation, --above-barrier or --spontaneous, or --cases FILE (see --help)");
    }
    if (chosen == energies.end())
        throw Input_Error(targets ? "--target needs a projectile and its energies: --neutron, --proton, --alpha or --photon"
                                  : "--compound needs --excitation, --above-barrier or --spontaneous");
    if (targets != chosen->with_target)
        throw Input_Error(std::string(chosen->name) + " goes with " +
                          (chosen->with_target ? "--target" : "--compound") + ", not " +
                          (targets ? "--target" : "--compound"));
    return Cases_From_Lists(w, *chosen);
}

Output_Format Read_Format(const Written_Options& w) {
    const bool comparing = !w.compare_file.empty(), endf6 = w.format == "endf6";
    Refuse_Together({{"--dump", w.dump},
                     {"--format", !w.format.empty()},
                     {"--percent", w.dump && w.percent},
                     {"--nuclides", w.dump && w.nuclides},
                     {"--no-neutrons", w.dump && w.no_neutrons},
                     {"--first-chance-only", w.dump && w.first_chance_only},
                     {"--compare", w.dump && comparing}},
                    ": the dump is the raw state of the single calculation");
    Refuse_Together({{"--format endf6", endf6},
                     {"--percent", endf6 && w.percent},
                     {"--nuclides", endf6 && w.nuclides},
                     {"--no-neutrons", endf6 && w.no_neutrons},
                     {"--compare", endf6 && comparing}},
                    ": an ENDF-6 file holds the post-neutron yields per fission and nothing else");
    Refuse_Together({{"--no-neutrons", w.no_neutrons}, {"--first-chance-only", w.first_chance_only}},
                    ": without prompt neutrons there are no chances");
    Refuse_Together({{"--no-neutrons", w.no_neutrons}, {"--compare", comparing}},
                    ": the comparison is of the post-neutron yields");
    Refuse_Together({{"--dump", w.dump}, {"--isomers", w.dump && w.isomers}},
                    ": the dump is the raw state of the single calculation");
    Refuse_Together({{"--no-neutrons", w.no_neutrons}, {"--isomers", w.isomers}},
                    ": isomers are split from the post-neutron yields");
    Refuse_Together({{"--summary", w.summary},
                     {"--tables", w.summary && !w.tables.empty()},
                     {"--nuclides", w.summary && w.nuclides},
                     {"--dump", w.summary && w.dump},
                     {"--format endf6", w.summary && endf6}},
                    ": a summary is one line of figures per case");
    Refuse_Together({{"--tables", !w.tables.empty()}, {"--dump", w.dump}, {"--format endf6", endf6}},
                    ": tables are chosen from the reports of text, CSV and JSON");
    if (w.dump) return Output_Format::dump;
    if (w.format == "csv") return Output_Format::csv;
    if (w.format == "json") return Output_Format::json;
    if (endf6) return Output_Format::endf6;
    return Output_Format::text;
}

std::string Case_Name(const std::vector<Case>& cases, std::size_t i) {
    return "case " + std::to_string(i + 1) + " (" + Case_Description(cases[i]) + ")";
}

// One file per material, one list per energy of it: refuses cases the
// file cannot hold, and several materials without a folder to put them in.
void Check_Endf6_Cases(const std::vector<Case>& cases, bool one_file) {
    // The case at each energy of each file; energies as the file writes them.
    std::map<std::string, std::map<std::string, std::size_t>> lists;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string refusal = Endf6_Refusal(cases[i]);
        if (!refusal.empty()) throw Input_Error("--format endf6: " + Case_Name(cases, i) + ": " + refusal);
        const std::string file = Endf6_File_Name(cases[i]);
        if (one_file && !lists.empty() && !lists.count(file))
            throw Input_Error("--format endf6 writes one material per file: " +
                              Case_Name(cases, lists.begin()->second.begin()->second) + " and " + Case_Name(cases, i) +
                              " need two; give --output-dir");
        const auto [at, added] = lists[file].emplace(Endf_Float(Endf6_Energy_eV(cases[i])), i);
        if (!added)
            throw Input_Error("--format endf6 has one list per incident energy: " + Case_Name(cases, at->second) +
                              " and " + Case_Name(cases, i) + " give the same one");
    }
}

std::shared_ptr<const Isomer_Settings> Read_Nubase_Option(const Written_Options& w) {
    const std::string path = w.nubase_file.empty() ? Default_Nubase_Path() : w.nubase_file;
    const Decay_Data choice =
        w.decay_data.empty() ? Decay_Data::Evaluated : Read_Decay_Data_Choice(w.decay_data, "--decay-data");
    return std::make_shared<const Isomer_Settings>(
        Read_Option("--nubase", [&] { return Read_Isomer_Settings(path, choice); }));
}

// Isomers come with --isomers, and with --format endf6 unless --no-isomers.
bool Wants_Isomers(const Written_Options& w) {
    if (w.no_isomers && w.format != "endf6")
        throw Input_Error("--no-isomers goes with --format endf6 (other formats have isomers only with --isomers)");
    Refuse_Together({{"--isomers", w.isomers}, {"--no-isomers", w.no_isomers}}, ": choose one");
    const bool isomers = w.isomers || (w.format == "endf6" && !w.no_isomers);
    for (const auto& [option, given] : {std::pair{"--nubase", !w.nubase_file.empty()},
                                        std::pair{"--decay-data", !w.decay_data.empty()}})
        if (given && !isomers)
            throw Input_Error(std::string(option) +
                              " goes with --isomers, --format endf6 (without --no-isomers) or --cumulative-from");
    return isomers;
}

// --parameters FILE and --samples N with what goes with them.
void Read_Parameter_Options(const Written_Options& w, Explorer_Options& o) {
    Refuse_Together({{"--parameter", !w.parameters.empty()}, {"--parameters", !w.parameters_file.empty()}},
                    ": give the parameters in the file");
    std::optional<Parameter_File> file;
    if (!w.parameters_file.empty()) {
        file = Read_Option("--parameters", [&] { return Read_Parameter_File(w.parameters_file); });
        o.settings = file->values.Applied_To(o.settings);
        o.parameters.changes = Changed_Parameters(o.settings);
    }
    const std::vector<Given> sampling_only = {{"--seed", !w.seed.empty()},
                                              {"--covariances", !w.covariance_file.empty()},
                                              {"--sensitivities", !w.sensitivity_file.empty()},
                                              {"--covariance-threshold", !w.covariance_threshold.empty()}};
    if (w.samples.empty()) {
        for (const Given& g : sampling_only)
            if (g.present) throw Input_Error(std::string(g.name) + " goes with --samples");
        return;
    }
    Refuse_Together({{"--samples", true}, {"--dump", w.dump}}, ": the dump is the raw state of one calculation");
    auto sampling = std::make_shared<Explorer_Options::Sampling>();
    const int32_t count = Parse_Integer(w.samples, "--samples");
    if (count < 2 || static_cast<std::size_t>(count) > Most_Samples)
        throw Input_Error("--samples must be 2 to " + std::to_string(Most_Samples) + ", not " + Quoted(w.samples));
    std::uint64_t seed = 1;
    if (!w.seed.empty()) {
        const int32_t written = Parse_Integer(w.seed, "--seed");
        if (written < 0) throw Input_Error("--seed must be 0 or more, not " + Quoted(w.seed));
        seed = static_cast<std::uint64_t>(written);
    }
    double threshold = 1e-3;
    if (!w.covariance_threshold.empty()) {
        threshold = Parse_Real(w.covariance_threshold, "--covariance-threshold");
        if (!(threshold > 0 && threshold <= Max_Yield_Per_Fission))
            throw Input_Error("--covariance-threshold must be above 0 and at most 2, not " +
                              Quoted(w.covariance_threshold));
    }
    Parameter_Distribution distribution;
    if (file && file->Has_Uncertainties()) {
        distribution = Distribution_Of(*file, "parameter file " + w.parameters_file);
    } else {
        const std::string prior = Default_Prior_Path();
        distribution =
            Distribution_Of(Read_Option("the prior", [&] { return Read_Parameter_File(prior); }),
                            "the prior data/parameter_prior.json");
        for (const std::size_t p : distribution.mean.parameters)
            for (const Parameter_Change& c : o.parameters.changes)
                if (c.name == Named_Parameters()[p].name && !w.parameters.empty())
                    throw Input_Error("--parameter " + c.name + " is sampled with --samples; give it in --parameters FILE");
    }
    // Centred on the run's own values.
    sampling->plan = Make_Sampling_Plan(std::move(distribution), o.settings, seed, static_cast<std::size_t>(count),
                                        threshold);
    if (w.covariance_file == "-" || w.sensitivity_file == "-")
        throw Input_Error("--covariances and --sensitivities name files, not standard output");
    sampling->covariance_file = w.covariance_file;
    sampling->sensitivity_file = w.sensitivity_file;
    o.sampling = std::move(sampling);
}

Explorer_Options Read_Options(const Written_Options& w) {
    const bool isomers = Wants_Isomers(w);
    Explorer_Options o;
    o.format = Read_Format(w);
    o.report = Report_Settings_Of(o.format, w.percent, w.nuclides);
    o.summary = w.summary;
    if (!w.tables.empty()) {
        o.report.tables = Read_Option("--tables", [&] {
            try {
                return Parse_Table_Names(w.tables);
            } catch (const Input_Error& e) {
                throw Input_Error(std::string(e.what()) + " (--list-tables lists them)");
            }
        });
        o.report.nuclides = Asks_For_Nuclide_Yields(o.report.tables);
    }
    // A summary reads no nuclide yields (they are not built) and every row
    // of the mass yields, whatever the format.
    if (o.summary) {
        o.report.nuclides = false;
        o.report.smallest_yield = 0;
    }
    o.settings.prompt_neutrons = !w.no_neutrons && o.format != Output_Format::dump;
    o.settings.multi_chance = !w.first_chance_only;
    o.settings.raw_state = o.format == Output_Format::dump;
    Refuse_Together({{"--output", !w.output.empty()}, {"--output-dir", !w.output_folder.empty()}},
                    ": give one file or one folder");
    if (w.output_folder == "-") throw Input_Error("--output-dir needs a folder, not standard output");
    o.output_file = w.output == "-" ? "" : w.output;
    o.output_folder = w.output_folder;
    o.jobs = Read_Jobs(w.jobs);
    std::vector<Parameter_Override> overrides;
    for (const std::string& p : w.parameters)
        overrides.push_back(Read_Option("--parameter", [&] { return Parse_Parameter_Override(p); }));
    o.parameters = Choose_Parameters(overrides);
    o.settings = o.parameters.values.Applied_To(o.settings);
    Read_Parameter_Options(w, o);
    o.cases = Build_Cases(w);
    if (o.format == Output_Format::endf6) Check_Endf6_Cases(o.cases, o.output_folder.empty());
    if (!w.compare_file.empty())
        o.comparison = std::make_shared<const Reference_Yields>(
            Read_Option("--compare", [&] { return Read_Reference_Yields(w.compare_file); }));
    if (isomers) o.settings.isomers = Read_Nubase_Option(w);
    // The group fits of the delayed neutrons only where a table shows them.
    const auto& tables = o.report.tables;
    o.settings.delayed_neutron_groups =
        o.format != Output_Format::endf6 && !o.summary &&
        (tables.empty() || std::find(tables.begin(), tables.end(), "delayed_neutron_groups") != tables.end());
    return o;
}

// --cumulative-from takes no cases: only the decay data go with it.
Explorer_Options Read_Cumulative_From(const CLI::App& app, const Written_Options& w) {
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 0 && option->get_name() != "--cumulative-from" && option->get_name() != "--nubase" &&
            option->get_name() != "--decay-data")
            throw Input_Error("--cumulative-from and " + option->get_name() +
                              " cannot be combined: it reads an evaluated file, not cases");
    Explorer_Options o;
    o.cumulative_from = w.cumulative_from;
    o.settings.isomers = Read_Nubase_Option(w);
    return o;
}

}  // namespace

std::vector<Nuclide> Parse_Nuclide_List(std::string_view option, const std::vector<std::string>& written) {
    const std::string list = Joined(written);
    std::vector<Nuclide> nuclides;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty()) throw Input_Error(std::string(option) + ": the list has an empty item: " + Quoted(list));
        nuclides.push_back(Read_Option(option, [&] { return Parse_Nuclide(item); }));
        if (comma == std::string::npos) return nuclides;
        start = comma + 1;
    }
}

int Read_Jobs(const std::string& written) {
    if (written.empty()) return Default_Jobs();
    const int32_t jobs = Parse_Integer(written, "--jobs");
    if (jobs < 1 || jobs > Most_Jobs)
        throw Input_Error("--jobs must be 1 to " + std::to_string(Most_Jobs) + ", not " + Quoted(written));
    return jobs;
}

Command_Line Parse_Command_Line(int argc, const char* const* argv) {
    Written_Options w;
    CLI::App app(App_Description(), std::string(Program_Name()));
    Describe_Options(app, w);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {Explorer_Action::help, {}};
    } catch (const CLI::ParseError& e) {
        throw Input_Error(Printable(e.what()));
    }
    // A single empty argument ("--output ''") reads as not given: refuse it.
    for (const auto* option : app.get_options())
        for (const std::string& value : option->results())
            if (value.empty()) throw Input_Error(option->get_name() + " has an empty value");
    if (w.version) return {Explorer_Action::version, {}};
    if (w.list_parameters) {
        if (argc > 2) throw Input_Error("--list-parameters takes no other options");
        return {Explorer_Action::list_parameters, {}};
    }
    if (w.list_tables) {
        if (argc > 2) throw Input_Error("--list-tables takes no other options");
        return {Explorer_Action::list_tables, {}};
    }
    if (!w.cumulative_from.empty()) return {Explorer_Action::cumulative_from, Read_Cumulative_From(app, w)};
    return {Explorer_Action::run, Read_Options(w)};
}

std::string Help_Text() {
    Written_Options w;
    CLI::App app(App_Description(), std::string(Program_Name()));
    Describe_Options(app, w);
    return app.help();
}

std::string Table_List_Text() {
    std::string text = "# name: what it holds (which tables a case has depends on the case and the run)\n";
    for (const Table_Entry& t : Report_Tables()) text += std::string(t.name) + ": " + std::string(t.content) + "\n";
    return text;
}

std::string Parameter_List_Text() {
    std::string text = "# name built-in unit lowest highest meaning (unit - for a pure number)\n";
    const std::vector<Named_Parameter>& all = Named_Parameters();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Named_Parameter& p = all[i];
        text += std::string(p.name) + " " + Number_Text(Built_In_Named_Value(i)) + " " +
                (p.unit.empty() ? "-" : std::string(p.unit)) + " " + Number_Text(p.lowest) + " " +
                Number_Text(p.highest) + " " + std::string(p.meaning) + "\n";
    }
    return text;
}

}  // namespace fission
