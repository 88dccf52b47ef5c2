#include "neutrons/nucleus_data.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "neutrons/evaporation.h"
#include "physics/fission_barriers.h"
#include "physics/ground_state.h"
#include "physics/level_density.h"

namespace fission {

namespace {

constexpr double Unknown = std::numeric_limits<double>::infinity();

// Whether (Z, A) lies inside the nuclear tables that the model's functions read.
bool In_Tables(int32_t Z, int32_t A) {
    const int32_t N = A - Z;
    return Z >= 0 && Z <= 136 && N >= 0 && N <= 203;
}

// The value remembered in `slot` of `table`, or the one `compute` gives,
// remembered; slots outside the table are computed each time.
template <typename Compute>
double Remembered(std::vector<double>& table, int32_t slot, Compute compute) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= table.size()) return compute();
    double& value = table[static_cast<std::size_t>(slot)];
    if (std::isnan(value)) value = compute();
    return value;
}

constexpr int32_t Remembered_Masses = 400;

}  // namespace

double Nucleus_Data::Proton_Separation_Energy(int32_t, int32_t) const { return Unknown; }
double Nucleus_Data::Temperature(int32_t, int32_t A, double U) const {
    return U > 0 ? std::sqrt(U / Level_Density_Parameter(A)) : 0.0;
}

Model_Nucleus_Data::Model_Nucleus_Data() : capture_(&printed_) {}

template <typename Compute>
double Model_Nucleus_Data::Watched(int32_t Z, int32_t A, Compute compute) const {
    const double value = compute();
    if (!printed_.empty()) {
        untabulated_.insert(1000 * static_cast<int64_t>(Z) + A);
        printed_.clear();
    }
    return value;
}

double Model_Nucleus_Data::Separation_Energy(int32_t Z, int32_t A) const {
    if (!In_Tables(Z, A) || !In_Tables(Z, A - 1)) return Unknown;
    const double daughter = Watched(Z, A - 1, [&] { return U_Binding(Z, A - 1); });
    return daughter - Watched(Z, A, [&] { return U_Binding(Z, A); });
}

// The binding energies count from free neutrons and hydrogen atoms, so
// that a proton's separation energy is their difference, as a neutron's.
double Model_Nucleus_Data::Proton_Separation_Energy(int32_t Z, int32_t A) const {
    if (!In_Tables(Z, A) || !In_Tables(Z - 1, A - 1)) return Unknown;
    const double daughter = Watched(Z - 1, A - 1, [&] { return U_Binding(Z - 1, A - 1); });
    return daughter - Watched(Z, A, [&] { return U_Binding(Z, A); });
}

double Model_Nucleus_Data::Binding_Energy(int32_t Z, int32_t A) const {
    if (!In_Tables(Z, A)) return Unknown;
    return Watched(Z, A, [&] { return U_Binding(Z, A); });
}

double Model_Nucleus_Data::Shell_Correction(int32_t Z, int32_t A) const {
    if (!In_Tables(Z, A)) return 0.0;
    return U_Shell(Z, A);
}

double Model_Nucleus_Data::Level_Density_Parameter(int32_t A) const {
    return U_Level_Param(static_cast<float>(A));
}

double Model_Nucleus_Data::Temperature(int32_t Z, int32_t A, double U) const {
    return Fragment_Temperature(A, Shell_Correction(Z, A), U);
}

double Model_Nucleus_Data::Fission_Barrier(int32_t Z, int32_t A) const {
    if (!In_Tables(Z, A) || A < 1) return Unknown;
    return Watched(Z, A, [&] { return U_Barrier(static_cast<float>(Z), static_cast<float>(A), 1); });
}

double Model_Nucleus_Data::Pairing_Gap(int32_t Z, int32_t A) const {
    if (A < 1) return 0.0;
    return -static_cast<double>(U_Pairing(Z, A));
}

std::string Model_Nucleus_Data::Untabulated_Note() const {
    if (untabulated_.empty()) return {};
    return std::to_string(untabulated_.size()) +
           " nuclei in neither mass table took the model's liquid-drop mass\n";
}

int32_t Nuclide_Slot(int32_t Z, int32_t A) { return In_Tables(Z, A) ? Z * 204 + (A - Z) : -1; }

Remembered_Nucleus_Data::Remembered_Nucleus_Data(const Nucleus_Data& source)
    : source_(source),
      separation_(Nuclide_Slots, NAN),
      barrier_(Nuclide_Slots, NAN),
      level_density_(Remembered_Masses, NAN) {}

double Remembered_Nucleus_Data::Separation_Energy(int32_t Z, int32_t A) const {
    return Remembered(separation_, Nuclide_Slot(Z, A), [&] { return source_.Separation_Energy(Z, A); });
}

double Remembered_Nucleus_Data::Level_Density_Parameter(int32_t A) const {
    return Remembered(level_density_, A, [&] { return source_.Level_Density_Parameter(A); });
}

double Remembered_Nucleus_Data::Temperature(int32_t Z, int32_t A, double U) const {
    return source_.Temperature(Z, A, U);
}

double Remembered_Nucleus_Data::Fission_Barrier(int32_t Z, int32_t A) const {
    return Remembered(barrier_, Nuclide_Slot(Z, A), [&] { return source_.Fission_Barrier(Z, A); });
}

double Remembered_Nucleus_Data::Pairing_Gap(int32_t Z, int32_t A) const { return source_.Pairing_Gap(Z, A); }

double Remembered_Nucleus_Data::Proton_Separation_Energy(int32_t Z, int32_t A) const {
    return source_.Proton_Separation_Energy(Z, A);
}

}  // namespace fission
