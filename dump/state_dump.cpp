#include "dump/state_dump.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <variant>

#include "calculation/shared_state.h"
#include "data/nuclear_tables.h"

namespace {

// Appends printf-formatted text.
[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}

void Print_Scalar(std::string& out, const Shared_Scalar& s) {
    const Shared_Scalar_Address address = s.address();
    if (float* const* f = std::get_if<float*>(&address))
        Append(out, "%s %.9g\n", s.name, static_cast<double>(**f));
    else if (int32_t* const* i = std::get_if<int32_t*>(&address))
        Append(out, "%s %d\n", s.name, static_cast<int>(**i));
    else
        Append(out, "%s %lld\n", s.name, static_cast<long long>(*std::get<int64_t*>(address)));
}

// Writes the non-zero elements of an array, last index fastest.
template <typename T>
void Print_Array(std::string& out, const BoundedArray<T>& a) {
    if (!a.Allocated()) return;
    const std::size_t rank = a.Rank();
    int32_t index[4];
    for (std::size_t k = 0; k < rank; ++k) index[k] = a.Bounds(k).lower;
    for (;;) {
        T v;
        switch (rank) {
            case 1: v = a(index[0]); break;
            case 2: v = a(index[0], index[1]); break;
            case 3: v = a(index[0], index[1], index[2]); break;
            default: v = a(index[0], index[1], index[2], index[3]); break;
        }
        if (v != T(0)) {
            out += a.Name();
            for (std::size_t k = 0; k < rank; ++k) Append(out, " %d", static_cast<int>(index[k]));
            Append(out, " %.9g\n", static_cast<double>(v));
        }
        std::size_t k = rank;
        while (k > 0 && index[k - 1] == a.Bounds(k - 1).upper) {
            index[k - 1] = a.Bounds(k - 1).lower;
            --k;
        }
        if (k == 0) return;
        ++index[k - 1];
    }
}

}  // namespace

std::string State_Dump_Text() {
    std::string out;
    for (const Shared_Scalar& s : Shared_Scalars()) Print_Scalar(out, s);
    for (int c = 0; c <= 6; ++c) Append(out, "Yield_Mode %d %.9g\n", c, static_cast<double>(Yield_Mode[c]));
    Print_Array(out, Beta_Frag);
    Print_Array(out, E_Defo);
    Print_Array(out, Z_Pol);
    Print_Array(out, T_Frag);
    Print_Array(out, Delta_OE_Z);
    Print_Array(out, Delta_OE_N);
    Print_Array(out, E_Frag);
    Print_Array(out, J_Frag);
    Print_Array(out, BE_Macro);
    Print_Array(out, BE_Exp);
    Print_Array(out, E_Shell);
    Print_Array(out, Y_NZ);
    Print_Array(out, Y_NZ_Mode);
    return out;
}
