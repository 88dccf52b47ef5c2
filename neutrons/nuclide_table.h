#pragma once
// Values per nuclide (N, Z) over a box of nuclides: yields, neutron numbers,
// energies.  The box is the results layer's Nuclide_Box.

#include <cstdint>
#include <vector>

#include "results/calculation_result.h"

namespace fission {

class Nuclide_Table {
public:
    Nuclide_Table() = default;
    explicit Nuclide_Table(const Nuclide_Box& box) : box_(box), values_(box.Size(), 0.0) {}

    const Nuclide_Box& Box() const { return box_; }
    const std::vector<double>& Values() const { return values_; }
    // 0 outside the box.
    double At(int32_t N, int32_t Z) const { return box_.Contains(N, Z) ? values_[box_.Index(N, Z)] : 0.0; }
    // (N, Z) must lie inside the box.
    void Add(int32_t N, int32_t Z, double value) { values_[box_.Index(N, Z)] += value; }
    void Set(int32_t N, int32_t Z, double value) { values_[box_.Index(N, Z)] = value; }
    // Adds weight times every value of `other`, whose box must lie inside this one's.
    void Add_Scaled(const Nuclide_Table& other, double weight);

    double Total() const;
    // Sums over the nuclides of each mass number (or proton number) 0..highest.
    std::vector<double> By_Mass(int32_t highest) const;
    std::vector<double> By_Element(int32_t highest) const;

private:
    Nuclide_Box box_;
    std::vector<double> values_;
};

// The smallest box holding both.
Nuclide_Box Enclosing_Box(const Nuclide_Box& a, const Nuclide_Box& b);

}  // namespace fission
