#include "python/result_view.h"

namespace fission {

namespace {

bool Is_Single_Calculation(const Fission_Chance& chance) {
    return chance.neutrons_before == 0 && chance.protons_before == 0;
}

bool Same_Tables(const Calculation_Result& a, const Calculation_Result& b) {
    return a.box.N_low == b.box.N_low && a.box.N_high == b.box.N_high && a.box.Z_low == b.box.Z_low &&
           a.box.Z_high == b.box.Z_high && a.channel_yield == b.channel_yield && a.yield == b.yield &&
           a.excitation == b.excitation && a.spin == b.spin;
}

bool Same_Tables(const Nuclide_Table& a, const Nuclide_Table& b) {
    const Nuclide_Box &x = a.Box(), &y = b.Box();
    return x.N_low == y.N_low && x.N_high == y.N_high && x.Z_low == y.Z_low && x.Z_high == y.Z_high &&
           a.Values() == b.Values();
}

bool Same_Tables(const Post_Neutron_Result& a, const Post_Neutron_Result& b) {
    for (int k = 0; k < Channels; ++k)
        if (!Same_Tables(a.channel_yield[k], b.channel_yield[k])) return false;
    return Same_Tables(a.yield, b.yield) && Same_Tables(a.nu, b.nu) && Same_Tables(a.excitation, b.excitation);
}

// Its tables go; the figures stay (the ternary particles read the compound
// nucleus and its excitation of every chance).
void Drop_Tables(Fission_Chance& chance) {
    Calculation_Result& r = chance.result;
    r.channel_yield = {};
    r.excitation = {};
    r.spin = {};
    r.yield = {};
    chance.post_neutron = {};
}

}  // namespace

std::shared_ptr<const Case_Result> Kept_Result(Case_Result result) {
    if (result.neutrons && result.neutrons->chances)
        for (Fission_Chance& chance : result.neutrons->chances->chances)
            if (Is_Single_Calculation(chance) && Same_Tables(chance.result, result.calculation) &&
                Same_Tables(chance.post_neutron, result.neutrons->first_chance)) {
                Drop_Tables(chance);
                break;
            }
    return std::make_shared<const Case_Result>(std::move(result));
}

bool Tables_Held_Once(const Fission_Chance& chance) {
    return Is_Single_Calculation(chance) && chance.result.yield.empty();
}

Result_View View_Of(const std::shared_ptr<const Case_Result>& result) {
    Result_View view;
    view.result = std::shared_ptr<const Calculation_Result>(result, &result->calculation);
    view.warnings = result->warnings;
    if (result->neutrons) view.neutrons = std::shared_ptr<const Case_Neutrons>(result, &*result->neutrons);
    if (result->isomers) {
        view.isomers = std::shared_ptr<const Isomer_Result>(result, &*result->isomers);
        view.decay_data = result->decay->decay_data;
        view.decay_data_name = Decay_Data_Name(result->decay->choice);
    }
    return view;
}

Case_Report Report_Of(const Result_View& view) {
    auto whole = std::make_shared<Case_Result>();
    whole->calculation = *view.result;
    if (view.neutrons) {
        whole->neutrons = *view.neutrons;
        if (whole->neutrons->chances)
            for (Fission_Chance& chance : whole->neutrons->chances->chances)
                if (Tables_Held_Once(chance)) {
                    chance.result = *view.result;
                    chance.post_neutron = view.neutrons->first_chance;
                }
    }
    if (view.isomers) {
        whole->isomers = *view.isomers;
        whole->decay = std::make_shared<const Isomer_Settings>(Isomer_Settings{view.decay_data, {}, ""});
    }
    Case_Outcome outcome;
    outcome.result = std::move(whole);
    return Build_Case_Report(1, view.result->input, outcome, Report_Settings{});
}

}  // namespace fission
