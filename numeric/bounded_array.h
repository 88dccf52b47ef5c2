#pragma once
// Dense array of one to four dimensions, each with its own inclusive lower
// and upper bound, zero-filled on allocation, last index running fastest.
//
// The model never indexes outside the bounds for the nuclei it handles, so
// the release build does not check.  The test build defines
// FISSION_BOUNDS_CHECK: there every access is checked and an index outside
// the bounds stops the process with a message naming the array, instead of
// silently corrupting memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>
#include <vector>

// Inclusive index range of one dimension.
struct Index_Range {
    int32_t lower;
    int32_t upper;
};

template <typename T>
class BoundedArray {
public:
    explicit BoundedArray(const char* name = "array") : name_(name) {}

    // Allocates the array with the given bounds, every element 0.
    void Allocate(std::initializer_list<Index_Range> bounds) {
        if (bounds.size() < 1 || bounds.size() > 4) Fail("needs 1 to 4 dimensions");
        rank_ = bounds.size();
        std::size_t d = 0;
        for (const Index_Range& r : bounds) {
            if (r.upper < r.lower) Fail("has an empty dimension");
            range_[d++] = r;
        }
        std::size_t stride = 1;
        origin_ = 0;
        for (std::size_t k = rank_; k-- > 0;) {
            stride_[k] = static_cast<std::ptrdiff_t>(stride);
            origin_ += range_[k].lower * stride_[k];
            stride *= static_cast<std::size_t>(range_[k].upper - range_[k].lower + 1);
        }
        data_.assign(stride, T(0));
    }

    // Frees the elements; the array must be allocated again before use.
    void Release() {
        data_.clear();
        data_.shrink_to_fit();
        rank_ = 0;
    }

    // Sets every element to the same value.
    void Fill(T value) { data_.assign(data_.size(), value); }

    bool Allocated() const { return rank_ != 0; }
    std::size_t Rank() const { return rank_; }
    Index_Range Bounds(std::size_t dim) const { return range_[dim]; }
    const char* Name() const { return name_; }
    // The elements in memory order (last index fastest), for copying whole arrays.
    const T* Data() const { return data_.data(); }
    std::size_t Size() const { return data_.size(); }

    // Element at the given indices; indices are integers (a float must be
    // rounded to an index explicitly, as the model says where and how).
    template <typename... I>
    T& operator()(I... index) { return data_[Offset(Indices(index...))]; }
    template <typename... I>
    const T& operator()(I... index) const { return data_[Offset(Indices(index...))]; }

private:
    template <typename... I>
    static std::array<int32_t, sizeof...(I)> Indices(I... index) {
        static_assert((std::is_integral_v<I> && ...), "array indices are integers");
        return {static_cast<int32_t>(index)...};
    }

    template <std::size_t R>
    std::size_t Offset(const std::array<int32_t, R>& index) const {
        static_assert(R >= 1 && R <= 4, "1 to 4 indices");
#ifdef FISSION_BOUNDS_CHECK
        if (R != rank_) Fail("indexed with the wrong number of indices");
        for (std::size_t k = 0; k < R; ++k)
            if (index[k] < range_[k].lower || index[k] > range_[k].upper) OutOfBounds(index.data(), R);
#endif
        // The last index has stride 1; origin_ is the offset the lower
        // bounds would have, so that no bound is read per access.
        std::ptrdiff_t offset = index[R - 1] - origin_;
        for (std::size_t k = 0; k + 1 < R; ++k) offset += index[k] * stride_[k];
        return static_cast<std::size_t>(offset);
    }

    [[noreturn]] void Fail(const char* what) const {
        std::fprintf(stderr, "BoundedArray %s %s\n", name_, what);
        std::abort();
    }

    [[noreturn]] void OutOfBounds(const int32_t* index, std::size_t n) const {
        std::fprintf(stderr, "BoundedArray %s: index (", name_);
        for (std::size_t k = 0; k < n; ++k) std::fprintf(stderr, "%s%d", k ? ", " : "", index[k]);
        std::fprintf(stderr, ") outside the bounds (");
        for (std::size_t k = 0; k < rank_; ++k)
            std::fprintf(stderr, "%s%d..%d", k ? ", " : "", range_[k].lower, range_[k].upper);
        std::fprintf(stderr, ")\n");
        std::abort();
    }

    const char* name_;
    std::size_t rank_ = 0;
    std::array<Index_Range, 4> range_{};
    std::array<std::ptrdiff_t, 4> stride_{};
    std::ptrdiff_t origin_ = 0;  // sum of lower bound times stride over the dimensions
    std::vector<T> data_;
};
