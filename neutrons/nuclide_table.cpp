#include "neutrons/nuclide_table.h"

#include <algorithm>
#include <numeric>

namespace fission {

namespace {

enum class Axis { mass, protons };

std::vector<double> Project(const Nuclide_Box& box, const std::vector<double>& values, Axis axis, int32_t highest) {
    std::vector<double> out(static_cast<std::size_t>(std::max(highest, -1) + 1), 0.0);
    for (int32_t N = box.N_low; N <= box.N_high; ++N)
        for (int32_t Z = box.Z_low; Z <= box.Z_high; ++Z) {
            const int32_t at = axis == Axis::mass ? N + Z : Z;
            if (at >= 0 && at <= highest) out[static_cast<std::size_t>(at)] += values[box.Index(N, Z)];
        }
    return out;
}

}  // namespace

void Nuclide_Table::Add_Scaled(const Nuclide_Table& other, double weight) {
    const Nuclide_Box& from = other.box_;
    for (int32_t N = from.N_low; N <= from.N_high; ++N)
        for (int32_t Z = from.Z_low; Z <= from.Z_high; ++Z) Add(N, Z, weight * other.values_[from.Index(N, Z)]);
}

double Nuclide_Table::Total() const { return std::accumulate(values_.begin(), values_.end(), 0.0); }

std::vector<double> Nuclide_Table::By_Mass(int32_t highest) const {
    return Project(box_, values_, Axis::mass, highest);
}

std::vector<double> Nuclide_Table::By_Element(int32_t highest) const {
    return Project(box_, values_, Axis::protons, highest);
}

Nuclide_Box Enclosing_Box(const Nuclide_Box& a, const Nuclide_Box& b) {
    if (a.Size() == 0) return b;
    if (b.Size() == 0) return a;
    return {std::min(a.N_low, b.N_low), std::max(a.N_high, b.N_high), std::min(a.Z_low, b.Z_low),
            std::max(a.Z_high, b.Z_high)};
}

}  // namespace fission
