// Case, Calculation (one case's results), NuclideTable, PromptNeutrons and
// MultiChance for Python.  Each object keeps the results it reads from
// alive; none of them changes after the calculation.

#include <pybind11/stl.h>

#include <array>
#include <memory>
#include <string>

#include "presentation/case_report.h"
#include "presentation/isomer_tables.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "python/bindings.h"
#include "python/result_view.h"
#include "python/case_words.h"
#include "results/run_calculation.h"
#include "results/yield_summaries.h"

namespace fission {

namespace {

using Shared_Calculation = std::shared_ptr<Result_View>;

const Calculation_Result& Result_Of(const Result_View& c) { return *c.result; }

std::vector<py::ssize_t> Box_Shape(const Nuclide_Box& box) {
    return {std::max(box.N_high - box.N_low + 1, 0), std::max(box.Z_high - box.Z_low + 1, 0)};
}

// Seven tables over the box as one array [channel, N, Z].
py::array_t<double> Channel_Grid(const Channel_Tables& tables, const Nuclide_Box& box) {
    std::vector<float> all;
    all.reserve(Channels * box.Size());
    for (const std::vector<float>& t : tables) all.insert(all.end(), t.begin(), t.end());
    std::vector<py::ssize_t> shape = Box_Shape(box);
    shape.insert(shape.begin(), Channels);
    return Doubles_Of(all.data(), shape);
}

py::array_t<double> Grid(const std::vector<float>& values, const Nuclide_Box& box) {
    return Doubles_Of(values.data(), Box_Shape(box));
}

// Y over an index 0..highest, summed or per channel as [channel, index].
template <typename Per_Channel>
py::array_t<double> By_Channel(Per_Channel yields_of_channel, std::size_t length) {
    std::vector<double> all;
    for (int k = 0; k < Channels; ++k) {
        const std::vector<double> part = yields_of_channel(k);
        all.insert(all.end(), part.begin(), part.end());
    }
    return Doubles_Of(all.data(), {Channels, static_cast<py::ssize_t>(length)});
}

py::dict Channel_Columns(const Calculation_Result& r) {
    std::array<std::vector<double>, 5> columns;
    for (const Channel_Summary& ch : r.channels) {
        columns[0].push_back(ch.barrier);
        columns[1].push_back(ch.energy_above);
        columns[2].push_back(ch.yield);
        columns[3].push_back(ch.position);
        columns[4].push_back(ch.mass_width);
    }
    py::dict d;
    d["barrier"] = Array_Of(columns[0]);
    d["energy_above_barrier"] = Array_Of(columns[1]);
    d["yield"] = Array_Of(columns[2]);
    d["position"] = Array_Of(columns[3]);
    d["mass_width"] = Array_Of(columns[4]);
    py::array_t<bool> closed(static_cast<py::ssize_t>(r.channels.size()));
    auto cell = closed.mutable_unchecked<1>();
    for (std::size_t k = 0; k < r.channels.size(); ++k) cell(static_cast<py::ssize_t>(k)) = r.channels[k].closed;
    d["closed"] = closed;
    return d;
}

py::dict Table_Dict(const Table& t) {
    py::list keys, columns;
    for (Key k : t.keys) keys.append(std::string(Key_Name(k)));
    for (const Column& c : t.columns)
        columns.append(py::make_tuple(
            c.quantity, c.channel == All_Channels ? py::object(py::none()) : py::int_(c.channel), c.unit, c.label));
    py::array_t<int> key_values({static_cast<py::ssize_t>(t.rows.size()), static_cast<py::ssize_t>(t.keys.size())});
    py::array_t<double> values({static_cast<py::ssize_t>(t.rows.size()), static_cast<py::ssize_t>(t.columns.size())});
    auto k = key_values.mutable_unchecked<2>();
    auto v = values.mutable_unchecked<2>();
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        for (std::size_t i = 0; i < t.keys.size(); ++i) k(r, i) = t.rows[r].keys[i];
        for (std::size_t i = 0; i < t.columns.size(); ++i) v(r, i) = t.rows[r].values[i];
    }
    py::dict d;
    d["name"] = t.name;
    d["title"] = t.title;
    d["keys"] = keys;
    d["columns"] = columns;
    d["key_values"] = key_values;
    d["values"] = values;
    return d;
}

// The tables of the command line's report of the case.
py::list Report_Tables(const Result_View& c) {
    const Case_Report report = Report_Of(c);
    if (!report.error.empty()) throw Calculation_Error(report.description + ": " + report.error);
    py::list tables;
    for (const Table& t : report.tables) tables.append(Table_Dict(t));
    return tables;
}

// The outcome of one chance as a calculation of its own with its prompt
// neutrons, sharing the results of the case (the case's single calculation
// for the chance whose tables are held there).
Shared_Calculation Chance_Calculation(const Result_View& view, std::size_t i) {
    const std::shared_ptr<const Case_Neutrons> neutrons = view.neutrons;
    const Fission_Chance& f = neutrons->chances->chances[i];
    const bool held_once = Tables_Held_Once(f);
    Case_Neutrons own;
    own.first_chance = held_once ? neutrons->first_chance : f.post_neutron;
    auto c = std::make_shared<Result_View>();
    if (held_once)
        c->result = view.result;
    else
        c->result = std::shared_ptr<const Calculation_Result>(neutrons, &f.result);
    c->neutrons = std::make_shared<const Case_Neutrons>(std::move(own));
    return c;
}

const Isomer_Result& Isomers_Of(const Result_View& c) {
    if (!c.isomers) throw Input_Error("the result has no isomers (calculated without isomers=True)");
    return *c.isomers;
}

// Per product: its FPS yields and excitation energies as [product, FPS],
// its rms spin, sigma and flags.
py::dict Isomer_Products(const Result_View& c) {
    const std::vector<Product_States>& products = Isomers_Of(c).products;
    const py::ssize_t n = static_cast<py::ssize_t>(products.size()), states = Highest_Fps + 1;
    std::vector<int> Z, A, count, flags;
    std::vector<double> yield, excitation, rms, sigma;
    for (const Product_States& p : products) {
        Z.push_back(p.Z);
        A.push_back(p.A);
        count.push_back(p.states);
        flags.push_back(p.flags);
        yield.insert(yield.end(), p.yield.begin(), p.yield.end());
        excitation.insert(excitation.end(), p.excitation_keV.begin(), p.excitation_keV.end());
        rms.push_back(p.rms_spin);
        sigma.push_back(p.sigma);
    }
    py::dict d;
    d["Z"] = Array_Of(Z);
    d["A"] = Array_Of(A);
    d["states"] = Array_Of(count);
    d["Y"] = Doubles_Of(yield.data(), {n, states});
    d["excitation_keV"] = Doubles_Of(excitation.data(), {n, states});
    d["rms_spin"] = Array_Of(rms);
    d["sigma"] = Array_Of(sigma);
    d["flags"] = Array_Of(flags);
    return d;
}

py::dict Decay_Figures(const Result_View& c) {
    const Decay_Result& decay = Isomers_Of(c).decay;
    std::vector<int> A;
    std::vector<double> chain;
    for (const auto& [mass, y] : decay.chain_yields) {
        A.push_back(mass);
        chain.push_back(y);
    }
    py::dict d;
    d["chain_A"] = Array_Of(A);
    d["chain_Y"] = Array_Of(chain);
    d["delayed_neutrons"] = decay.delayed_neutrons;
    d["lost_yield"] = decay.lost_yield;
    return d;
}

// The precursors, most neutrons first: state (Z, A, FPS, -1 for a state
// that is no product state), cumulative yield, P_n, half-life, CY * P_n.
py::dict Delayed_Neutron_Precursors(const Result_View& c) {
    const Delayed_Neutron_Data& delayed = Isomers_Of(c).delayed_neutrons;
    std::vector<int> Z, A, fps;
    std::vector<double> cumulative, per_decay, half_life, neutrons;
    for (const Precursor& p : delayed.precursors) {
        const Decay_Nuclide* nuclide = c.decay_data->Find_Nuclide(p.state.Z, p.state.A);
        const std::optional<int32_t> state = nuclide ? nuclide->Fps_Of(p.state.state) : std::nullopt;
        Z.push_back(p.state.Z);
        A.push_back(p.state.A);
        fps.push_back(state.value_or(-1));
        cumulative.push_back(p.cumulative_yield);
        per_decay.push_back(p.neutrons_per_decay);
        half_life.push_back(p.half_life_s);
        neutrons.push_back(p.neutrons);
    }
    py::dict d;
    d["Z"] = Array_Of(Z);
    d["A"] = Array_Of(A);
    d["FPS"] = Array_Of(fps);
    d["cumulative_yield"] = Array_Of(cumulative);
    d["neutrons_per_decay"] = Array_Of(per_decay);
    d["half_life_s"] = Array_Of(half_life);
    d["delayed_neutrons"] = Array_Of(neutrons);
    return d;
}

// A group fit: abundance, decay_constant, half_life_s (arrays, longest-lived
// first), nu_d and largest_deviation; None when the precursors emit nothing.
py::object Delayed_Neutron_Groups(const Result_View& c, int groups) {
    const Delayed_Neutron_Data& delayed = Isomers_Of(c).delayed_neutrons;
    if (groups != 6 && groups != 8) throw Input_Error("groups is 6 or 8, not " + std::to_string(groups));
    const std::optional<Group_Fit>& fit = groups == 6 ? delayed.six_groups : delayed.eight_groups;
    if (!fit) return py::none();
    std::vector<double> abundance, decay_constant, half_life;
    for (const Delayed_Group& g : fit->groups) {
        abundance.push_back(g.abundance);
        decay_constant.push_back(g.decay_constant);
        half_life.push_back(g.half_life_s);
    }
    py::dict d;
    d["abundance"] = Array_Of(abundance);
    d["decay_constant"] = Array_Of(decay_constant);
    d["half_life_s"] = Array_Of(half_life);
    d["nu_d"] = fit->nu_d;
    d["largest_deviation"] = fit->largest_deviation;
    return std::move(d);
}

// Python reads the results only: the bound classes have no setters.
template <typename T>
std::shared_ptr<T> Shared_Part(const std::shared_ptr<const Case_Neutrons>& owner, const T* part) {
    return part ? std::shared_ptr<T>(owner, const_cast<T*>(part)) : nullptr;
}

void Bind_Case(py::module_& m) {
    py::enum_<Projectile>(m, "Projectile", "What the energy of a case means.")
        .value("neutron", Projectile::neutron)
        .value("proton", Projectile::proton)
        .value("alpha", Projectile::alpha)
        .value("photon", Projectile::photon)
        .value("excitation", Projectile::excitation)
        .value("above_barrier", Projectile::above_barrier)
        .value("spontaneous", Projectile::spontaneous);

    py::class_<Case>(m, "Case",
                     "One case of the calculation: a target struck by a projectile of some kinetic energy, or a "
                     "compound nucleus at an excitation energy, above its barrier, or fissioning spontaneously, "
                     "with the angular momentum of the compound nucleus.  Made by fission_yields.case().")
        .def_property_readonly(
            "system", [](const Case& c) { return Nuclide_Name(c.nucleus); },
            "The target, or the compound nucleus itself when no projectile comes in: 'U-235'.")
        .def_property_readonly("system_Z", [](const Case& c) { return c.nucleus.Z; })
        .def_property_readonly("system_A", [](const Case& c) { return c.nucleus.A; })
        .def_property_readonly("projectile", [](const Case& c) { return c.projectile; })
        .def_property_readonly(
            "keyword", [](const Case& c) { return Keyword_Of(c.projectile); },
            "The keyword of the energy: 'neutron', ..., 'above_barrier', 'spontaneous'.")
        .def_readonly("energy_MeV", &Case::energy_MeV,
                      "Kinetic energy in the laboratory, excitation energy, or energy above the barrier (MeV).")
        .def_readonly("spin", &Case::spin, "Angular momentum of the compound nucleus (hbar).")
        .def_property_readonly(
            "compound", [](const Case& c) { return Nuclide_Name(Compound_Nucleus(c)); },
            "The fissioning nucleus: 'U-236'.")
        .def_property_readonly("description", &Case_Description, "'U-235 + n 2.53e-08 MeV', as the command line says.")
        .def("__repr__", [](const Case& c) { return "<fission_yields.Case " + Case_Description(c) + ">"; });

    m.def(
        "_make_case",
        [](const std::string& system, bool is_target, Projectile p, const std::string& energy,
           const std::string& spin) {
            return Case_From_Words({system, is_target, p, energy, spin});
        },
        "Reads a case from the words of the keywords (fission_yields.case() is the public form).");
}

void Bind_Nuclide_Table(py::module_& m) {
    py::class_<Nuclide_Table>(m, "NuclideTable",
                              "Values per nuclide over a box of neutron numbers N and proton numbers Z.")
        .def_property_readonly(
            "N", [](const Nuclide_Table& t) { return Index_Range(t.Box().N_low, t.Box().N_high); },
            "The neutron numbers of the rows.")
        .def_property_readonly(
            "Z", [](const Nuclide_Table& t) { return Index_Range(t.Box().Z_low, t.Box().Z_high); },
            "The proton numbers of the columns.")
        .def_property_readonly(
            "values", [](const Nuclide_Table& t) { return Doubles_Of(t.Values().data(), Box_Shape(t.Box())); },
            "The values as an array [N, Z] (a copy).")
        .def("total", &Nuclide_Table::Total, "The sum of all values.")
        .def(
            "by_mass", [](const Nuclide_Table& t, int highest) { return Array_Of(t.By_Mass(highest)); },
            py::arg("highest"), "Sums over the nuclides of each mass number 0..highest.")
        .def(
            "by_element", [](const Nuclide_Table& t, int highest) { return Array_Of(t.By_Element(highest)); },
            py::arg("highest"), "Sums over the nuclides of each proton number 0..highest.");
}

// The energies of a fission (neutrons/prompt_neutrons.h Fission_Energies) as
// read-only properties of a class whose objects hold them in `energies`.
template <typename Holder, typename Class>
void Bind_Energies(Class& c) {
    const auto number = [&c](const char* name, double Fission_Energies::*field, const char* doc) {
        c.def_property_readonly(name, [field](const Holder& h) { return h.energies.*field; }, doc);
    };
    const auto array = [&c](const char* name, std::vector<double> Fission_Energies::*field, const char* doc) {
        c.def_property_readonly(name, [field](const Holder& h) { return Array_Of(h.energies.*field); }, doc);
    };
    number("total_kinetic_energy", &Fission_Energies::total_kinetic_energy, "Mean pre-neutron TKE (MeV).");
    number("total_kinetic_energy_width", &Fission_Energies::total_kinetic_energy_width,
           "Standard deviation of the pre-neutron TKE over all fissions (MeV).");
    array("kinetic_energy_A", &Fission_Energies::kinetic_energy_A,
          "Mean pre-neutron TKE of the fissions giving a fragment of pre-neutron mass A = 0..A_CN (MeV).");
    number("post_neutron_kinetic_energy", &Fission_Energies::post_neutron_kinetic_energy,
           "Mean kinetic energy of the fragments after the prompt neutrons (MeV; MT458 EFR).");
    number("total_excitation_energy", &Fission_Energies::total_excitation_energy, "Mean TXE (MeV).");
    array("spectrum_energy", &Fission_Energies::spectrum_energy, "Energies of the spectra, 1 keV..20 MeV (MeV).");
    array("prompt_neutron_spectrum", &Fission_Energies::prompt_neutron_spectrum,
          "Prompt-neutron spectrum chi(E) in the laboratory, per MeV, normalised to 1.");
    number("prompt_neutron_mean_energy_lab", &Fission_Energies::prompt_neutron_mean_energy_lab,
           "Mean laboratory energy of the prompt neutrons (MeV).");
    number("prompt_neutron_energy", &Fission_Energies::prompt_neutron_energy,
           "Kinetic energy of the prompt neutrons per fission, laboratory (MeV; MT458 ENP).");
    number("prompt_gamma_multiplicity", &Fission_Energies::prompt_gamma_multiplicity, "Prompt gamma rays per fission.");
    number("prompt_gamma_energy", &Fission_Energies::prompt_gamma_energy,
           "Prompt gamma-ray energy per fission (MeV; MT458 EGP).");
    array("prompt_gamma_spectrum", &Fission_Energies::prompt_gamma_spectrum,
          "Prompt gamma rays per MeV per fission at spectrum_energy.");
}

void Bind_Neutrons(py::module_& m) {
    py::class_<Post_Neutron_Result, std::shared_ptr<Post_Neutron_Result>> prompt(
        m, "PromptNeutrons", "The prompt neutrons of one calculation's fragments (neutrons/prompt_neutrons.h).");
    prompt.def_property_readonly("compound_Z", [](const Post_Neutron_Result& p) { return p.compound.Z; })
        .def_property_readonly("compound_A", [](const Post_Neutron_Result& p) { return p.compound.A; })
        .def_readonly("yields", &Post_Neutron_Result::yield, "Post-neutron independent yields per fission (sum 2).")
        .def_property_readonly(
            "channel_yields",
            [](py::object self) {
                const auto& p = self.cast<const Post_Neutron_Result&>();
                py::list tables;
                for (const Nuclide_Table& t : p.channel_yield)
                    tables.append(py::cast(t, py::return_value_policy::reference_internal, self));
                return tables;
            },
            "The post-neutron yields through each of the seven channels.")
        .def_readonly("nu", &Post_Neutron_Result::nu,
                      "Neutrons emitted by each pre-neutron fragment (mean over channels).")
        .def_readonly("excitation", &Post_Neutron_Result::excitation,
                      "Mean initial excitation of each pre-neutron fragment (MeV).")
        .def_property_readonly(
            "nu_by_mass", [](const Post_Neutron_Result& p) { return Array_Of(p.nu_by_mass); },
            "Mean neutrons of the fragments of pre-neutron mass 0..A_CN.")
        .def_readonly("nu_bar", &Post_Neutron_Result::nu_bar, "Prompt neutrons per fission.")
        .def_property_readonly(
            "multiplicity", [](const Post_Neutron_Result& p) { return Array_Of(p.multiplicity); },
            "P(nu) per fission, nu = 0, 1, ...")
        .def_readonly("mean_neutron_energy", &Post_Neutron_Result::mean_neutron_energy,
                      "Mean kinetic energy of the neutrons in their fragment's frame (MeV).")
        .def_readonly("diagnostics", &Post_Neutron_Result::diagnostics);
    Bind_Energies<Post_Neutron_Result>(prompt);

    py::class_<Multi_Chance_Result, std::shared_ptr<Multi_Chance_Result>> chances(
        m, "MultiChance", "Multiple-chance fission of one case (neutrons/multi_chance.h).");
    chances.def_property_readonly("compound_Z", [](const Multi_Chance_Result& r) { return r.compound.Z; })
        .def_property_readonly("compound_A", [](const Multi_Chance_Result& r) { return r.compound.A; })
        .def_readonly("excitation_energy", &Multi_Chance_Result::excitation_energy)
        .def_readonly("pre_neutron_yields", &Multi_Chance_Result::pre_neutron_yield)
        .def_readonly("post_neutron_yields", &Multi_Chance_Result::post_neutron_yield)
        .def_property_readonly("nu_by_mass", [](const Multi_Chance_Result& r) { return Array_Of(r.nu_by_mass); })
        .def_readonly("pre_fission_neutrons", &Multi_Chance_Result::pre_fission_neutrons)
        .def_readonly("prompt_neutrons", &Multi_Chance_Result::prompt_neutrons)
        .def_readonly("nu_bar", &Multi_Chance_Result::nu_bar)
        .def_property_readonly("multiplicity", [](const Multi_Chance_Result& r) { return Array_Of(r.multiplicity); })
        .def_readonly("mean_neutron_energy", &Multi_Chance_Result::mean_neutron_energy)
        .def_readonly("pre_fission_separation_energy", &Multi_Chance_Result::pre_fission_separation_energy)
        .def_readonly("pre_fission_kinetic_energy", &Multi_Chance_Result::pre_fission_kinetic_energy)
        .def_readonly("diagnostics", &Multi_Chance_Result::diagnostics);
    Bind_Energies<Multi_Chance_Result>(chances);
}

void Bind_Calculation(py::module_& m) {
    py::class_<Result_View, Shared_Calculation>(
        m, "Calculation", "One case's results as the libraries give them; fission_yields.Result is the public form.")
        .def_property_readonly("case", [](const Result_View& c) { return c.result->input; })
        .def_property_readonly("compound_Z", [](const Result_View& c) { return c.result->compound.Z; })
        .def_property_readonly("compound_A", [](const Result_View& c) { return c.result->compound.A; })
        .def_property_readonly("excitation_energy",
                               [](const Result_View& c) { return c.result->excitation_energy; })
        .def_property_readonly("fission_barrier", [](const Result_View& c) { return c.result->fission_barrier; })
        .def_property_readonly("energy_above_barrier",
                               [](const Result_View& c) { return c.result->energy_above_barrier; })
        .def_property_readonly("separation_energy",
                               [](const Result_View& c) { return c.result->separation_energy; })
        .def_property_readonly("total_before_normalisation",
                               [](const Result_View& c) { return c.result->total_before_normalisation; })
        .def_property_readonly("cells_above_threshold",
                               [](const Result_View& c) { return c.result->cells_above_threshold; })
        .def_property_readonly("negative_cells", [](const Result_View& c) { return c.result->negative_cells; })
        .def_property_readonly("diagnostics", [](const Result_View& c) { return c.result->diagnostics; })
        .def_readonly("warnings", &Result_View::warnings)
        .def("channels", [](const Result_View& c) { return Channel_Columns(Result_Of(c)); })
        .def("mass_yields", [](const Result_View& c) { return Array_Of(Mass_Yields(Result_Of(c))); })
        .def("channel_mass_yields",
             [](const Result_View& c) {
                 const Calculation_Result& r = Result_Of(c);
                 return By_Channel([&](int k) { return Mass_Yields(r, k); },
                                   static_cast<std::size_t>(r.compound.A) + 1);
             })
        .def("element_yields", [](const Result_View& c) { return Array_Of(Element_Yields(Result_Of(c))); })
        .def("channel_element_yields",
             [](const Result_View& c) {
                 const Calculation_Result& r = Result_Of(c);
                 return By_Channel([&](int k) { return Element_Yields(r, k); },
                                   static_cast<std::size_t>(r.compound.Z) + 1);
             })
        .def("box",
             [](const Result_View& c) {
                 const Nuclide_Box& b = c.result->box;
                 return py::make_tuple(b.N_low, b.N_high, b.Z_low, b.Z_high);
             })
        .def("nuclide_yields", [](const Result_View& c) { return Grid(c.result->yield, c.result->box); })
        .def("channel_nuclide_yields",
             [](const Result_View& c) { return Channel_Grid(c.result->channel_yield, c.result->box); })
        .def("channel_excitation",
             [](const Result_View& c) { return Channel_Grid(c.result->excitation, c.result->box); })
        .def("channel_spin", [](const Result_View& c) { return Channel_Grid(c.result->spin, c.result->box); })
        .def("mean_excitation",
             [](const Result_View& c) { return Grid(Mean_Excitation(Result_Of(c)), c.result->box); })
        .def("rms_spin", [](const Result_View& c) { return Grid(Rms_Spin(Result_Of(c)), c.result->box); })
        .def("report_tables", &Report_Tables)
        .def_property_readonly("has_neutrons", [](const Result_View& c) { return static_cast<bool>(c.neutrons); })
        .def_property_readonly("has_isomers", [](const Result_View& c) { return c.isomers != nullptr; })
        .def("isomer_products", &Isomer_Products)
        .def("independent_states",
             [](const Result_View& c) { return Product_Columns(Products_By_Fps(Isomers_Of(c).products)); })
        .def("cumulative_states",
             [](const Result_View& c) {
                 return Product_Columns(Fps_Yields(*c.decay_data, Isomers_Of(c).decay.cumulative));
             })
        .def("decay_figures", &Decay_Figures)
        .def("delayed_neutron_precursors", &Delayed_Neutron_Precursors)
        .def("delayed_neutron_groups", &Delayed_Neutron_Groups, py::arg("groups"))
        .def_property_readonly("decay_data_name", [](const Result_View& c) { return c.decay_data_name; })
        .def_property_readonly("first_chance",
                               [](const Result_View& c) {
                                   return Shared_Part(c.neutrons, c.neutrons ? &c.neutrons->first_chance : nullptr);
                               })
        .def_property_readonly("chances",
                               [](const Result_View& c) {
                                   return Shared_Part(
                                       c.neutrons, c.neutrons && c.neutrons->chances ? &*c.neutrons->chances : nullptr);
                               })
        .def("single_chance",
             [](const Result_View& c) {
                 auto single = std::make_shared<Result_View>();
                 single->result = c.result;
                 if (c.neutrons) {
                     Case_Neutrons first;
                     first.first_chance = c.neutrons->first_chance;
                     single->neutrons = std::make_shared<const Case_Neutrons>(std::move(first));
                 }
                 return single;
             })
        .def("chance_list", [](const Result_View& c) {
            py::list chances;
            if (!c.neutrons || !c.neutrons->chances) return chances;
            for (std::size_t i = 0; i < c.neutrons->chances->chances.size(); ++i) {
                const Fission_Chance& f = c.neutrons->chances->chances[i];
                chances.append(py::make_tuple(f.neutrons_before, f.probability, f.pre_fission_kinetic_energy,
                                              Chance_Calculation(c, i), f.protons_before));
            }
            return chances;
        });
}

}  // namespace

py::array_t<int> Index_Range(int low, int high) {
    std::vector<int> values;
    for (int i = low; i <= high; ++i) values.push_back(i);
    return Array_Of(values);
}

void Bind_Results(py::module_& m) {
    Bind_Case(m);
    Bind_Nuclide_Table(m);
    Bind_Neutrons(m);
    Bind_Calculation(m);
}

}  // namespace fission
