// fission-yields-dump: runs one calculation and writes its whole result.
//
//   fission-yields-dump [Z A E J]     (default: 92 236 6.0 0.0)
//
// After the same set-up as fission-yields it calls U_Yields(Z, A, E, J) and
// writes to standard output every shared scalar as "NAME value" and every
// non-zero element of every shared array as "NAME i j k value", floats with
// "%.9g" (enough digits to recover the float exactly).  Whatever the
// calculation prints goes to standard error.  Bad arguments: one line on
// standard error and exit status 2.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "calculation/shared_state.h"
#include "calculation/u_yields.h"
#include "data/nuclear_tables.h"
#include "driver/program_setup.h"

namespace {

void Print_Scalar(const Shared_Scalar& s) {
    const Shared_Scalar_Address address = s.address();
    if (float* const* f = std::get_if<float*>(&address))
        std::printf("%s %.9g\n", s.name, static_cast<double>(**f));
    else if (int32_t* const* i = std::get_if<int32_t*>(&address))
        std::printf("%s %d\n", s.name, static_cast<int>(**i));
    else
        std::printf("%s %lld\n", s.name, static_cast<long long>(*std::get<int64_t*>(address)));
}

// Writes the non-zero elements of an array, last index fastest.
template <typename T>
void Print_Array(const BoundedArray<T>& a) {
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
            std::printf("%s", a.Name());
            for (std::size_t k = 0; k < rank; ++k) std::printf(" %d", static_cast<int>(index[k]));
            std::printf(" %.9g\n", static_cast<double>(v));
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

bool Parse_Int(const char* text, int32_t& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool Parse_Float(const char* text, float& out) {
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text, &end);
    if (errno != 0 || end == text || *end != '\0' || v != v) return false;
    out = v;
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "fission-yields-dump: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t Z = 92, A = 236;
    float E = 6.0f, J = 0.0f;
    if (argc != 1 && argc != 5) return Fail("usage: fission-yields-dump [Z A E J]");
    if (argc == 5) {
        if (!Parse_Int(argv[1], Z)) return Fail(std::string("Z is not an integer: ") + argv[1]);
        if (!Parse_Int(argv[2], A)) return Fail(std::string("A is not an integer: ") + argv[2]);
        if (!Parse_Float(argv[3], E)) return Fail(std::string("E is not a number: ") + argv[3]);
        if (!Parse_Float(argv[4], J)) return Fail(std::string("J is not a number: ") + argv[4]);
    }
    if (!U_Yields_Supported(Z, A))
        return Fail("compound nucleus Z=" + std::to_string(Z) + ", A=" + std::to_string(A) +
                    " is outside the supported range");

    Prepare_Model(stderr);
    U_Yields(Z, A, E, J);
    std::fflush(stderr);

    for (const Shared_Scalar& s : Shared_Scalars()) Print_Scalar(s);
    for (int c = 0; c <= 6; ++c) std::printf("Yield_Mode %d %.9g\n", c, static_cast<double>(Yield_Mode[c]));
    Print_Array(Beta_Frag);
    Print_Array(E_Defo);
    Print_Array(Z_Pol);
    Print_Array(T_Frag);
    Print_Array(Delta_OE_Z);
    Print_Array(Delta_OE_N);
    Print_Array(E_Frag);
    Print_Array(J_Frag);
    Print_Array(BE_Macro);
    Print_Array(BE_Exp);
    Print_Array(E_Shell);
    Print_Array(Y_NZ);
    Print_Array(Y_NZ_Mode);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
