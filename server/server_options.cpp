#include "server/server_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "input/input_error.h"
#include "input/numbers.h"

namespace fission {

namespace {

constexpr int Most_Jobs_By_Default = 8;
constexpr int Most_Jobs = 256;
constexpr int Most_Connections = 1024;
constexpr int Most_Cache_Entries = 100000;

struct Written_Server_Options {
    std::string host, port, web_folder, evaluated_folder, jobs, connections, cache, decay_data;
};

const char* const Footer = R"(
The page and a JSON API on the same origin:
  /api/calculate?target=U-235&neutron=0.0253eV&spin=0   the explorer's JSON of the case
      (compound=U-236&excitation=6.5MeV, compound=Cf-252&spontaneous, above-barrier=,
       proton=, alpha=, photon=; &format=csv for the explorer's CSV; &isomers=1 with the isomers
       and beta decay of --isomers; &tables=NAME,... only those tables of the JSON)
  /api/scan?target=U-235&neutron=0.0253eV,1:20:1MeV&tables=NAME,...   those tables of
       each case of an energy list (at most 64 cases)
  /api/endf?target=U-235&neutron=0.0253eV,14MeV   the ENDF-6 file of --format endf6
  /api/compare?file=NAME&target=U-235&neutron=0.0253eV   the case beside an evaluated file
  /api/evaluated   the evaluated files offered (the *.endf files of --evaluated-dir)
  /api/nuclides    the elements and the compound nuclei the calculation supports
A request names the server as 127.0.0.1, localhost, [::1] or the --host, with the
port; requests from pages of other sites are refused.  Answers are gzipped for
clients that take it.  Ctrl-C (SIGINT) or SIGTERM stops the server at once.

Examples:
  fission-yields-explore serve
  fission-yields-explore serve --port 0 --evaluated-dir ~/endf/nfy
)";

std::string Existing_Folder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder.lexically_normal().string() : "";
}

int Default_Jobs_Of_Server() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, Most_Jobs_By_Default);
}

// The integer of an option, from `lowest` to `most`.
int Read_Count(const std::string& text, const std::string& option, int lowest, int most) {
    const int value = Parse_Integer(text, option);
    if (value < lowest || value > most)
        throw Input_Error(option + " must be " + std::to_string(lowest) + " to " + std::to_string(most) + ", not " +
                          Quoted(text));
    return value;
}

void Describe_Options(CLI::App& app, Written_Server_Options& w) {
    app.add_option("--host", w.host,
                   "Address or name to listen on, which requests must give (default 127.0.0.1, this machine "
                   "only): --host myhost.example")
        ->type_name("H");
    app.add_option("--port", w.port, "Port to listen on (default 8235; 0 takes a free one): --port 8080")
        ->type_name("N");
    app.add_option("--web-dir", w.web_folder, "The built page to serve (default the project's web/dist)")
        ->type_name("DIR");
    app.add_option("--evaluated-dir", w.evaluated_folder,
                   "Folder of evaluated ENDF-6 yield files (*.endf) offered for comparison "
                   "(default the project's data/evaluated)")
        ->type_name("DIR");
    app.add_option("-j,--jobs", w.jobs, "Calculations at once (default the cores, at most 8): -j 4")->type_name("N");
    app.add_option("--connections", w.connections,
                   "Connections open at once (default 256); more are answered 503")
        ->type_name("N");
    app.add_option("--cache", w.cache,
                   "Calculated cases kept for repeated requests (default 64, some 2.5 MB each; 0 keeps none)")
        ->type_name("N");
    app.add_option("--decay-data", w.decay_data,
                   "The decay data of the isomers and beta decay (&isomers=1): evaluated (default: the ENDF/B-VIII.1 "
                   "decay sublibrary, NUBASE2020 where it has no data) or nubase (NUBASE2020 alone)")
        ->type_name("DATA");
    app.footer(Footer);
}

Server_Options Read_Options(const Written_Server_Options& w) {
    Server_Options o;
    if (!w.host.empty()) o.host = w.host;
    if (!w.port.empty()) o.port = Read_Count(w.port, "--port", 0, 65535);
    o.web_folder = w.web_folder.empty() ? Default_Web_Folder() : w.web_folder;
    o.evaluated_folder = w.evaluated_folder.empty() ? Default_Evaluated_Folder() : w.evaluated_folder;
    if (!w.evaluated_folder.empty() && Existing_Folder(w.evaluated_folder).empty())
        throw Input_Error("--evaluated-dir: no folder " + Quoted(w.evaluated_folder));
    if (!w.web_folder.empty() && Existing_Folder(w.web_folder).empty())
        throw Input_Error("--web-dir: no folder " + Quoted(w.web_folder));
    o.jobs = w.jobs.empty() ? Default_Jobs_Of_Server() : Read_Count(w.jobs, "--jobs", 1, Most_Jobs);
    if (!w.connections.empty())
        o.connections = static_cast<std::size_t>(Read_Count(w.connections, "--connections", 1, Most_Connections));
    if (!w.cache.empty())
        o.cache_entries = static_cast<std::size_t>(Read_Count(w.cache, "--cache", 0, Most_Cache_Entries));
    if (!w.decay_data.empty()) o.decay_data = Read_Decay_Data_Choice(w.decay_data, "--decay-data");
    return o;
}

}  // namespace

std::string Default_Web_Folder() { return Existing_Folder(std::filesystem::path(FISSION_SOURCE_DIR) / "web" / "dist"); }

std::string Default_Evaluated_Folder() {
    return Existing_Folder(std::filesystem::path(FISSION_SOURCE_DIR) / "data" / "evaluated");
}

Server_Options Parse_Server_Options(int argc, const char* const* argv) {
    CLI::App app{"fission-yields-explore serve: the yields in the browser, and a JSON API", "serve"};
    Written_Server_Options w;
    Describe_Options(app, w);
    try {
        // From "serve" on when the explorer passes it: CLI11 takes the first
        // argument as the program's name.
        const bool from_explorer = argc > 1 && std::string_view(argv[1]) == "serve";
        app.parse(from_explorer ? argc - 1 : argc, from_explorer ? argv + 1 : argv);
    } catch (const CLI::CallForHelp&) {
        Server_Options help;
        help.help = true;
        return help;
    } catch (const CLI::ParseError& e) {
        throw Input_Error(Printable(e.what()));
    }
    return Read_Options(w);
}

std::string Server_Help_Text() {
    CLI::App app{"fission-yields-explore serve: the yields in the browser, and a JSON API",
                 "fission-yields-explore serve"};
    Written_Server_Options w;
    Describe_Options(app, w);
    return app.help();
}

}  // namespace fission
