// The server's reading of a request target and of the case its query
// describes, on arbitrary bytes (the target as a client sends it): refused
// with a one-line Input_Error (a Parameter_Error when a parameter is at
// fault), or a path and parameters free of control characters and a case
// that the calculation accepts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/input_fuzz_checks.h"
#include "results/case.h"
#include "server/calculation_query.h"
#include "server/request_target.h"

using namespace fission;

namespace {

bool Has_Control_Character(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string target(reinterpret_cast<const char*>(data), size);
    const auto parsed = Value_Or_Refusal([&] { return Parse_Request_Target(target); });
    if (!parsed) return 0;
    Require(!parsed->path.empty() && parsed->path.front() == '/' && !Has_Control_Character(parsed->path));
    for (const auto& [name, value] : parsed->query)
        Require(!Has_Control_Character(name) && !Has_Control_Character(value));
    const auto c = Value_Or_Refusal([&] {
        Query_Parameters parameters(parsed->query);
        const Case read = Take_Case(parameters);
        parameters.Refuse_Unread();
        return read;
    });
    if (!c) return 0;
    const bool valid = Value_Or_Refusal([&] {
                           Validate_Case(*c);
                           return true;
                       }).has_value();
    Require(valid);
    Require(!Canonical_Case_Key(*c).empty());
    return 0;
}
