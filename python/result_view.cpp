#include "python/result_view.h"

#include <algorithm>
#include <cmath>

namespace fission {

namespace {

// Calls visit on every nuclide table of a result, in one fixed order, so
// that packing and unpacking meet the same tables.
template <typename Visit>
void Visit_Calculation_Tables(Calculation_Result& r, Visit& visit) {
    for (std::vector<float>& t : r.channel_yield) visit(t);
    visit(r.yield);
    for (std::vector<float>& t : r.excitation) visit(t);
    for (std::vector<float>& t : r.spin) visit(t);
}

template <typename Visit>
void Visit_Neutron_Tables(Post_Neutron_Result& p, Visit& visit) {
    for (Nuclide_Table& t : p.channel_yield) visit(t);
    visit(p.yield);
    visit(p.nu);
    visit(p.excitation);
}

template <typename Visit>
void Visit_Tables(Case_Result& r, Visit& visit) {
    Visit_Calculation_Tables(r.calculation, visit);
    if (!r.neutrons) return;
    Visit_Neutron_Tables(r.neutrons->first_chance, visit);
    if (!r.neutrons->chances) return;
    Multi_Chance_Result& m = *r.neutrons->chances;
    visit(m.pre_neutron_yield);
    visit(m.post_neutron_yield);
    for (Fission_Chance& chance : m.chances) {
        Visit_Calculation_Tables(chance.result, visit);
        Visit_Neutron_Tables(chance.post_neutron, visit);
    }
}

template <typename T>
bool Is_Zero_Bits(T value) {
    return value == 0 && !std::signbit(value);
}

template <typename T>
Packed_Values<T> Packed(const std::vector<T>& values) {
    Packed_Values<T> p;
    p.size = values.size();
    for (std::size_t i = 0; i < values.size();) {
        if (Is_Zero_Bits(values[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < values.size() && !Is_Zero_Bits(values[i])) p.values.push_back(values[i++]);
        p.runs.emplace_back(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(i - first));
    }
    p.runs.shrink_to_fit();
    p.values.shrink_to_fit();
    return p;
}

template <typename T>
std::vector<T> Unpacked(const Packed_Values<T>& p) {
    std::vector<T> values(p.size, T(0));
    auto next = p.values.begin();
    for (const auto& [first, length] : p.runs) {
        std::copy(next, next + length, values.begin() + first);
        next += length;
    }
    return values;
}

// Moves the tables out of a result into their packed forms.
struct Packer {
    std::vector<Packed_Values<float>>& floats;
    std::vector<Packed_Values<double>>& doubles;
    std::vector<Nuclide_Box> boxes;

    void operator()(std::vector<float>& t) {
        floats.push_back(Packed(t));
        std::vector<float>().swap(t);
    }
    void operator()(Nuclide_Table& t) {
        doubles.push_back(Packed(t.Values()));
        boxes.push_back(t.Box());
        t = Nuclide_Table();
    }
};

// Puts the packed tables back, in the order Packer took them.
struct Unpacker {
    const std::vector<Packed_Values<float>>& floats;
    const std::vector<Packed_Values<double>>& doubles;
    const std::vector<Nuclide_Box>& boxes;
    std::size_t next_float = 0, next_double = 0;

    void operator()(std::vector<float>& t) { t = Unpacked(floats[next_float++]); }
    void operator()(Nuclide_Table& t) {
        const Nuclide_Box& box = boxes[next_double];
        const std::vector<double> values = Unpacked(doubles[next_double++]);
        t = Nuclide_Table(box);
        for (int32_t N = box.N_low; N <= box.N_high; ++N)
            for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) t.Set(N, Z, values[box.Index(N, Z)]);
    }
};

}  // namespace

Kept_Case::Kept_Case(Case_Result result) : figures_(std::move(result)) {
    Packer packer{float_tables_, double_tables_, {}};
    Visit_Tables(figures_, packer);
    boxes_ = std::move(packer.boxes);
    float_tables_.shrink_to_fit();
    double_tables_.shrink_to_fit();
}

std::shared_ptr<const Case_Result> Kept_Case::Whole() const {
    const std::lock_guard<std::mutex> lock(unpacking_);
    if (whole_) return whole_;
    auto whole = std::make_shared<Case_Result>();
    whole->calculation = figures_.calculation;
    whole->neutrons = figures_.neutrons;
    whole->decay = figures_.decay;
    whole->raw_state = figures_.raw_state;
    whole->warnings = figures_.warnings;
    Unpacker unpacker{float_tables_, double_tables_, boxes_};
    Visit_Tables(*whole, unpacker);
    whole_ = std::move(whole);
    return whole_;
}

std::shared_ptr<const Kept_Case> Kept_Result(Case_Result result) {
    return std::make_shared<const Kept_Case>(std::move(result));
}

Result_View View_Of(const std::shared_ptr<const Kept_Case>& result) {
    const Case_Result& figures = result->Figures();
    Result_View view;
    view.result = Result_Part<Calculation_Result>(
        result, [](const Case_Result& r) -> const Calculation_Result& { return r.calculation; });
    view.warnings = figures.warnings;
    if (figures.neutrons)
        view.neutrons = Result_Part<Case_Neutrons>(
            result, [](const Case_Result& r) -> const Case_Neutrons& { return *r.neutrons; });
    if (figures.isomers) {
        view.isomers = std::shared_ptr<const Isomer_Result>(result, &*figures.isomers);
        view.decay_data = figures.decay->decay_data;
        view.decay_data_name = Decay_Data_Name(figures.decay->choice);
    }
    return view;
}

Case_Report Report_Of(const Result_View& view) {
    auto whole = std::make_shared<Case_Result>();
    whole->calculation = *view.result;
    if (view.neutrons) whole->neutrons = *view.neutrons;
    if (view.isomers) {
        whole->isomers = *view.isomers;
        whole->decay = std::make_shared<const Isomer_Settings>(Isomer_Settings{view.decay_data, {}, ""});
    }
    Case_Outcome outcome;
    outcome.result = std::move(whole);
    return Build_Case_Report(1, view.result->input, outcome, Report_Settings{});
}

}  // namespace fission
