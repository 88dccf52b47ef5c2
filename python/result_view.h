#pragma once
// What the module hands out for one case: the parts of its result in the
// case layer (cases/case_result.h), shared and never changed, so that the
// Python objects made from them keep them alive.  One chance of
// multiple-chance fission is a view of its own: its calculation and the
// prompt neutrons of its fragments.
//
// A result is kept small until its tables are read (Kept_Case): a few
// hundred results stay within a few hundred megabytes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cases/case_result.h"
#include "decay/decay_table.h"
#include "presentation/case_report.h"

namespace fission {

// A table's values without its runs of zeros: each other value, bit for
// bit, with where it stands (a -0 is kept as a value).
template <typename T>
struct Packed_Values {
    std::size_t size = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // first index and length of each run kept
    std::vector<T> values;                                       // of the runs, in order
};

// A case's result as the module keeps it.  Its nuclide tables (about 2/3
// zeros) are packed, and unpacked, bit for bit, the first time a view
// reads them; the result stays whole from then on.  The chance of
// multiple-chance fission that emits nothing before fissioning is the
// single calculation itself: its tables are held once, as in every case's
// result (Tables_Held_Once).
class Kept_Case {
public:
    explicit Kept_Case(Case_Result result);
    Kept_Case(const Kept_Case&) = delete;
    Kept_Case& operator=(const Kept_Case&) = delete;

    // The result with its tables (the chance held once aside).
    std::shared_ptr<const Case_Result> Whole() const;
    // Without its tables: whether it has neutrons and isomers, its
    // warnings, its isomers (never packed).
    const Case_Result& Figures() const { return figures_; }

private:
    Case_Result figures_;
    std::vector<Packed_Values<float>> float_tables_;
    std::vector<Packed_Values<double>> double_tables_;
    std::vector<Nuclide_Box> boxes_;  // of the nuclide tables among them
    mutable std::mutex unpacking_;
    mutable std::shared_ptr<const Case_Result> whole_;
};

// A case's result, calculated on any thread, as the module keeps it.
std::shared_ptr<const Kept_Case> Kept_Result(Case_Result result);

// A part of a result, shared: given whole, or read from a kept case, whose
// tables it unpacks the first time it is read.
template <typename T>
class Result_Part {
public:
    using Reader = const T& (*)(const Case_Result&);
    Result_Part() = default;
    Result_Part(std::shared_ptr<const T> part) : part_(std::move(part)) {}
    Result_Part(std::shared_ptr<const Kept_Case> kept, Reader read) : kept_(std::move(kept)), read_(read) {}

    operator std::shared_ptr<const T>() const { return Shared(); }
    explicit operator bool() const { return kept_ || part_; }
    const T& operator*() const { return *Shared(); }
    const T* operator->() const { return Shared().get(); }
    const T* get() const { return kept_ || part_ ? Shared().get() : nullptr; }

private:
    // Sharing the whole result of a kept case, which the case holds from
    // its first reading on, so that a pointer into it stays valid.
    std::shared_ptr<const T> Shared() const {
        if (!kept_) return part_;
        const std::shared_ptr<const Case_Result> whole = kept_->Whole();
        return std::shared_ptr<const T>(whole, &read_(*whole));
    }

    std::shared_ptr<const Kept_Case> kept_;
    Reader read_ = nullptr;
    std::shared_ptr<const T> part_;
};

struct Result_View {
    Result_Part<Calculation_Result> result;  // the single calculation (first chance), or a chance's
    Result_Part<Case_Neutrons> neutrons;     // its neutrons, when asked for
    std::shared_ptr<const Isomer_Result> isomers;      // its products' isomers and decays, when asked for
    std::shared_ptr<const Decay_Table> decay_data;     // the decay data they come from
    std::string decay_data_name;                       // its name (Decay_Data_Name)
    std::vector<std::string> warnings;                 // what the model said of the case
};

// The parts of a case's result, sharing it.
Result_View View_Of(const std::shared_ptr<const Kept_Case>& result);

// The case's report as the command line builds it, its neutron and isomer
// tables included (every yield above 0, per fission, Y(N, Z) too).
Case_Report Report_Of(const Result_View& view);

}  // namespace fission
