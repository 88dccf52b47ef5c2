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

#include "calculation/u_yields.h"
#include "driver/program_setup.h"
#include "dump/state_dump.h"

namespace {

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

    const std::string dump = State_Dump_Text();
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
