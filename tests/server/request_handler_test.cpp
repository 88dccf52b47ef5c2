// The answers of the server, without sockets: every bad request refused
// with its status and the parameter at fault, the calculation's answer
// byte for byte the explorer's (with isomers and with samples too), the
// tables a page asks for, the sampled case cached apart, scans and ENDF-6 files of many energies, the cache, the comparison
// with an evaluated file, and the page's files and nothing beside them.

#include "server/request_handler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "calculation/u_yields.h"
#include "endf/endf_reader.h"
#include "tests/server/server_fixture.h"

namespace fission {
namespace {

using json = nlohmann::json;

class Request_Handler_Test : public ::testing::Test {
protected:
    Http_Response Get(const std::string& target) { return setup_.handler.Handle("GET", target); }
    Handler_Setup setup_;
};

// ---- Refusals ----

struct Refusal {
    const char* target;
    int status;
    const char* parameter;  // nullptr: none named
    const char* message;    // a part of the message
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.target; }

class Refused_Request : public Request_Handler_Test, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused_Request, AnswersItsStatusAndNamesTheParameter) {
    const Refusal& r = GetParam();
    const Http_Response response = Get(r.target);
    EXPECT_EQ(response.status, r.status) << response.body;
    EXPECT_EQ(response.content_type, "application/json");
    const json body = Body_Json(response);
    if (r.parameter)
        EXPECT_EQ(body["parameter"], r.parameter);
    else
        EXPECT_TRUE(body["parameter"].is_null()) << body;
    const std::string message = body["error"];
    EXPECT_NE(message.find(r.message), std::string::npos) << message;
    for (const char c : message) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not one printable line: " << message;
}

const Refusal Refusals[] = {
    // missing parameters and words that do not go together
    {"/api/calculate", 400, "target", "no system"},
    {"/api/calculate?spin=1", 400, "target", "no system"},
    {"/api/calculate?target=U-235", 400, "neutron", "needs a projectile"},
    {"/api/calculate?compound=U-236", 400, "excitation", "needs excitation"},
    {"/api/calculate?target=U-235&compound=U-236&neutron=1MeV", 400, "compound", "cannot be combined"},
    {"/api/calculate?target=U-235&excitation=6MeV", 400, "excitation", "goes with compound"},
    {"/api/calculate?compound=U-236&neutron=1MeV", 400, "neutron", "goes with target"},
    {"/api/calculate?target=U-235&neutron=1MeV&proton=1MeV", 400, "proton", "cannot be combined"},
    {"/api/calculate?target=U-235&target=U-238&neutron=1MeV", 400, "target", "more than once"},
    {"/api/calculate?target=U-235&neutron=1MeV&colour=red", 400, "colour", "unknown parameter"},
    {"/api/calculate?target=U-235&neutron=1MeV&format=xml", 400, "format", "json or csv"},
    {"/api/calculate?compound=Cf-252&spontaneous=5", 400, "spontaneous", "takes no value"},
    // bad values
    {"/api/calculate?target=Xx-235&neutron=1MeV", 400, "target", "Xx-235"},
    {"/api/calculate?target=&neutron=1MeV", 400, "target", "target"},
    {"/api/calculate?target=Am-242m&neutron=1MeV", 400, "target", "Am-242m"},
    {"/api/calculate?target=U-235&neutron=abc", 400, "neutron", "not a number"},
    {"/api/calculate?target=U-235&neutron=", 400, "neutron", "not a number"},
    {"/api/calculate?target=U-235&neutron=1mev", 400, "neutron", "unknown unit"},
    {"/api/calculate?target=U-235&neutron=1,2MeV", 400, "neutron", "not a number"},
    {"/api/calculate?target=U-235&neutron=1:20:1MeV", 400, "neutron", "not a number"},
    {"/api/calculate?target=U-235&neutron=-1MeV", 400, "neutron", "negative"},
    {"/api/calculate?target=U-235&neutron=1MeV&spin=-1", 400, "spin", "outside 0..100"},
    {"/api/calculate?target=U-235&neutron=1MeV&spin=half", 400, "spin", "not a number"},
    {"/api/calculate?target=U-235&neutron=1MeV&spin=nan", 400, "spin", "not a number"},
    // unsupported nuclei
    {"/api/calculate?target=H-1&neutron=1MeV", 400, "target", "outside the range"},
    {"/api/calculate?target=Z140-A400&neutron=1MeV", 400, "target", "outside the range"},
    {"/api/calculate?compound=Og-400&spontaneous", 400, "compound", "outside the range"},
    {"/api/calculate?target=U-300&neutron=1MeV", 400, "target", "outside the range"},
    // huge numbers
    {"/api/calculate?target=U-235&neutron=1e999MeV", 400, "neutron", "out of range"},
    {"/api/calculate?target=U-235&neutron=1e300MeV", 400, "neutron", "above 100 MeV"},
    {"/api/calculate?target=U-235&neutron=0.0253", 400, "neutron", "write 0.0253eV or 0.0253MeV"},
    {"/api/calculate?compound=U-236&excitation=100.001MeV", 400, "excitation", "above 100 MeV"},
    {"/api/calculate?target=U-235&neutron=1MeV&spin=1e400", 400, "spin", "out of range"},
    {"/api/calculate?target=U-235&neutron=1MeV&spin=100.5", 400, "spin", "outside 0..100"},
    {"/api/calculate?target=99999999999&neutron=1MeV", 400, "target", "99999999999"},
    {"/api/calculate?target=U-99999999999&neutron=1MeV", 400, "target", "U-99999999999"},
    {"/api/calculate?target=U-235&neutron=99999999999999999999999999999999999999999keV", 400, "neutron", "above 100"},
    // cases without a result: refused once the compound nucleus' excitation is known, or no fission at all
    {"/api/calculate?target=U-235&proton=99MeV", 422, nullptr, "above 100 MeV"},
    {"/api/calculate?compound=He-4&spontaneous", 422, nullptr, "every fission channel is closed"},
    // broken escapes and bytes
    {"/api/calculate?target=U%ZZ35&neutron=1MeV", 400, "target", "hexadecimal"},
    {"/api/calculate?target=U-235%00&neutron=1MeV", 400, "target", "control character"},
    {"/api/calculate?target=U-235%0A&neutron=1MeV", 400, "target", "control character"},
    {"/api/calculate?target=%FF%FE&neutron=1MeV", 400, "target", "not UTF-8"},
    {"/api/calculate?target=U-235&neutron=1MeV&%C0%AF=1", 400, nullptr, "not UTF-8"},
    {"/api%00/calculate", 400, nullptr, "control character"},
    // the comparison's own parameters, and path tricks in the file name
    {"/api/compare?target=U-235&neutron=0.0253eV", 400, "file", "give file=NAME"},
    {"/api/compare?file=&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=../secret.endf&target=U-235&neutron=0.0253eV", 400, "file", "../secret.endf"},
    {"/api/compare?file=%2E%2E%2Fsecret.endf&target=U-235&neutron=0.0253eV", 400, "file", "../secret.endf"},
    {"/api/compare?file=..%5Csecret.endf&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=%2Ftmp%2Fsecret.endf&target=U-235&neutron=0.0253eV", 400, "file", "/tmp/secret.endf"},
    {"/api/compare?file=sub/other.endf&target=U-235&neutron=0.0253eV", 400, "file", "sub/other.endf"},
    {"/api/compare?file=./nfy-092_U_235.endf&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=.hidden.endf&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=notes.txt&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=NFY-092_U_235.ENDF&target=U-235&neutron=0.0253eV", 400, "file", "no evaluated file"},
    {"/api/compare?file=nfy-092_U_235.endf%00.txt&target=U-235&neutron=0.0253eV", 400, "file", "control character"},
    {"/api/compare?file=nfy-092_U_235.endf&file=x.endf&target=U-235&neutron=0.0253eV", 400, "file", "more than once"},
    {"/api/compare?file=nfy-092_U_235.endf&target=Pu-239&neutron=0.0253eV", 400, "file", "compound nucleus U-236"},
    {"/api/compare?file=nfy-092_U_235.endf&evaluated_energy=fast&target=U-235&neutron=0.0253eV", 400,
     "evaluated_energy", "not a number"},
    {"/api/compare?file=nfy-092_U_235.endf&evaluated_energy=-1MeV&target=U-235&neutron=0.0253eV", 400,
     "evaluated_energy", "0 to 100 MeV"},
    {"/api/compare?file=broken.endf&target=U-235&neutron=0.0253eV", 422, "file", "broken.endf"},
    {"/api/compare?file=nfy-092_U_235.endf", 400, "target", "no system"},
    // the tables a page asks for, isomers, scans and ENDF-6 files
    {"/api/calculate?target=U-235&neutron=1MeV&tables=", 400, "tables", "an empty name"},
    {"/api/calculate?target=U-235&neutron=1MeV&tables=summary,,channels", 400, "tables", "an empty name"},
    {"/api/calculate?target=U-235&neutron=1MeV&tables=Summary", 400, "tables", "no table is named \"Summary\""},
    {"/api/calculate?target=U-235&neutron=1MeV&tables=summary,channels,summary", 400, "tables", "named twice"},
    {"/api/calculate?target=U-235&neutron=1MeV&tables=summary&format=csv", 400, "tables", "CSV"},
    {"/api/calculate?target=U-235&neutron=1MeV&isomers=yes", 400, "isomers", "1 or 0"},
    {"/api/calculate?target=U-235&neutron=1MeV,2MeV", 400, "neutron", "not a number"},
    {"/api/scan?target=U-235&neutron=1MeV,2MeV", 400, "tables", "a scan needs tables"},
    {"/api/scan?target=U-235&neutron=0.5:40:0.5MeV&tables=summary", 400, "neutron", "at most 64"},
    {"/api/scan?target=U-235&neutron=1MeV,xMeV&tables=summary", 400, "neutron", "not a number"},
    {"/api/scan?target=U-235&neutron=1MeV,200MeV&tables=summary", 400, "neutron", "above 100 MeV"},
    {"/api/scan?target=U-235&neutron=1MeV&tables=summary&colour=red", 400, "colour", "unknown parameter"},
    {"/api/endf?target=U-235&alpha=30MeV", 400, "alpha", "ENDF-6"},
    {"/api/endf?compound=U-236&excitation=6MeV", 400, "excitation", "ENDF-6"},
    {"/api/endf?target=U-235&neutron=1MeV,1000keV", 400, "neutron", "two cases"},
    {"/api/endf?target=U-235&neutron=1MeV&tables=summary", 400, "tables", "unknown parameter"},
    {"/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV&isomers=2", 400, "isomers", "1 or 0"},
    // the samples of the uncertainty band: bounded, whole, the seed only with them
    {"/api/calculate?target=U-235&neutron=1MeV&samples=33", 400, "samples", "from 2 to 32, not \"33\""},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=1", 400, "samples", "from 2 to 32"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=0", 400, "samples", "from 2 to 32"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=8.5", 400, "samples", "whole number"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=", 400, "samples", "from 2 to 32"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=99999999999999999999", 400, "samples", "from 2 to 32"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=8&seed=-1", 400, "seed", "from 0 to"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=8&seed=x", 400, "seed", "whole number"},
    {"/api/calculate?target=U-235&neutron=1MeV&seed=2", 400, "seed", "goes with samples"},
    {"/api/calculate?target=U-235&neutron=1MeV&samples=8&samples=9", 400, "samples", "more than once"},
    {"/api/scan?target=U-235&neutron=1MeV&tables=summary&samples=8", 400, "samples", "unknown parameter"},
    {"/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV&samples=8", 400, "samples",
     "unknown parameter"},
    // the other routes
    {"/api/nuclides?x=1", 400, "x", "unknown parameter"},
    {"/api/evaluated?file=nfy-092_U_235.endf", 400, "file", "unknown parameter"},
    {"/api/calculat", 404, nullptr, "no such API"},
    {"/api/", 404, nullptr, "no such API"},
    {"/api/calculate/", 404, nullptr, "no such API"},
    {"api/calculate?target=U-235&neutron=1MeV", 400, nullptr, "not a path"},
    {"", 400, nullptr, "not a path"},
};

INSTANTIATE_TEST_SUITE_P(Table, Refused_Request, ::testing::ValuesIn(Refusals));

TEST_F(Request_Handler_Test, RefusesOtherMethodsThanGetAndHead) {
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "get"}) {
        const Http_Response response = setup_.handler.Handle(method, "/api/nuclides");
        EXPECT_EQ(response.status, 405) << method;
        EXPECT_EQ(Header(response, "Allow"), "GET, HEAD");
    }
    EXPECT_EQ(setup_.handler.Handle("HEAD", "/api/nuclides").status, 200);
}

TEST(Request_Handler, AnswersBusyWhenNoCalculationMayWait) {
    Handler_Setup setup({1, 0, 0});
    const Http_Response response = setup.handler.Handle("GET", "/api/calculate?target=U-235&neutron=0.0253eV");
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(Header(response, "Retry-After"), "1");
    EXPECT_NE(Body_Json(response)["error"].get<std::string>().find("busy"), std::string::npos);
}

// ---- The calculation ----

// What `fission-yields-explore ARGUMENTS` writes on standard output.
std::string Explorer_Output(const std::string& arguments) {
    const std::string command = std::string(EXPLORE_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// Where two documents first differ, for a message shorter than the documents.
std::string First_Difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return "";
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first differing at byte " +
           std::to_string(at) + ":\n" + a.substr(from, 160) + "\n---\n" + b.substr(from, 160);
}

struct Same_Case {
    const char* query;
    const char* arguments;
};

void PrintTo(const Same_Case& c, std::ostream* os) { *os << c.query; }

class Calculation_Answer : public Request_Handler_Test, public ::testing::WithParamInterface<Same_Case> {};

TEST_P(Calculation_Answer, IsTheExplorersDocumentByteForByte) {
    const Http_Response json_answer = Get(std::string("/api/calculate?") + GetParam().query);
    ASSERT_EQ(json_answer.status, 200) << json_answer.body;
    EXPECT_EQ(json_answer.content_type, "application/json");
    EXPECT_EQ(First_Difference(json_answer.body, Explorer_Output(std::string(GetParam().arguments) + " --format json")),
              "");
    const Http_Response csv_answer = Get(std::string("/api/calculate?") + GetParam().query + "&format=csv");
    ASSERT_EQ(csv_answer.status, 200);
    EXPECT_EQ(First_Difference(csv_answer.body, Explorer_Output(std::string(GetParam().arguments) + " --format csv")),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Calculation_Answer,
    ::testing::Values(Same_Case{"target=U-235&neutron=0.0253eV&spin=0", "--target U-235 --neutron 0.0253eV"},
                      Same_Case{"target=Pu239&neutron=14MeV&spin=2", "--target Pu-239 --neutron 14MeV --spin 2"},
                      Same_Case{"compound=Cf-252&spontaneous", "--compound Cf-252 --spontaneous"},
                      Same_Case{"compound=U-236&excitation=6.5MeV", "--compound U-236 --excitation 6.5"},
                      Same_Case{"compound=U-236&above-barrier=1MeV", "--compound U-236 --above-barrier 1"},
                      Same_Case{"target=U-238&alpha=30MeV", "--target U-238 --alpha 30MeV"},
                      Same_Case{"target=U-238&photon=12MeV", "--target U-238 --photon 12MeV"},
                      Same_Case{"target=U-235&neutron=0.0253eV&samples=4&seed=3",
                                "--target U-235 --neutron 0.0253eV --samples 4 --seed 3"},
                      Same_Case{"target=U-235&neutron=0.0253eV&isomers=1", "--target U-235 --neutron 0.0253eV --isomers"},
                      Same_Case{"compound=Cf-252&spontaneous&isomers", "--compound Cf-252 --spontaneous --isomers"}));

TEST_F(Request_Handler_Test, NamesTheCsvFileAsTheExplorerDoesAndSaysHowLongTheCalculationTook) {
    const Http_Response csv = Get("/api/calculate?target=U-235&neutron=0.0253eV&format=csv");
    EXPECT_EQ(Header(csv, "Content-Disposition"), "attachment; filename=\"U-235_n_0.0253eV_J0.csv\"");
    EXPECT_EQ(csv.content_type, "text/csv; charset=utf-8");
    EXPECT_EQ(Header(csv, "Server-Timing").rfind("calculation;dur=", 0), 0u);
}

TEST_F(Request_Handler_Test, ServesTheSameCaseWrittenAnyWayFromOneCalculation) {
    const std::string first = Get("/api/calculate?target=U-235&neutron=0.0253eV").body;
    for (const char* same :
         {"/api/calculate?target=u235&neutron=0.0253eV&spin=0", "/api/calculate?spin=0&neutron=0.0253eV&target=92235",
          "/api/calculate?target=235U&neutron=25.3e-3eV&spin=0.0",
          "/api/calculate?target=U-235&neutron=0.0253eV&format=json",
          "/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV"})
        EXPECT_EQ(Get(same).status, 200) << same;
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 1u);
    EXPECT_TRUE(Get("/api/calculate?target=U235&neutron=0.0253eV").body == first);
    Get("/api/calculate?target=U-235&neutron=0.0253eV&spin=1");
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 2u);
}

TEST_F(Request_Handler_Test, AnswersTheTablesAskedForAsTheWholeDocumentHasThem) {
    const json whole = Body_Json(Get("/api/calculate?target=U-235&neutron=14MeV"));
    const Http_Response part =
        Get("/api/calculate?target=U-235&neutron=14MeV&tables=combined_element_yields,summary,isomeric_yields");
    ASSERT_EQ(part.status, 200) << part.body;
    json expected = whole;
    json& tables = expected["cases"][0]["tables"];
    for (auto t = tables.begin(); t != tables.end();)
        t = t.key() == "summary" || t.key() == "combined_element_yields" ? std::next(t) : tables.erase(t);
    EXPECT_EQ(Body_Json(part), expected);
    EXPECT_NE(Header(part, "Server-Timing").find("render;dur="), std::string::npos);
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 1u);
}

// The samples are a calculation of their own, kept apart from the case
// without them and from other counts and seeds: the same request again
// comes from the cache, another seed gives other standard deviations.
TEST_F(Request_Handler_Test, KeepsTheSampledCaseApartByItsSamplesAndSeed) {
    const std::string tables = "&tables=post_neutron_mass_yields,mass_yield_uncertainties,charge_yield_uncertainties";
    const json plain = Body_Json(Get("/api/calculate?target=U-235&neutron=0.0253eV" + tables));
    EXPECT_TRUE(plain["cases"][0]["tables"].size() == 1u) << "no uncertainty tables without samples";
    const auto sampled = [&](const std::string& samples) {
        const Http_Response r = Get("/api/calculate?target=U-235&neutron=0.0253eV" + samples + tables);
        EXPECT_EQ(r.status, 200) << r.body;
        return Body_Json(r)["cases"][0]["tables"];
    };
    const json seven = sampled("&samples=4&seed=7");
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 2u);
    EXPECT_EQ(sampled("&seed=7&samples=4"), seven);
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 2u);
    const json other = sampled("&samples=4&seed=8");
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 3u);
    EXPECT_EQ(seven["post_neutron_mass_yields"], plain["cases"][0]["tables"]["post_neutron_mass_yields"]);
    EXPECT_EQ(seven["mass_yield_uncertainties"]["rows"].size(), other["mass_yield_uncertainties"]["rows"].size());
    EXPECT_NE(seven["mass_yield_uncertainties"], other["mass_yield_uncertainties"]);
    EXPECT_FALSE(seven["charge_yield_uncertainties"]["rows"].empty());
}

TEST(Request_Handler, ScansEachEnergyAsItsOwnCaseWithoutPushingCasesOutOfTheCache) {
    Handler_Setup setup({2, 8, 2});
    const auto get = [&](const std::string& target) { return setup.handler.Handle("GET", target); };
    const json alone = Body_Json(get("/api/calculate?target=U-235&neutron=1MeV&tables=combined_mass_yields"));
    get("/api/calculate?target=U-235&neutron=2MeV");
    const Http_Response scan =
        get("/api/scan?target=U-235&neutron=0.0253eV,1MeV,7:9:1MeV&tables=combined_mass_yields,combined_neutrons");
    ASSERT_EQ(scan.status, 200) << scan.body;
    const json document = Body_Json(scan);
    ASSERT_EQ(document["cases"].size(), 5u);
    std::vector<double> energies;
    for (const json& c : document["cases"]) {
        energies.push_back(c["energy_MeV"]);
        EXPECT_EQ(c["case"], energies.size());
        EXPECT_EQ(c["tables"].size(), 2u) << c["description"];
    }
    EXPECT_EQ(energies, (std::vector<double>{2.53e-8, 1, 7, 8, 9}));
    EXPECT_EQ(document["cases"][1]["tables"]["combined_mass_yields"], alone["cases"][0]["tables"]["combined_mass_yields"]);
    // 1 MeV came from the cache; the four others were not kept, so 1 and 2 MeV still are.
    EXPECT_EQ(setup.calculations.Calculations_Run(), 6u);
    get("/api/calculate?target=U-235&neutron=1MeV");
    get("/api/calculate?target=U-235&neutron=2MeV");
    EXPECT_EQ(setup.calculations.Calculations_Run(), 6u);
}

TEST_F(Request_Handler_Test, WritesAnEndf6FileOfTheEnergiesThatTheReaderReadsBackAsTheCasesYields) {
    // isomers=0: ground states only, FPS 0, as --no-isomers writes them.
    const Http_Response response = Get("/api/endf?target=U-235&neutron=14MeV,0.0253eV,500keV&isomers=0");
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(Header(response, "Content-Disposition"), "attachment; filename=\"U-235_n.endf\"");
    std::istringstream text(response.body);
    const Fission_Yield_Material material = Read_Endf6(text, "the answer");
    EXPECT_EQ(material.MAT, 9228);
    EXPECT_EQ(material.NSUB, Neutron_Induced_Sublibrary);
    ASSERT_EQ(material.independent.size(), 3u);
    EXPECT_TRUE(material.cumulative.empty());
    const char* const energies[] = {"0.0253eV", "500keV", "14MeV"};
    for (std::size_t i = 0; i < 3; ++i) {
        const json document = Body_Json(Get(std::string("/api/calculate?target=U-235&neutron=") + energies[i] +
                                            "&tables=combined_nuclide_yields"));
        const json& t = document["cases"][0]["tables"]["combined_nuclide_yields"];
        std::map<int, double> model;  // post-neutron, by ZA
        for (const json& r : t["rows"]) model[1000 * r[0].get<int>() + r[2].get<int>()] = r[4];
        double sum = 0;
        for (const Product_Yield& p : material.independent[i].products) {
            // Six or seven significant digits, as ENDF-6 floats have them.
            EXPECT_NEAR(p.Y, model.at(p.ZAFP), 5e-6 * model.at(p.ZAFP)) << energies[i] << " " << p.ZAFP;
            sum += p.Y;
        }
        EXPECT_NEAR(sum, 2.0, 1e-5) << energies[i];
    }
    EXPECT_EQ(material.independent[1].energy_eV, 5e5);
    // By default what evaluated files hold, as --format endf6 writes: states and cumulative yields.
    const Http_Response isomers = Get("/api/endf?compound=Cf-252&spontaneous");
    ASSERT_EQ(isomers.status, 200) << isomers.body;
    std::istringstream isomer_text(isomers.body);
    const Fission_Yield_Material sf = Read_Endf6(isomer_text, "the answer");
    EXPECT_EQ(sf.NSUB, Spontaneous_Fission_Sublibrary);
    ASSERT_EQ(sf.cumulative.size(), 1u);
    EXPECT_TRUE(std::any_of(sf.independent[0].products.begin(), sf.independent[0].products.end(),
                            [](const Product_Yield& p) { return p.FPS == 1; }));
}

TEST(Request_Handler, ForgetsTheLeastRecentlyUsedCaseWhenTheCacheIsFull) {
    Handler_Setup setup({1, 8, 2});
    for (const char* energy : {"1MeV", "2MeV", "1MeV", "3MeV", "1MeV", "2MeV"})
        setup.handler.Handle("GET", std::string("/api/calculate?target=U-235&neutron=") + energy);
    // 1, 2, (1 kept), 3 forgets 2, (1 kept), 2 again.
    EXPECT_EQ(setup.calculations.Calculations_Run(), 4u);
}

TEST_F(Request_Handler_Test, CalculatesACaseAskedForAtOnceByManyOnlyOnce) {
    std::vector<std::thread> clients;
    std::vector<int> statuses(8);
    for (std::size_t i = 0; i < statuses.size(); ++i)
        clients.emplace_back([&, i] { statuses[i] = Get("/api/calculate?target=Pu-239&neutron=2MeV").status; });
    for (std::thread& t : clients) t.join();
    for (const int status : statuses) EXPECT_EQ(status, 200);
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 1u);
}

TEST_F(Request_Handler_Test, KeepsNoAnswerForACaseWithoutAResult) {
    EXPECT_EQ(Get("/api/calculate?target=U-235&proton=99MeV").status, 422);
    EXPECT_EQ(Get("/api/calculate?target=U-235&proton=99MeV").status, 422);
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 1u);
}

// ---- What is supported, and the evaluated files ----

TEST_F(Request_Handler_Test, ListsTheSupportedCompoundNucleiAsTheCalculationDecides) {
    const json nuclides = Body_Json(Get("/api/nuclides"));
    EXPECT_EQ(nuclides["elements"].size(), 118u);
    EXPECT_EQ(nuclides["elements"][91]["symbol"], "U");
    std::map<int, std::pair<int, int>> ranges;
    for (const json& r : nuclides["compound_nuclei"]) ranges[r["Z"]] = {r["A_low"], r["A_high"]};
    for (int Z = 1; Z <= 150; ++Z) {
        const auto found = ranges.find(Z);
        const auto [low, high] = found == ranges.end() ? std::pair{0, -1} : found->second;
        for (int A = Z; A <= 999; ++A) EXPECT_EQ(U_Yields_Supported(Z, A), A >= low && A <= high) << Z << " " << A;
    }
    EXPECT_LE(ranges.at(92).first, 236);
    EXPECT_GE(ranges.at(92).second, 236);
}

TEST_F(Request_Handler_Test, OffersTheEvaluatedFilesOfItsFolderOnly) {
    EXPECT_EQ(Body_Json(Get("/api/evaluated"))["files"], json::parse(R"(["broken.endf", "nfy-092_U_235.endf"])"));
}

TEST(Request_Handler, OffersNoEvaluatedFilesWithoutAFolder) {
    Calculation_Service calculations({1, 1, 1});
    const Evaluated_Library none("");
    const Static_Files page("");
    const Request_Handler handler(calculations, none, page);
    EXPECT_EQ(Body_Json(handler.Handle("GET", "/api/evaluated"))["files"], json::array());
    const Http_Response compare = handler.Handle("GET", "/api/compare?file=a.endf&target=U-235&neutron=1MeV");
    EXPECT_EQ(compare.status, 400);
    EXPECT_NE(compare.body.find("none are"), std::string::npos);
}

// ---- The comparison ----

// The values of a table's total column by its key, from the explorer's JSON of the case.
std::map<int, double> Column_Of(const json& document, const std::string& table, const std::string& quantity) {
    const json& t = document["cases"][0]["tables"][table];
    std::size_t column = 0;
    while (t["columns"][column]["quantity"] != quantity || !t["columns"][column]["channel"].is_null()) ++column;
    std::map<int, double> values;
    for (const json& row : t["rows"]) values[row[0]] = row[t["keys"].size() + column];
    return values;
}

TEST_F(Request_Handler_Test, ComparesThePostNeutronYieldsThatStandForTheCaseWithTheEvaluatedOnes) {
    const Http_Response response = Get("/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV");
    ASSERT_EQ(response.status, 200) << response.body;
    const json comparison = Body_Json(response);
    EXPECT_EQ(comparison["energy_eV"], 0.0253);
    EXPECT_EQ(comparison["material"]["compound"], "U-236");
    EXPECT_EQ(comparison["model_mass_yields"], "post-neutron, combined over the chances");
    const json document = json::parse(Get("/api/calculate?target=U-235&neutron=0.0253eV").body);
    const std::map<int, double> model_A = Column_Of(document, "combined_mass_yields", "combined_post_neutron_yield_A");
    const std::map<int, double> model_Z = Column_Of(document, "combined_element_yields", "combined_yield_Z");
    for (const auto& [distribution, model] :
         {std::pair{"mass_yields", model_A}, std::pair{"element_yields", model_Z}}) {
        std::map<int, double> evaluated;
        double sum = 0;
        for (const json& p : comparison[distribution]["evaluated"]) {
            evaluated[p[0]] = p[1];
            sum += p[1].get<double>();
            EXPECT_GE(p[2].get<double>(), 0);
        }
        EXPECT_NEAR(sum, 2.0, 0.01) << distribution;
        ASSERT_GT(comparison[distribution]["ratio"].size(), 20u);
        for (const json& r : comparison[distribution]["ratio"])
            EXPECT_NEAR(r[1].get<double>() * evaluated.at(r[0]), model.at(r[0]), 1e-6 * model.at(r[0])) << r;
    }
    EXPECT_GT(comparison["element_yields"]["figure"]["compared"], 20);
    EXPECT_EQ(setup_.calculations.Calculations_Run(), 1u);
}

TEST_F(Request_Handler_Test, ComparesTheIsomersWithTheFilesRatiosCumulativeAndChainYields) {
    const Http_Response plain = Get("/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV");
    EXPECT_FALSE(Body_Json(plain).contains("products"));
    const Http_Response response = Get("/api/compare?file=nfy-092_U_235.endf&target=U-235&neutron=0.0253eV&isomers=1");
    ASSERT_EQ(response.status, 200) << response.body;
    const json products = Body_Json(response)["products"];
    EXPECT_EQ(products["energy_eV"], 0.0253);
    std::map<int, double> chain, cumulative;  // by A; by ZA of the ground states
    double sum = 0;
    for (const json& c : products["chain_yields"]) {
        chain[c[0]] = c[1];
        sum += c[1].get<double>();
    }
    for (const json& c : products["cumulative_yields"])
        if (c[2] == 0) cumulative[1000 * c[0].get<int>() + c[1].get<int>()] = c[3];
    // Every chain ends, so the chain yields sum to the two fragments; a stable end is its chain.
    EXPECT_NEAR(sum, 2.0, 1e-3);
    EXPECT_EQ(chain.at(137), cumulative.at(56137));
    EXPECT_EQ(chain.at(90), cumulative.at(40090));
    bool xenon_135 = false;
    for (const json& r : products["isomeric_ratios"]) {
        EXPECT_GE(r[2].get<double>(), 0);
        EXPECT_LE(r[2].get<double>(), 1);
        xenon_135 = xenon_135 || (r[0] == 54 && r[1] == 135);
    }
    EXPECT_TRUE(xenon_135);
}

TEST_F(Request_Handler_Test, ComparesAtTheEvaluatedEnergyNearestToTheCaseOrToTheOneAskedFor) {
    const std::pair<const char*, double> asked[] = {
        {"target=U-235&neutron=0.0253eV", 0.0253},
        {"target=U-235&neutron=1eV", 0.0253},
        {"target=U-235&neutron=400keV", 5e5},
        {"target=U-235&neutron=9MeV", 1.4e7},
        {"target=U-235&neutron=0.0253eV&evaluated_energy=14MeV", 1.4e7},
        {"compound=U-236&excitation=6.5MeV", 0.0253},
        {"compound=U-236&excitation=6.5MeV&evaluated_energy=600keV", 5e5},
    };
    for (const auto& [query, energy_eV] : asked) {
        const Http_Response response = Get(std::string("/api/compare?file=nfy-092_U_235.endf&") + query);
        ASSERT_EQ(response.status, 200) << query << ": " << response.body;
        EXPECT_EQ(Body_Json(response)["energy_eV"], energy_eV) << query;
        EXPECT_EQ(Body_Json(response)["energies_eV"], json::parse("[0.0253, 500000.0, 14000000.0]"));
    }
}

// ---- The page ----

TEST_F(Request_Handler_Test, ServesThePageFilesWithTheirTypes) {
    const Http_Response index = Get("/");
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.content_type, "text/html; charset=utf-8");
    EXPECT_EQ(index.body, "<!doctype html><title>page</title>");
    EXPECT_NE(Header(index, "Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    EXPECT_EQ(Get("/index.html").body, index.body);
    const Http_Response script = Get("/js/app.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
}

TEST_F(Request_Handler_Test, ServesNothingOutsideThePageNorHiddenFiles) {
    for (const char* target :
         {"/../outside.js", "/%2e%2e/outside.js", "/js/../../outside.js", "/js/%2E%2E/%2E%2E/outside.js", "/.env.js",
          "/%2Eenv.js", "//outside.js", "/js//app.js", "/js/app.js/", "/js/./app.js", "/js%2Fapp.js/",
          "/..%5Coutside.js", "/JS/APP.JS", "/js", "/page/index.html", "/etc/passwd", "/../../../../etc/passwd",
          "/linked.js", "/js/absolute.js", "/outside-folder/outside.js"}) {
        const Http_Response response = Get(target);
        EXPECT_EQ(response.status, 404) << target;
        EXPECT_EQ(response.body.find("secret"), std::string::npos) << target;
    }
    EXPECT_EQ(Get("/index.html%00").status, 400);
}

TEST(Request_Handler, SaysHowToBuildThePageWhenItIsNotBuilt) {
    Calculation_Service calculations({1, 1, 1});
    const Evaluated_Library none("");
    const Static_Files page("/nonexistent/page/folder");
    const Request_Handler handler(calculations, none, page);
    const Http_Response response = handler.Handle("GET", "/");
    EXPECT_EQ(response.status, 404);
    EXPECT_NE(response.body.find("npm ci"), std::string::npos);
}

}  // namespace
}  // namespace fission
