#include "results/run_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calculation/channel_views.h"
#include "calculation/outcome.h"
#include "calculation/shared_state.h"
#include "calculation/stages.h"
#include "calculation/u_yields.h"
#include "model/console.h"
#include "model/parameters.h"
#include "driver/program_setup.h"
#include "input/input_error.h"
#include "numeric/number_text.h"
#include "physics/fission_barriers.h"

namespace fission {

namespace {

// Sets the calling thread's entrance kind for one calculation.
class Entrance_Setting {
public:
    explicit Entrance_Setting(int32_t kind) : saved_(I_Entrance) { I_Entrance = kind; }
    ~Entrance_Setting() { I_Entrance = saved_; }
    Entrance_Setting(const Entrance_Setting&) = delete;
    Entrance_Setting& operator=(const Entrance_Setting&) = delete;

private:
    int32_t saved_;
};

// Refuses a calculation whose outcome is not a finite set of yields.
void Check_Finite_Outcome(float total) {
    const std::string problem = U_Yields_Outcome_Problem();
    if (!problem.empty()) throw Calculation_Error(problem);
    if (!std::isfinite(total) || !(total > 0))
        throw Calculation_Error("the total of the nuclide yields is not a positive finite number (" +
                                Number_Text(total) + ")");
}

float Excitation_Energy(const Case& c, float barrier) {
    switch (c.projectile) {
        case Projectile::neutron:
        case Projectile::proton:
        case Projectile::alpha: return E_Star;
        case Projectile::above_barrier: return static_cast<float>(static_cast<double>(E_Above_Bf) + barrier);
        case Projectile::photon:
        case Projectile::excitation:
        case Projectile::spontaneous: break;
    }
    return static_cast<float>(c.energy_MeV);
}

float Separation_Energy(Projectile projectile) {
    switch (projectile) {
        case Projectile::neutron: return S_N;
        case Projectile::proton: return S_P;
        case Projectile::alpha: return S_Alpha;
        default: return 0.0f;
    }
}

void Copy_Channels(Calculation_Result& r) {
    for (int k = 0; k < Channels; ++k) {
        Channel_Summary& ch = r.channels[static_cast<std::size_t>(k)];
        ch.energy_above = *E_Above[k];
        ch.barrier = static_cast<float>(static_cast<double>(r.excitation_energy) - ch.energy_above);
        ch.yield = Yield_Mode[k];
        ch.position = k <= 4 ? *A_Pos[k] : A_Pos_0;
        ch.mass_width = *Sig_A[k];
        // The model closes channels 4 and 6 by a barrier of 9999 MeV.
        ch.closed = (k == 4 && B_Ch_4 >= 9999.0f) || (k == 6 && B_Ch_6 >= 9999.0f);
    }
}

// The calling thread's fragment tables, looked up once: each access to a
// thread's state by name costs a look-up of the thread's copy.
struct Fragment_Tables {
    const BoundedArray<float>& excitation = E_Frag;
    const BoundedArray<float>& spin = J_Frag;
    const BoundedArray<float>& yield = Y_NZ;
    const BoundedArray<float>& channel_yield = Y_NZ_Mode;
};

// Excitation energy and rms spin of the fragment (N, Z) in channel k, from
// the side of the fragment tables that describes it.
void Fragment_Properties(const Fragment_Tables& tables, int k, int32_t N, int32_t Z, float& excitation, float& spin) {
    const int32_t A = N + Z;
    auto side_values = [&](int j, float& e, float& s) {
        e = A <= 350 ? tables.excitation(k, j, A) : 0.0f;
        s = N >= 1 && N <= 200 && Z >= 1 && Z <= 150 ? tables.spin(k, j, N, Z) : 0.0f;
    };
    float e1, s1, e2, s2;
    switch (Side_Of(k, A, A_CN)) {
        case Fragment_Side::one: side_values(1, excitation, spin); return;
        case Fragment_Side::two: side_values(2, excitation, spin); return;
        case Fragment_Side::both: break;
    }
    side_values(1, e1, s1);
    side_values(2, e2, s2);
    excitation = static_cast<float>(0.5 * (static_cast<double>(e1) + e2));
    spin = static_cast<float>(std::sqrt(0.5 * (static_cast<double>(s1) * s1 + static_cast<double>(s2) * s2)));
}

void Copy_Nuclide_Tables(Calculation_Result& r) {
    Clear_Nuclide_Tables(r, {Fewest_Nucleons, N_CN - Fewest_Nucleons, Fewest_Nucleons, Z_CN - Fewest_Nucleons});
    const Fragment_Tables tables;
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const std::size_t i = r.box.Index(N, Z);
            r.yield[i] = std::max(2.0f * tables.yield(N, Z), 0.0f);
            for (int k = 0; k < Channels; ++k) {
                const float y = 2.0f * tables.channel_yield(k, N, Z);
                if (!std::isfinite(y)) throw Calculation_Error("a nuclide yield is not finite");
                if (y < 0) {
                    ++r.negative_cells;
                    r.most_negative = std::min(r.most_negative, y);
                }
                r.channel_yield[k][i] = std::max(y, 0.0f);
                if (y > 0) Fragment_Properties(tables, k, N, Z, r.excitation[k][i], r.spin[k][i]);
            }
        }
}

// Whether the compound nucleus has a finite result at one of a few
// excitation energies across the model's range: asked only when a case has
// none, to tell a nucleus that never fissions in this model from one that
// does not at the energy asked.
bool Fissions_At_Some_Excitation(Nuclide compound) {
    std::string printed;
    const Captured_Console capture(&printed);
    for (const float E : {6.0f, 20.0f, 50.0f, static_cast<float>(Highest_Excitation_MeV)}) {
        Reset_Shared_State();
        const Entrance_Setting entrance(Entrance_Kind(Projectile::excitation));
        U_Yields(compound.Z, compound.A, E, 0.0f);
        if (U_Yields_Outcome_Problem().empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> Model_Warnings(const std::string& printed) {
    // Every entry is a warning: the word the model starts some with goes.
    static const std::string Warning_Word = "Warning: ";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < printed.size();) {
        const std::size_t end = std::min(printed.find('\n', start), printed.size());
        lines.push_back(printed.substr(start, end - start));
        start = end + 1;
    }
    // The result lines: N_cases and the total just before it.
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].rfind("N_cases", 0) == 0) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : i - 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(i + 1));
            break;
        }
    // Lines that end the message of the line before them.
    const auto continues = [](const std::string& line) {
        return line.rfind("I_Mode =", 0) == 0 || line.rfind("    No calculation performed.", 0) == 0 ||
               line == "Result will be incomplete";
    };
    std::vector<std::string> messages;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (continues(line) && !messages.empty())
            messages.back() += "; " + line.substr(line.find_first_not_of(' '));
        else
            messages.push_back(line.rfind(Warning_Word, 0) == 0 ? line.substr(Warning_Word.size()) : line);
    }
    std::vector<std::string> distinct;
    std::vector<int> times;
    for (const std::string& m : messages) {
        const auto seen = std::find(distinct.begin(), distinct.end(), m);
        if (seen != distinct.end()) {
            ++times[static_cast<std::size_t>(seen - distinct.begin())];
            continue;
        }
        distinct.push_back(m);
        times.push_back(1);
    }
    for (std::size_t i = 0; i < distinct.size(); ++i)
        if (times[i] > 1) distinct[i] += " (" + std::to_string(times[i]) + " times)";
    return distinct;
}

Calculation_Result Calculate(const Case& c) {
    Validate_Case(c);
    Calculation_Result r;
    r.input = c;
    r.compound = Compound_Nucleus(c);
    r.entrance_kind = Entrance_Kind(c.projectile);

    Prepare_Model();
    Reset_Shared_State();
    const float energy = static_cast<float>(c.energy_MeV);
    const float spin = static_cast<float>(c.spin);
    {
        const Captured_Console capture(&r.diagnostics);
        const Entrance_Setting entrance(r.entrance_kind);
        // The barrier stage reads the compound nucleus' spin before the
        // spin stage stores it: set it first, so the whole calculation
        // sees the spin asked for.
        J_CN = spin;
        U_Yields(r.compound.Z, r.compound.A, energy, spin);
        // The barrier warns, as the calculation does, of a mass it takes from the liquid drop.
        r.fission_barrier = U_Barrier(static_cast<float>(r.compound.Z), static_cast<float>(r.compound.A), 1);
    }
    r.excitation_energy = Excitation_Energy(c, r.fission_barrier);
    r.energy_above_barrier = E_Above_Bf;
    r.separation_energy = Separation_Energy(c.projectile);
    if (!(r.excitation_energy >= 0))
        throw Input_Error("the excitation energy of the compound nucleus would be " + Number_Text(r.excitation_energy) +
                          " MeV, below its ground state");
    if (r.excitation_energy > Highest_Excitation_MeV)
        throw Input_Error("the excitation energy of the compound nucleus would be " + Number_Text(r.excitation_energy) +
                          " MeV, above " + Number_Text(Highest_Excitation_MeV) +
                          " MeV, where this low-energy model does not hold");

    const float total = Last_Total_Yield;
    try {
        Check_Finite_Outcome(total);
    } catch (const Calculation_Error& e) {
        if (Fissions_At_Some_Excitation(r.compound)) throw;
        throw Calculation_Error(std::string(e.what()) + "; " + Nuclide_Name(r.compound) +
                                " has no finite result at any excitation energy from 0 to " +
                                Number_Text(Highest_Excitation_MeV) +
                                " MeV: it lies where this model has no fission (see the README)");
    }
    r.total_before_normalisation = total;
    r.cells_above_threshold = N_cases;
    Copy_Channels(r);
    Copy_Nuclide_Tables(r);
    r.fragment_deformation = Beta_Frag;
    r.deformation_energy = E_Defo;
    return r;
}

void Clear_Nuclide_Tables(Calculation_Result& r, const Nuclide_Box& box) {
    r.box = box;
    const std::size_t size = box.Size();
    r.yield.assign(size, 0.0f);
    for (int k = 0; k < Channels; ++k) {
        r.channel_yield[k].assign(size, 0.0f);
        r.excitation[k].assign(size, 0.0f);
        r.spin[k].assign(size, 0.0f);
    }
}

Fragment_Side Side_Of(int channel, int32_t A, int32_t A_CN) {
    if (2 * A == A_CN) return Fragment_Side::both;
    const bool light = 2 * A < A_CN;
    const bool shell_side_is_light = channel == 4;
    return light != shell_side_is_light ? Fragment_Side::one : Fragment_Side::two;
}

}  // namespace fission
