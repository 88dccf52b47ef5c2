#include "server/request_handler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>

#include <nlohmann/json.hpp>

#include "endf/endf_writer.h"
#include "input/case_file.h"
#include "input/energies.h"
#include "input/numbers.h"
#include "presentation/endf_output.h"
#include "presentation/report_writers.h"
#include "presentation/table_catalog.h"
#include "server/calculation_query.h"
#include "server/comparison.h"
#include "server/evaluated_products.h"
#include "server/supported_nuclei.h"

namespace fission {

namespace {

using json = nlohmann::json;

// A failure that answers with its own status.
struct Request_Failure {
    int status;
    std::string parameter;  // empty: none
    std::string message;
};

std::string Json_Text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

Http_Response Json_Response(int status, std::string body) {
    return {status, "application/json", std::move(body), {{"Cache-Control", "no-store"}}};
}

Http_Response Error_Response(const Request_Failure& failure) {
    const json body = {{"error", failure.message},
                       {"parameter", failure.parameter.empty() ? json(nullptr) : json(failure.parameter)}};
    Http_Response response = Json_Response(failure.status, Json_Text(body) + "\n");
    if (failure.status == 503) response.headers.emplace_back("Retry-After", "1");
    if (failure.status == 405) response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
}

// The calculation, or a 422 when it has no result.
Shared_Calculation Calculated_With_Result(Shared_Calculation calculated) {
    if (!calculated->report.error.empty())
        throw Request_Failure{422, "",
                              "no result for " + calculated->report.description + ": " + calculated->report.error};
    return calculated;
}

// The most cases one request calculates (a scan, an ENDF-6 file).
constexpr std::size_t Most_Cases_Per_Request = 64;
// The most tables one request names.

using Clock = std::chrono::steady_clock;

double Milliseconds_Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The most parameter sets one request samples: each is a calculation of
// its own on the request's thread (about 25 ms for thermal U-235), and the
// band of 32 already shows the standard deviation to about an eighth of itself.
constexpr int Most_Samples_Per_Request = 32;

struct Samples {
    std::size_t count = 0;  // 0: none
    std::uint64_t seed = 1;
};

// samples=N (2 to Most_Samples_Per_Request) and seed=S (0 or more, with samples).
Samples Take_Samples(Query_Parameters& parameters) {
    const std::optional<std::string> count = parameters.Take("samples");
    const std::optional<std::string> seed = parameters.Take("seed");
    if (!count) {
        if (seed) throw Parameter_Error("seed", "seed goes with samples=N");
        return {};
    }
    const auto read = [](const std::string& name, const std::string& text, int low, int high) {
        const std::string range = name + " must be a whole number from " + std::to_string(low) + " to " +
                                  std::to_string(high) + ", not " + Quoted(text);
        try {
            const int32_t value = Parse_Integer(text, name);
            if (value < low || value > high) throw Parameter_Error(name, range);
            return value;
        } catch (const Parameter_Error&) {
            throw;
        } catch (const Input_Error&) {
            throw Parameter_Error(name, range);
        }
    };
    Samples samples;
    samples.count = static_cast<std::size_t>(read("samples", *count, 2, Most_Samples_Per_Request));
    if (seed) samples.seed = static_cast<std::uint64_t>(read("seed", *seed, 0, std::numeric_limits<int32_t>::max()));
    return samples;
}

// The explorer's JSON (the default) or CSV.
Output_Format Take_Format(Query_Parameters& parameters) {
    const std::optional<std::string> format = parameters.Take("format");
    if (!format || *format == "json") return Output_Format::json;
    if (*format == "csv") return Output_Format::csv;
    throw Parameter_Error("format", "format must be json or csv, not " + Quoted(*format));
}

// tables=NAME,...: names of the explorer's tables (lower case, digits, '_').
std::optional<std::vector<std::string>> Take_Table_Names(Query_Parameters& parameters) {
    const std::optional<std::string> text = parameters.Take("tables");
    if (!text) return std::nullopt;
    try {
        return Parse_Table_Names(*text);
    } catch (const Input_Error& e) {
        throw Parameter_Error("tables", "tables: " + std::string(e.what()));
    }
}

// The report with only the tables named, in the report's order; a name
// the case has no table of is left out (a spontaneous case has no chances).
Case_Report With_Tables(const Case_Report& report, const std::vector<std::string>& names) {
    Case_Report part;
    part.number = report.number;
    part.input = report.input;
    part.system = report.system;
    part.compound = report.compound;
    part.description = report.description;
    part.error = report.error;
    part.warnings = report.warnings;
    for (const Table& t : report.tables)
        if (std::find(names.begin(), names.end(), t.name) != names.end()) part.tables.push_back(t);
    return part;
}

// The explorer's JSON document of the calculated cases, each with the named tables only.
class Json_Document {
public:
    void Add(const Calculated_Case& calculated, const std::vector<std::string>& tables) {
        if (cases_ == 0) text_ = writer_->Document_Start(calculated.run);
        Case_Report part = With_Tables(calculated.report, tables);
        part.number = ++cases_;
        text_ += writer_->Case_Section(part, cases_ == 1);
    }
    std::string Text() const { return text_ + writer_->Document_End(); }

private:
    std::unique_ptr<Report_Writer> writer_ = Make_Report_Writer(Output_Format::json);
    std::size_t cases_ = 0;
    std::string text_;
};

// Calculates the cases, as many at once as the service has threads (a
// case in the cache is taken from it, a new one is not kept), and hands
// each calculation to `use` in the order of the cases.
// Whether the answer of these tables (nullopt: all) shows the delayed
// neutrons' group fits, which are then calculated.
bool Shows_Delayed_Neutron_Groups(const std::optional<std::vector<std::string>>& tables) {
    return !tables || std::find(tables->begin(), tables->end(), "delayed_neutron_groups") != tables->end();
}

// What a request calculates of each of its cases beyond the case.
struct Decay_Request {
    bool isomers;
    bool delayed_neutron_groups;
};

template <typename Use>
void For_Each_Calculated(Calculation_Service& calculations, const std::vector<Case>& cases, Decay_Request decay,
                         Use use) {
    std::deque<std::shared_future<Shared_Calculation>> under_way;
    const std::size_t window = static_cast<std::size_t>(std::max(calculations.Jobs(), 1));
    for (std::size_t next = 0; next < cases.size() || !under_way.empty();) {
        if (next < cases.size() && under_way.size() < window) {
            under_way.push_back(
                calculations.Requested({cases[next++], decay.isomers, decay.delayed_neutron_groups}, false));
            continue;
        }
        use(*under_way.front().get());
        under_way.pop_front();
    }
}

std::optional<double> Take_Evaluated_Energy_eV(Query_Parameters& parameters) {
    const std::optional<std::string> text = parameters.Take("evaluated_energy");
    if (!text) return std::nullopt;
    double MeV;
    try {
        MeV = Parse_Energy_MeV(*text);
    } catch (const Input_Error& e) {
        throw Parameter_Error("evaluated_energy", std::string("evaluated_energy: ") + e.what());
    }
    if (!(MeV >= 0) || MeV > Highest_Excitation_MeV)
        throw Parameter_Error("evaluated_energy", "evaluated_energy must be 0 to " +
                                                      std::to_string(static_cast<int>(Highest_Excitation_MeV)) +
                                                      " MeV, not " + Quoted(*text));
    return MeV * 1e6;
}

// What `use` makes of an evaluated file; a file that cannot be read or
// compared (not the request's fault) answers 422, naming it.
template <typename Use>
auto With_Evaluated_File(const std::string& file, Use use) {
    try {
        return use();
    } catch (const Parameter_Error&) {
        throw;
    } catch (const Input_Error& e) {
        throw Request_Failure{422, "file", "the evaluated file " + Quoted(file) + " cannot be used: " + e.what()};
    }
}

// Security headers of every page file: nothing but this origin's own.
void Add_Page_Headers(Http_Response& response) {
    response.headers.emplace_back("Cache-Control", "no-cache");
    if (response.content_type.rfind("text/html", 0) == 0)
        response.headers.emplace_back("Content-Security-Policy",
                                      "default-src 'self'; img-src 'self' data: blob:; style-src 'self' "
                                      "'unsafe-inline'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'");
}

// The calculation's own time and that of rendering the answer, for the
// page to show (milliseconds).
std::string Timing(const Calculated_Case& calculated, double render_ms) {
    char text[96];
    std::snprintf(text, sizeof text, "calculation;dur=%.1f, render;dur=%.1f", 1e3 * calculated.seconds, render_ms);
    return text;
}

const char* const Page_Not_Built =
    "<!doctype html><meta charset=utf-8><title>fission-yields-explore</title>"
    "<p>The page is not built. In the project's web/ folder run <code>npm ci &amp;&amp; npm run build</code>, "
    "or start the server with <code>--web-dir</code> naming the built page. The API answers at "
    "<a href=\"/api/nuclides\">/api/nuclides</a>.</p>\n";

}  // namespace

Request_Handler::Request_Handler(Calculation_Service& calculations, const Evaluated_Library& evaluated,
                                 const Static_Files& page)
    : calculations_(calculations), evaluated_(evaluated), page_(page), nuclides_json_(Supported_Nuclei_Json()) {}

Http_Response Request_Handler::Handle(std::string_view method, std::string_view target) const {
    try {
        if (method != "GET" && method != "HEAD")
            throw Request_Failure{405, "", "method " + Quoted(method) + " is not allowed: GET or HEAD"};
        const Request_Target parsed = Parse_Request_Target(target);
        return Route(parsed.path, parsed.query);
    } catch (const Request_Failure& failure) {
        return Error_Response(failure);
    } catch (const Parameter_Error& e) {
        return Error_Response({400, e.Parameter(), e.what()});
    } catch (const Input_Error& e) {
        return Error_Response({400, "", e.what()});
    } catch (const Busy_Error& e) {
        return Error_Response({503, "", e.what()});
    } catch (const std::exception& e) {
        return Error_Response({500, "", std::string("internal error: ") + e.what()});
    }
}

Http_Response Request_Handler::Route(const std::string& path, const Query& query) const {
    if (path == "/api/calculate") return Calculation(query);
    if (path == "/api/compare") return Comparison(query);
    if (path == "/api/scan") return Scan(query);
    if (path == "/api/endf") return Endf(query);
    if (path == "/api/evaluated" || path == "/api/nuclides") {
        Query_Parameters(query).Refuse_Unread();
        return path == "/api/nuclides" ? Json_Response(200, nuclides_json_) : Evaluated_Names();
    }
    if (path.rfind("/api/", 0) == 0 || path == "/api")
        throw Request_Failure{
            404, "", "no such API: " + Quoted(path) +
                     " (/api/calculate, /api/scan, /api/endf, /api/compare, /api/evaluated, /api/nuclides)"};
    return Page_File(path);
}

Http_Response Request_Handler::Calculation(const Query& query) const {
    Query_Parameters parameters(query);
    const Case c = Take_Case(parameters);
    const bool isomers = Take_Flag(parameters, "isomers");
    const Output_Format format = Take_Format(parameters);
    const std::optional<std::vector<std::string>> tables = Take_Table_Names(parameters);
    const Samples samples = Take_Samples(parameters);
    parameters.Refuse_Unread();
    if (tables && format != Output_Format::json)
        throw Parameter_Error("tables", "tables chooses tables of the JSON document; CSV has them all");
    const Shared_Calculation calculated = Calculated_With_Result(calculations_.Calculated(
        {c, isomers, Shows_Delayed_Neutron_Groups(tables), samples.count, samples.seed}));
    const Clock::time_point start = Clock::now();
    Http_Response response{200, "application/json", "", {}};
    if (tables) {
        Json_Document document;
        document.Add(*calculated, *tables);
        response.body = document.Text();
    } else {
        response.body = Case_Document(*calculated, format);
    }
    response.headers.emplace_back("Server-Timing", Timing(*calculated, Milliseconds_Since(start)));
    response.headers.emplace_back("Cache-Control", "no-store");
    if (format == Output_Format::json) return response;
    response.content_type = "text/csv; charset=utf-8";
    response.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + Case_File_Name(c, "csv") + "\"");
    return response;
}

Http_Response Request_Handler::Scan(const Query& query) const {
    Query_Parameters parameters(query);
    const std::vector<Case> cases = Take_Cases(parameters, Most_Cases_Per_Request);
    const bool isomers = Take_Flag(parameters, "isomers");
    const std::optional<std::vector<std::string>> tables = Take_Table_Names(parameters);
    parameters.Refuse_Unread();
    if (!tables) throw Parameter_Error("tables", "a scan needs tables=NAME,...: the tables to answer of each case");
    Json_Document document;
    For_Each_Calculated(calculations_, cases, {isomers, Shows_Delayed_Neutron_Groups(tables)},
                        [&](const Calculated_Case& calculated) { document.Add(calculated, *tables); });
    return Json_Response(200, document.Text());
}

Http_Response Request_Handler::Endf(const Query& query) const {
    Query_Parameters parameters(query);
    const std::vector<Case> cases = Take_Cases(parameters, Most_Cases_Per_Request);
    // What evaluated files hold, as --format endf6 writes: isomers unless isomers=0.
    const bool isomers = Take_Flag(parameters, "isomers", true);
    parameters.Refuse_Unread();
    const std::string energy_parameter(Projectile_Name(cases.front().projectile));
    const std::string refusal = Endf6_Refusal(cases.front());
    if (!refusal.empty())
        throw Parameter_Error(energy_parameter, "an ENDF-6 yield file cannot hold " +
                                                    Case_Description(cases.front()) + ": " + refusal);
    std::vector<Endf6_Energy> energies;
    For_Each_Calculated(calculations_, cases, {isomers, false}, [&](const Calculated_Case& calculated) {
        if (!calculated.report.error.empty())
            throw Request_Failure{422, "", "no result for " + calculated.report.description + ": " +
                                               calculated.report.error};
        if (!calculated.endf)
            throw Request_Failure{422, "", "no ENDF-6 yields for " + calculated.report.description + ": " +
                                               calculated.endf_refusal};
        energies.push_back(*calculated.endf);
    });
    std::string file;
    try {
        const Endf6_Description description{Has_Chances(cases.front(), Case_Settings{}),
                                            isomers ? Decay_Data_Name(calculations_.Decay_Data()->choice) : "", {}, {}};
        file = Write_Endf6(Endf6_Material(cases.front(), std::move(energies), description));
    } catch (const Input_Error& e) {
        throw Parameter_Error(energy_parameter, e.what());
    }
    return {200,
            "text/plain; charset=utf-8",
            std::move(file),
            {{"Content-Disposition", "attachment; filename=\"" + Endf6_File_Name(cases.front()) + "\""},
             {"Cache-Control", "no-store"}}};
}

Http_Response Request_Handler::Comparison(const Query& query) const {
    Query_Parameters parameters(query);
    const std::optional<std::string> file = parameters.Take("file");
    if (!file) throw Parameter_Error("file", "no evaluated file: give file=NAME (see /api/evaluated)");
    const std::optional<double> energy_eV = Take_Evaluated_Energy_eV(parameters);
    const Case c = Take_Case(parameters);
    const bool isomers = Take_Flag(parameters, "isomers");
    parameters.Refuse_Unread();
    const auto material = With_Evaluated_File(*file, [&] { return evaluated_.Material(*file); });
    const Shared_Calculation calculated = Calculated_With_Result(calculations_.Calculated({c, isomers, false}));
    return With_Evaluated_File(*file, [&] {
        std::string body = Comparison_Json(c, calculated->report.description, calculated->comparison, *material,
                                           *file, energy_eV);
        if (!isomers) return Json_Response(200, std::move(body));
        // With the isomers, what the file has of them and of beta decay at the energy compared.
        json document = json::parse(body);
        document["products"] = Evaluated_Products_Json(*material, Comparison_Energy_eV(*material, c, energy_eV),
                                                       *calculations_.Decay_Data()->decay_data);
        return Json_Response(200, Json_Text(document) + "\n");
    });
}

Http_Response Request_Handler::Evaluated_Names() const {
    return Json_Response(200, Json_Text(json{{"files", evaluated_.Names()}}) + "\n");
}

Http_Response Request_Handler::Page_File(const std::string& path) const {
    const Static_File* file = page_.Find(path);
    if (!file && path == "/" && page_.Count() == 0)
        return {404, "text/html; charset=utf-8", Page_Not_Built, {{"Cache-Control", "no-cache"}}};
    if (!file) return {404, "text/plain; charset=utf-8", "not found: " + Printable(path) + "\n", {}};
    Http_Response response{200, file->content_type, file->body, {}};
    Add_Page_Headers(response);
    return response;
}

}  // namespace fission
