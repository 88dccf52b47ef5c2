#pragma once
// A case of the calculation as a query of the HTTP API, in the words of the
// command line:
//
//   target=U-235&neutron=0.0253eV&spin=0      (also proton=, alpha=, photon=)
//   compound=U-236&excitation=6.5MeV          (also above-barrier=)
//   compound=Cf-252&spontaneous
//
// One system (target or compound), one kind of energy with one value (an
// energy with its unit, input/energies.h; lists only where a request takes
// several cases), an optional spin (hbar, default 0).  Every refusal names the parameter at fault, so that
// a page can show the message beside the field it came from.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/case.h"
#include "server/request_target.h"

namespace fission {

// The parameters of one request, each to be taken once by the reader that
// knows it; what nobody took is refused at the end.
class Query_Parameters {
public:
    // Refuses a parameter given twice.
    explicit Query_Parameters(const Query& query);

    // The value of the parameter, if given, and marks it read.
    std::optional<std::string> Take(std::string_view name);
    // Parameter_Error for the first parameter nobody took.
    void Refuse_Unread() const;

private:
    struct Parameter {
        std::string name, value;
        bool read = false;
    };
    std::vector<Parameter> parameters_;
};

// The case the parameters describe, validated as the calculation requires
// (results/case.h Validate_Case); Parameter_Error naming the parameter.
Case Take_Case(Query_Parameters& parameters);

// The cases of one system at each energy of a list as input/energies.h
// writes them ("0.0253eV,0.5:20:0.5MeV"), in the order written, at most
// `most` (a Parameter_Error on the energy's parameter beyond); spontaneous
// fission is one case.  Refusals as Take_Case's.
std::vector<Case> Take_Cases(Query_Parameters& parameters, std::size_t most);

// A yes-or-no parameter: absent or "0" is no, "1" or no value yes.
bool Take_Flag(Query_Parameters& parameters, std::string_view name, bool absent = false);

// The number written so that it reads back as the same double ("%.17g").
std::string Exact_Text(double value);

// A text that two cases share exactly when they are the same calculation:
// the ZA, the projectile, and the energy and spin to the last bit.
std::string Canonical_Case_Key(const Case& c);

}  // namespace fission
