// The explorer's command line on arbitrary arguments (one a line of the
// input): refused with a one-line Input_Error, or a run whose every case the
// calculation can treat, with threads in range.  Inputs naming a case file
// are skipped, so that the fuzzer reads no files of the machine.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/explorer_options.h"
#include "fuzz/input_fuzz_checks.h"
#include "results/case.h"

using namespace fission;

namespace {

std::vector<std::string> Arguments(const std::string& text) {
    std::vector<std::string> args{"fission-yields-explore"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("--cases") != std::string::npos) return 0;
    const std::vector<std::string> args = Arguments(text);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const auto line = Value_Or_Refusal([&] { return Parse_Command_Line(static_cast<int>(argv.size()), argv.data()); });
    if (!line || line->action != Explorer_Action::run) return 0;
    const Explorer_Options& o = line->options;
    Require(!o.cases.empty());
    Require(o.jobs >= 1 && o.jobs <= Most_Jobs);
    for (const Case& c : o.cases) {
        const bool valid = Value_Or_Refusal([&] {
                               Validate_Case(c);
                               return true;
                           }).has_value();
        Require(valid);
    }
    return 0;
}
