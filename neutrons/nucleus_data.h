#pragma once
// What the neutron emission of fragments and of fissioning nuclei needs to
// know about a nucleus (Z, A), behind one interface so that the emission
// can be worked out on made-up nuclei as well as with the model's own
// masses, level densities and barriers.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/console.h"

namespace fission {

class Nucleus_Data {
public:
    virtual ~Nucleus_Data() = default;
    // Energy (MeV) needed to remove one neutron from the ground state of
    // (Z, A); infinity where it cannot be given (no neutron, no mass).
    virtual double Separation_Energy(int32_t Z, int32_t A) const = 0;
    // Fermi-gas level-density parameter a (1/MeV) of a nucleus of mass A.
    virtual double Level_Density_Parameter(int32_t A) const = 0;
    // Temperature (MeV) of (Z, A) with U > 0 MeV of excitation above its
    // ground state, the slope of its level density there: the evaporation
    // spectra of the neutrons that leave it so.  Unless a nucleus says
    // otherwise, the Fermi gas' sqrt(U / a).
    virtual double Temperature(int32_t Z, int32_t A, double U) const;
    // Height (MeV) of the fission barrier of (Z, A) above its ground state;
    // infinity where the nucleus has none to give.
    virtual double Fission_Barrier(int32_t Z, int32_t A) const = 0;
    // Energy (MeV, >= 0) by which pairing lowers the ground state of (Z, A):
    // the thermal excitation that the level densities count starts above it.
    virtual double Pairing_Gap(int32_t Z, int32_t A) const = 0;
    // Energy (MeV) needed to remove one proton from the ground state of
    // (Z, A); infinity where it cannot be given, and for nuclei that only
    // emit neutrons (the default).
    virtual double Proton_Separation_Energy(int32_t Z, int32_t A) const;
};

// The model's own: ground-state masses U_Binding (measured where known),
// level-density parameter U_Level_Param, fission barrier U_Barrier(Z, A, 1)
// and pairing term U_Pairing; the temperature of the Ignatyuk level density
// with the model's shell correction U_Shell (Fragment_Temperature of
// evaporation.h).  Needs Prepare_Model() on the calling thread
// (the results layer's Calculate does it).  Nuclei outside the nuclear
// tables (Z 0..136, N 0..203) have no values (infinity).  A nucleus in
// neither mass table takes the model's liquid-drop mass; the warning the
// model prints for it is kept from the console and the nucleus counted.
// While it lives it holds the calling thread's console (one at a time per
// thread); afterwards the console writes to standard output again, as after
// a calculation.
class Model_Nucleus_Data final : public Nucleus_Data {
public:
    Model_Nucleus_Data();
    Model_Nucleus_Data(const Model_Nucleus_Data&) = delete;
    Model_Nucleus_Data& operator=(const Model_Nucleus_Data&) = delete;

    double Separation_Energy(int32_t Z, int32_t A) const override;
    double Level_Density_Parameter(int32_t A) const override;
    double Temperature(int32_t Z, int32_t A, double U) const override;
    double Fission_Barrier(int32_t Z, int32_t A) const override;
    double Pairing_Gap(int32_t Z, int32_t A) const override;
    double Proton_Separation_Energy(int32_t Z, int32_t A) const override;
    // Ground-state binding energy U_Binding (MeV, negative when bound) and
    // shell correction U_Shell (MeV, negative binds more); infinity and 0
    // outside the nuclear tables.
    double Binding_Energy(int32_t Z, int32_t A) const;
    double Shell_Correction(int32_t Z, int32_t A) const;

    // How many nuclei took the liquid-drop mass so far.
    int32_t Untabulated_Nuclei() const { return static_cast<int32_t>(untabulated_.size()); }
    // A line saying so, or nothing when there were none.
    std::string Untabulated_Note() const;

private:
    // Runs `compute` for (Z, A), counting the nucleus if the model warned.
    template <typename Compute>
    double Watched(int32_t Z, int32_t A, Compute compute) const;

    mutable std::string printed_;
    Captured_Console capture_;
    mutable std::set<int64_t> untabulated_;
};

// Another Nucleus_Data whose values are remembered per nucleus as they are
// asked for: the model's masses and level densities cost far more than a
// look-up, and a cascade asks for the same nuclei again and again.  Nuclei
// with Z 0..136 and N 0..203 (the nuclear tables) are remembered, others
// passed on.  For use on one thread; the source must outlive it.
class Remembered_Nucleus_Data final : public Nucleus_Data {
public:
    explicit Remembered_Nucleus_Data(const Nucleus_Data& source);
    double Separation_Energy(int32_t Z, int32_t A) const override;
    double Level_Density_Parameter(int32_t A) const override;
    double Temperature(int32_t Z, int32_t A, double U) const override;
    double Fission_Barrier(int32_t Z, int32_t A) const override;
    double Pairing_Gap(int32_t Z, int32_t A) const override;
    double Proton_Separation_Energy(int32_t Z, int32_t A) const override;

private:
    const Nucleus_Data& source_;
    // NaN where not yet asked for; nuclei by Nuclide_Slot, masses by A.
    mutable std::vector<double> separation_, barrier_, level_density_;
};

// Position of (Z, A) in a table over Z 0..136, N 0..203; -1 outside.
int32_t Nuclide_Slot(int32_t Z, int32_t A);
constexpr int32_t Nuclide_Slots = 137 * 204;

}  // namespace fission
