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
#include <vector>

#include "calculation/shared_state.h"
#include "calculation/u_yields.h"
#include "driver/parameters.h"
#include "driver/program_setup.h"

namespace {

using Scalar = std::variant<const float*, const int32_t*, const int64_t*>;

struct Named_Scalar {
    const char* name;
    Scalar value;
};

#define SCALAR(name) Named_Scalar{#name, &name}

// Every shared scalar of the calculation, in the order of its declaration.
const std::vector<Named_Scalar>& Shared_Scalars() {
    static const std::vector<Named_Scalar> scalars = {
        SCALAR(E_Corr_CN),
        SCALAR(Z_CN), SCALAR(A_CN), SCALAR(N_CN), SCALAR(J_CN), SCALAR(Z_Pos_0), SCALAR(Z_Pos_1),
        SCALAR(Z_Pos_2), SCALAR(Z_Pos_3), SCALAR(Z_Pos_4), SCALAR(A_Pos_0), SCALAR(A_Pos_1),
        SCALAR(A_Pos_2), SCALAR(A_Pos_3), SCALAR(A_Pos_4), SCALAR(DZ_Iter), SCALAR(A_Frag),
        SCALAR(Stiff_Z), SCALAR(Stiff_A), SCALAR(E_Above_Bf), SCALAR(S_N), SCALAR(S_P),
        SCALAR(S_Alpha), SCALAR(E_Star), SCALAR(NZ_Dev), SCALAR(Shell_1), SCALAR(Shell_2),
        SCALAR(Shell_3), SCALAR(Shell_4), SCALAR(Shell_1_Gain), SCALAR(Shell_1_From_2),
        SCALAR(Sig_A_2), SCALAR(Sig_Z_2), SCALAR(T_Eff_2), SCALAR(E_Macro_1), SCALAR(E_Macro_2),
        SCALAR(E_Macro_3), SCALAR(E_Macro_4), SCALAR(B_Ch_1), SCALAR(B_Ch_2), SCALAR(B_Ch_3),
        SCALAR(B_Ch_4), SCALAR(B_Ch_5), SCALAR(B_Ch_6), SCALAR(B_Ch_5_Corr), SCALAR(B_Ch_Min),
        SCALAR(E_Above_0), SCALAR(E_Above_1), SCALAR(E_Above_2), SCALAR(E_Above_3),
        SCALAR(E_Above_4), SCALAR(E_Above_5), SCALAR(E_Above_6), SCALAR(E_Below_Sym),
        SCALAR(E_Sym_Eff), SCALAR(I_Frag), SCALAR(T_Ch_0), SCALAR(T_Ch_1), SCALAR(T_Ch_2),
        SCALAR(T_Ch_3), SCALAR(T_Ch_4), SCALAR(T_Eff_0), SCALAR(T_Eff_1), SCALAR(T_Eff_3),
        SCALAR(T_Eff_4), SCALAR(T_Pol), SCALAR(T_Yield_Ch1), SCALAR(Z_Frag), SCALAR(Stiff_Pol),
        SCALAR(Sig_Z_0), SCALAR(Sig_Z_1), SCALAR(Sig_Z_3), SCALAR(Sig_Z_4), SCALAR(Sig_Pol_0),
        SCALAR(Sig_Pol_1), SCALAR(Sig_Pol_2), SCALAR(Sig_Pol_3), SCALAR(Sig_Pol_4),
        SCALAR(Yield_Sum), SCALAR(Yield_Sel), SCALAR(Sig_A_0), SCALAR(Sig_A_1), SCALAR(Sig_A_3),
        SCALAR(Sig_A_4), SCALAR(Sig_A_5), SCALAR(Sig_A_6), SCALAR(I_Mode), SCALAR(E_Diss),
        SCALAR(N_cases),
    };
    return scalars;
}

#undef SCALAR

void Print_Scalar(const Named_Scalar& s) {
    if (const float* const* f = std::get_if<const float*>(&s.value))
        std::printf("%s %.9g\n", s.name, static_cast<double>(**f));
    else if (const int32_t* const* i = std::get_if<const int32_t*>(&s.value))
        std::printf("%s %d\n", s.name, static_cast<int>(**i));
    else
        std::printf("%s %lld\n", s.name, static_cast<long long>(*std::get<const int64_t*>(s.value)));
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

    for (const Named_Scalar& s : Shared_Scalars()) Print_Scalar(s);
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
