#include "explorer/chain_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "cases/case_pool.h"
#include "decay/product_isomers.h"
#include "driver/program_setup.h"
#include "explorer/explorer_options.h"
#include "input/energies.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "output/output_files.h"
#include "presentation/endf_output.h"
#include "presentation/program_version.h"
#include "results/run_calculation.h"

namespace fission {

namespace {

struct Written_Chain_Options {
    std::vector<std::string> targets, neutron, parameters;
    std::string from, output, jobs, decay_data, nubase_file;
    bool replace = false;
};

const char* const Footer = R"(
Examples:
  fission-yields-explore chain --target U-235,Pu-239 --neutron 0.0253eV,500keV,14MeV -o chain.xml
  fission-yields-explore chain --target U-238 --neutron 500keV --from chain_endfb80.xml -o chain_u238.xml
  fission-yields-explore chain --target U-235 --neutron 0.0253eV --from chain.xml --replace -o chain_model.xml

A fresh chain holds the targets and every product state their yields and
the decays of those reach, with the decay data (--decay-data) of the
isomers.  With --from, every element of the chain given is kept; a target
gets the model's yields where it has none (no <neutron_fission_yields>,
or one that only names a <parent> to borrow from), or in place of its
own with --replace; a target the chain lacks is added.  The yields are
the post-neutron independent yields by state (Xe135, Xe135_m1), combined
over the chances, as --isomers shares them; a product the chain lacks
gives its yield down its decays to the chain's nuclides, so that every
target's yields at every energy sum to 2 over nuclides of the chain.
The file appears only when complete; bad input or a case without result
writes nothing and exits with 2.
)";

void Describe_Options(CLI::App& app, Written_Chain_Options& w) {
    const auto list = [&](const std::string& name, std::vector<std::string>& values, const std::string& text) {
        app.add_option(name, values, text)
            ->type_name("LIST")
            ->type_size(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false);
    };
    list("--target", w.targets, "Fissionable targets struck by neutrons: --target U-235,Pu-239");
    list("--neutron", w.neutron, "Neutron kinetic energies, with their unit: --neutron 0.0253eV,500keV,14MeV");
    app.add_option("--from", w.from, "An existing depletion chain whose yields are filled (or replaced)")
        ->type_name("CHAIN.xml");
    app.add_flag("--replace", w.replace, "With --from: the targets' yields replaced by the model's, not only filled")
        ->disable_flag_override();
    app.add_option("-o,--output", w.output, "The chain file written, - for standard output: -o chain.xml")
        ->type_name("CHAIN.xml");
    app.add_option("--decay-data", w.decay_data,
                   "evaluated (default: the ENDF/B-VIII.1 decay sublibrary, NUBASE2020 where it has no data) or "
                   "nubase (NUBASE2020 alone)")
        ->type_name("DATA")
        ->check(CLI::IsMember({Evaluated_Decay_Data_Word, Nubase_Decay_Data_Word}));
    app.add_option("--nubase", w.nubase_file, "The NUBASE2020 file (default: the project's data/nubase_1.mas20)")
        ->type_name("FILE");
    list("--parameter", w.parameters, "Changes a model parameter for the run: --parameter P_Shell_Depth_1=-2.5");
    app.get_option("--parameter")->type_name("NAME=VALUE");
    app.add_option("-j,--jobs", w.jobs, "Threads that run cases (default: the number of cores): -j 4")
        ->type_name("N");
    app.set_help_flag("-h,--help", "Prints this help");
    app.footer(Footer);
}

std::string App_Description() {
    return std::string(Program_Name()) + " chain: a depletion-chain file (OpenMC's XML) with the model's "
                                         "neutron-induced fission yields";
}

template <typename Read>
auto Read_Option(const std::string& option, Read read) {
    try {
        return read();
    } catch (const Input_Error& e) {
        throw Input_Error(option + ": " + e.what());
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ",") + p;
    return text;
}

// Every target at every energy, energies ascending; the same energy twice
// (1MeV,1000keV) is refused.
std::vector<Case> Neutron_Cases(const Written_Chain_Options& w) {
    if (w.targets.empty() || w.neutron.empty()) throw Input_Error("give --target and --neutron (see fission-yields-explore chain --help)");
    const std::vector<Nuclide> targets = Parse_Nuclide_List("--target", w.targets);
    std::vector<double> energies =
        Read_Option("--neutron", [&] { return Parse_Energy_List(Joined(w.neutron), Bare_Energy::refused); });
    std::sort(energies.begin(), energies.end());
    if (std::adjacent_find(energies.begin(), energies.end()) != energies.end())
        throw Input_Error("--neutron gives the same energy twice");
    std::set<std::pair<int32_t, int32_t>> seen;
    std::vector<Case> cases;
    for (const Nuclide& target : targets) {
        if (!seen.insert({target.Z, target.A}).second)
            throw Input_Error("--target names " + Nuclide_Name(target) + " twice");
        for (const double energy : energies) {
            Case c{target, Projectile::neutron, energy, 0};
            c.spin = Lowest_Spin(c);
            try {
                Validate_Case(c);
            } catch (const Input_Error& e) {
                throw Input_Error(Case_Description(c) + ": " + e.what());
            }
            cases.push_back(c);
        }
    }
    return cases;
}

std::string Read_Chain_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Input_Error("--from: cannot open the chain " + Quoted(path));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Input_Error("--from: cannot read the chain " + Quoted(path));
    return text.str();
}

Chain_Options Read_Options(const Written_Chain_Options& w) {
    Chain_Options o;
    if (w.output.empty()) throw Input_Error("give -o CHAIN.xml, the file to write (- for standard output)");
    if (w.replace && w.from.empty()) throw Input_Error("--replace goes with --from: it replaces a chain's yields");
    o.cases = Neutron_Cases(w);
    o.output = w.output;
    o.policy = w.replace ? Chain_Yields::Replace : Chain_Yields::Fill_Missing;
    o.jobs = Read_Jobs(w.jobs);
    std::vector<Parameter_Override> overrides;
    for (const std::string& p : w.parameters)
        overrides.push_back(Read_Option("--parameter", [&] { return Parse_Parameter_Override(p); }));
    o.parameters = Choose_Parameters(overrides);
    o.settings = o.parameters.values.Applied_To(o.settings);
    const Decay_Data choice =
        w.decay_data.empty() ? Decay_Data::Evaluated : Read_Decay_Data_Choice(w.decay_data, "--decay-data");
    const std::string nubase = w.nubase_file.empty() ? Default_Nubase_Path() : w.nubase_file;
    o.settings.isomers = std::make_shared<const Isomer_Settings>(
        Read_Option("--nubase", [&] { return Read_Isomer_Settings(nubase, choice); }));
    o.settings.delayed_neutron_groups = false;  // a chain holds yields and decays only
    if (!w.from.empty()) {
        o.from = w.from;
        o.from_xml = Read_Chain_File(w.from);
        Read_Option("--from", [&] { return Chain_Yield_Sums(o.from_xml, Printable(o.from)); });
    }
    return o;
}

}  // namespace

Chain_Options Parse_Chain_Command(int argc, const char* const* argv) {
    Written_Chain_Options w;
    CLI::App app(App_Description(), std::string(Program_Name()) + " chain");
    Describe_Options(app, w);
    try {
        // CLI11 takes the first argument it is given as the program's name.
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        Chain_Options help;
        help.help = true;
        return help;
    } catch (const CLI::ParseError& e) {
        throw Input_Error(Printable(e.what()));
    }
    for (const auto* option : app.get_options())
        for (const std::string& value : option->results())
            if (value.empty()) throw Input_Error(option->get_name() + " has an empty value");
    return Read_Options(w);
}

std::string Chain_Help_Text() {
    Written_Chain_Options w;
    CLI::App app(App_Description(), std::string(Program_Name()) + " chain");
    Describe_Options(app, w);
    return app.help();
}

std::string Chain_Of_Cases(const Chain_Options& o) {
    std::map<std::pair<int32_t, int32_t>, Parent_Yields> parents;  // by target, energies ascending
    std::vector<std::pair<int32_t, int32_t>> order;
    Case_Pool pool(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(o.jobs), o.cases.size())));
    pool.Run_In_Order<Case_Outcome>(
        o.cases.size(), [&](std::size_t i) { return Calculate_Case_Outcome(o.cases[i], o.settings); },
        [&](std::size_t i, Case_Outcome& outcome) {
            const Case& c = o.cases[i];
            if (!outcome.result)
                throw Calculation_Error("case " + std::to_string(i + 1) + " (" + Case_Description(c) +
                                        "): " + outcome.error + "; no chain written");
            const std::pair<int32_t, int32_t> target{c.nucleus.Z, c.nucleus.A};
            if (!parents.count(target)) order.push_back(target);
            Parent_Yields& parent = parents[target];
            parent.Z = target.first;
            parent.A = target.second;
            std::vector<Product_Yield> products = Products_By_Fps(outcome.result->isomers->products);
            // The yields an ENDF-6 file leaves out, which would only add nuclides to the chain.
            products.erase(std::remove_if(products.begin(), products.end(),
                                          [](const Product_Yield& p) { return p.Y < Smallest_Endf_Yield; }),
                           products.end());
            parent.energies.push_back({c.energy_MeV * 1e6, std::move(products)});
        });
    std::vector<Parent_Yields> ordered;
    for (const auto& target : order) ordered.push_back(std::move(parents[target]));
    const Decay_Table& table = *o.settings.isomers->decay_data;
    return o.from.empty() ? Build_Depletion_Chain(table, ordered).xml
                          : Update_Depletion_Chain(o.from_xml, Printable(o.from), table, ordered, o.policy).xml;
}

int Run_Chain_Command(int argc, const char* const* argv) {
    const auto message = [](const std::string& text) {
        std::fprintf(stderr, "%s: chain: %s\n", std::string(Program_Name()).c_str(), text.c_str());
    };
    try {
        const Chain_Options o = Parse_Chain_Command(argc, argv);
        if (o.help) {
            Write_All(stdout, Chain_Help_Text(), "standard output");
            return 0;
        }
        Prepare_Model(stderr);
        const std::string xml = Chain_Of_Cases(o);
        Atomic_File file(o.output);
        file.Write(xml);
        file.Commit();
        return 0;
    } catch (const Input_Error& e) {
        message(e.what());
        return 2;
    } catch (const Calculation_Error& e) {
        message(e.what());
        return 2;
    } catch (const Output_Error& e) {
        message(e.what());
        return 1;
    }
}

}  // namespace fission
