#pragma once
// The server's answers, apart from the sockets: a request (method and
// target as sent) in, a response out.  Routes:
//
//   GET /api/calculate?CASE[&isomers=1][&format=json|csv][&tables=NAME,...][&samples=N[&seed=S]]
//       the explorer's document of the case (results/case.h words, see
//       calculation_query.h), with isomers as `--isomers` writes it; tables
//       keeps only the tables named of the JSON document (those the case
//       has), so that a page gets what it draws; samples=N (2 to 32) adds
//       the uncertainty tables of N parameter sets drawn from the prior
//       (seed=S, default 1), as `--samples N --seed S` does
//   GET /api/scan?CASES&tables=NAME,...[&isomers=1]  the explorer's JSON
//       document of the cases, the energy a list ("0.0253eV,0.5:20:0.5MeV",
//       at most 64), each case with the tables named only
//   GET /api/endf?CASES[&isomers=1]  the ENDF-6 yield file of the cases
//       (presentation/endf_output.h), one list per energy, as a download
//   GET /api/compare?file=NAME&CASE[&evaluated_energy=E][&isomers=1]  the
//       case beside an evaluated file of the configured folder
//       (comparison.h); with isomers also the file's isomeric ratios,
//       cumulative and chain yields ("products", evaluated_products.h)
//   GET /api/evaluated   the names of the evaluated files offered
//   GET /api/nuclides    what the calculation supports (supported_nuclei.h)
//   GET /...             the page's files (static_files.h)
//
// HEAD is answered as GET.  Errors are JSON, {"error": "one line",
// "parameter": "name" or null}: 400 for a bad request (naming the
// parameter), 404 for no such thing, 405 for another method, 422 for a
// case or file without a result, 503 when the calculations are backed up.
// The handler never throws.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/calculation_service.h"
#include "server/evaluated_files.h"
#include "server/request_target.h"
#include "server/static_files.h"

namespace fission {

struct Http_Response {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beyond Content-Type and Content-Length
};

class Request_Handler {
public:
    // The handler keeps references: all three must outlive it.
    Request_Handler(Calculation_Service& calculations, const Evaluated_Library& evaluated, const Static_Files& page);

    Http_Response Handle(std::string_view method, std::string_view target) const;

private:
    Http_Response Route(const std::string& path, const Query& query) const;
    Http_Response Calculation(const Query& query) const;
    Http_Response Scan(const Query& query) const;
    Http_Response Endf(const Query& query) const;
    Http_Response Comparison(const Query& query) const;
    Http_Response Evaluated_Names() const;
    Http_Response Page_File(const std::string& path) const;

    Calculation_Service& calculations_;
    const Evaluated_Library& evaluated_;
    const Static_Files& page_;
    const std::string nuclides_json_;
};

}  // namespace fission
