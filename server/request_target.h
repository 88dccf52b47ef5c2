#pragma once
// The target of an HTTP request as the server reads it: the path and the
// query parameters, percent-decoded.  The server reads the target as the
// client sent it, so that one reader decides what a path or a parameter
// is, whichever way it was escaped.
//
// Refused with Input_Error: a target that does not start with '/', a '%'
// not followed by two hexadecimal digits, and a path or a parameter that
// decodes to a control character (NUL included) or to bytes that are not
// UTF-8 (a Parameter_Error naming the parameter whose value it is).  In the
// query '+' stands for a space, as forms send it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/input_error.h"

namespace fission {

// Bad input in one parameter of a request (or in none: an empty name).
class Parameter_Error : public Input_Error {
public:
    Parameter_Error(std::string parameter, const std::string& message)
        : Input_Error(message), parameter_(std::move(parameter)) {}
    const std::string& Parameter() const { return parameter_; }

private:
    std::string parameter_;
};

// The parameters in the order written, repeats kept: "a=1&b&c=" gives
// (a, 1), (b, ""), (c, "").
using Query = std::vector<std::pair<std::string, std::string>>;

struct Request_Target {
    std::string path;  // "/api/calculate"
    Query query;
};

Request_Target Parse_Request_Target(std::string_view target);

}  // namespace fission
