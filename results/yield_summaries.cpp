#include "results/yield_summaries.h"

#include <cmath>

namespace fission {

namespace {

enum class Axis { mass, protons, neutrons };

std::vector<double> Project(const Calculation_Result& r, const std::vector<float>& table, Axis axis) {
    const int32_t top = axis == Axis::mass ? r.compound.A : axis == Axis::protons ? r.compound.Z : r.compound.A - r.compound.Z;
    std::vector<double> out(static_cast<std::size_t>(top) + 1, 0.0);
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const int32_t at = axis == Axis::mass ? N + Z : axis == Axis::protons ? Z : N;
            if (at >= 0 && at <= top) out[static_cast<std::size_t>(at)] += table[r.box.Index(N, Z)];
        }
    return out;
}

}  // namespace

std::vector<double> Mass_Yields(const Calculation_Result& r) { return Project(r, r.yield, Axis::mass); }
std::vector<double> Mass_Yields(const Calculation_Result& r, int channel) {
    return Project(r, r.channel_yield[static_cast<std::size_t>(channel)], Axis::mass);
}
std::vector<double> Element_Yields(const Calculation_Result& r) { return Project(r, r.yield, Axis::protons); }
std::vector<double> Element_Yields(const Calculation_Result& r, int channel) {
    return Project(r, r.channel_yield[static_cast<std::size_t>(channel)], Axis::protons);
}
std::vector<double> Neutron_Number_Yields(const Calculation_Result& r) { return Project(r, r.yield, Axis::neutrons); }

Group_Means Fragment_Group_Means(const Calculation_Result& r) {
    double w[2] = {0, 0}, a[2] = {0, 0}, z[2] = {0, 0};
    const int32_t A_CN = r.compound.A;
    for (int32_t N = r.box.N_low; N <= r.box.N_high; ++N)
        for (int32_t Z = r.box.Z_low; Z <= r.box.Z_high; ++Z) {
            const double y = r.yield[r.box.Index(N, Z)];
            if (y <= 0) continue;
            const int32_t A = N + Z;
            const double share_light = 2 * A < A_CN ? 1.0 : 2 * A == A_CN ? 0.5 : 0.0;
            for (int g = 0; g < 2; ++g) {
                const double part = y * (g == 0 ? share_light : 1.0 - share_light);
                w[g] += part;
                a[g] += part * A;
                z[g] += part * Z;
            }
        }
    auto mean = [](double moment, double weight) { return weight > 0 ? moment / weight : 0.0; };
    return {mean(a[0], w[0]), mean(a[1], w[1]), mean(z[0], w[0]), mean(z[1], w[1])};
}

double Even_Odd_Effect(const std::vector<double>& yields) {
    double even = 0, odd = 0;
    for (std::size_t i = 0; i < yields.size(); ++i) (i % 2 == 0 ? even : odd) += yields[i];
    return even + odd > 0 ? (even - odd) / (even + odd) : 0.0;
}

double Mean_Excitation_At(const Calculation_Result& r, std::size_t cell) {
    double weight = 0, sum = 0;
    for (int k = 0; k < Channels; ++k) {
        weight += r.channel_yield[k][cell];
        sum += static_cast<double>(r.channel_yield[k][cell]) * r.excitation[k][cell];
    }
    return weight > 0 ? sum / weight : 0.0;
}

double Rms_Spin_At(const Calculation_Result& r, std::size_t cell) {
    double weight = 0, sum = 0;
    for (int k = 0; k < Channels; ++k) {
        const double s = r.spin[k][cell];
        weight += r.channel_yield[k][cell];
        sum += r.channel_yield[k][cell] * s * s;
    }
    return weight > 0 ? std::sqrt(sum / weight) : 0.0;
}

std::vector<float> Mean_Excitation(const Calculation_Result& r) {
    std::vector<float> out(r.box.Size(), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(Mean_Excitation_At(r, i));
    return out;
}

std::vector<float> Rms_Spin(const Calculation_Result& r) {
    std::vector<float> out(r.box.Size(), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(Rms_Spin_At(r, i));
    return out;
}

}  // namespace fission
