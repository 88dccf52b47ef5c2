// fission-yields-explore as users run it: exit status, messages, the files
// it leaves, and the same numbers however the run is spread.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cases/named_parameters.h"
#include "endf/endf_reader.h"
#include "presentation/program_version.h"

namespace {

namespace fs = std::filesystem;

struct Program_Run {
    int status;
    std::string out, err;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Shell_Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Each test works in a fresh, empty folder of its own, also when the same
// test runs at once in another process (the shuffled run).
class Program_Test : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = fs::path(::testing::TempDir()) / ("explorer_program_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_ / "run");
    }
    void TearDown() override { fs::remove_all(work_); }

    // Runs the program in the folder `run`; standard output goes to `stdout_path` when given.
    Program_Run Explore(const std::vector<std::string>& args, const std::string& stdout_path = "") const {
        return Program(EXPLORE_PATH, args, stdout_path);
    }
    Program_Run Program(const std::string& program, const std::vector<std::string>& args,
                        const std::string& stdout_path = "") const {
        const fs::path out = stdout_path.empty() ? work_ / "stdout" : fs::path(stdout_path), err = work_ / "stderr";
        std::string command = "cd " + Shell_Quoted(Folder().string()) + " && " + Shell_Quoted(program);
        for (const std::string& a : args) command += " " + Shell_Quoted(a);
        command += " >" + Shell_Quoted(out.string()) + " 2>" + Shell_Quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdout_path.empty() ? Read(out) : "", Read(err)};
    }
    fs::path Folder() const { return work_ / "run"; }
    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path work_;
};

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += " " + a;
    return text;
}

void Expect_One_Message(const Program_Run& run, const std::string& what) {
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << what << ":\n" << run.err;
    EXPECT_EQ(lines[0].rfind("fission-yields-explore: ", 0), 0u) << lines[0];
}

TEST_F(Program_Test, BadInputExitsWithTwoAndWritesNothing) {
    const std::vector<std::vector<std::string>> bad = {
        {"--target", "Xx-235", "--neutron", "1MeV"},
        {"--target", "U-235", "--neutron", "1eV,5meV"},
        {"--target", "U-235", "--neutron", "nan"},
        {"--target", "U-235", "--neutron", "-1MeV"},
        {"--target", "U-235", "--neutron", "150MeV"},
        {"--compound", "U-236", "--excitation", "101"},
        {"--compound", "H-3", "--excitation", "5"},
        {"--target", "U-235", "--compound", "U-236", "--neutron", "1MeV"},
        {"--compound", "U-236", "--spontaneous", "--parameter", "P_Nothing=1"},
        {"--compound", "U-236", "--spontaneous", "--parameter", "P_Curv_1=1", "--parameter", "P_Curv_1=2"},
        {"--cases", "missing.csv"},
        {"--target", "U-238", "--alpha", "30MeV", "--format", "endf6"},
        {"--compound", "U-236", "--excitation", "7", "--format", "endf6"},
        {"--target", "U-235", "--neutron", "1MeV", "--spin", "0,1", "--format", "endf6"},
        {"--target", "U-235", "--neutron", "1MeV", "--compare", "missing.endf"},
        {"--target", "U-235", "--neutron", "1MeV", "--no-neutrons", "--compare", "missing.endf"},
        {"--target", "U-235", "--neutron", "1MeV", "--tables", "summary,mass_yield"},
        {"--target", "U-235", "--neutron", "1MeV", "--tables", "summary,summary"},
        {"--target", "U-235", "--neutron", "1MeV", "--tables", "summary", "--format", "endf6"},
        {"--target", "U-235", "--neutron", "1MeV", "--summary", "--tables", "summary"},
        {"--target", "U-235", "--neutron", "1MeV", "--summary", "--dump"},
    };
    for (const std::vector<std::string>& args : bad)
        for (const char* output : {"-o", "--output-dir"}) {
            std::vector<std::string> with_output = args;
            with_output.insert(with_output.end(), {output, "out"});
            const Program_Run run = Explore(with_output);
            EXPECT_EQ(run.status, 2) << Joined(with_output);
            Expect_One_Message(run, Joined(with_output));
            EXPECT_EQ(run.out, "") << Joined(with_output);
            EXPECT_TRUE(Files(Folder()).empty()) << Joined(with_output);
        }
}

TEST_F(Program_Test, NoCaseWithResultsExitsWithTwoAndWritesNothing) {
    // Fe-56 has every fission channel closed; U-235 + 99 MeV n gives E* above 100 MeV.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--compound", "Fe-56", "--excitation", "5", "-o", "out.csv"},
          std::vector<std::string>{"--target", "U-235", "--neutron", "99MeV", "--output-dir", "out"}}) {
        const Program_Run run = Explore(args);
        EXPECT_EQ(run.status, 2) << Joined(args);
        Expect_One_Message(run, Joined(args));
        EXPECT_TRUE(Files(Folder()).empty()) << Joined(args);
    }
    const Program_Run several = Explore({"--compound", "Fe-56", "--excitation", "5,6", "--format", "json"});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.out, "");
    const std::vector<std::string> lines = Lines(several.err);
    ASSERT_EQ(lines.size(), 3u) << several.err;
    EXPECT_NE(lines[0].find("case 1 (Fe-56 E*=5 MeV): every fission channel is closed"), std::string::npos);
    EXPECT_NE(lines[2].find("none of the 2 cases has results"), std::string::npos);
}

TEST_F(Program_Test, ACaseWithoutResultIsReportedAndTheOthersComeOut) {
    const Program_Run run =
        Explore({"--compound", "Fe-56,U-236", "--excitation", "6", "--format", "json", "-o", "out.json"});
    EXPECT_EQ(run.status, 0);
    Expect_One_Message(run, "errors");
    EXPECT_NE(run.err.find("case 1 (Fe-56 E*=6 MeV)"), std::string::npos) << run.err;
    EXPECT_EQ(Files(Folder()), std::vector<std::string>{"out.json"});
    const nlohmann::json doc = nlohmann::json::parse(Read(Folder() / "out.json"));
    ASSERT_EQ(doc["cases"].size(), 2u);
    EXPECT_NE(doc["cases"][0]["error"].get<std::string>().find("closed"), std::string::npos);
    EXPECT_EQ(doc["cases"][1]["compound"], "U-236");
    EXPECT_TRUE(doc["cases"][1]["tables"].contains("nuclide_yields"));
}

TEST_F(Program_Test, StandardOutputHoldsTheDocumentAloneAndTheModelsWarningsGoWithTheCase) {
    // Pb-170 is in neither mass table: the model warns that the liquid drop replaces its mass.
    for (const char* jobs : {"1", "2"}) {
        const Program_Run run = Explore({"--compound", "Pb-170,U-236", "--excitation", "10", "--format", "json",
                                         "-o", "-", "-j", jobs});
        EXPECT_EQ(run.status, 0);
        const nlohmann::json doc = nlohmann::json::parse(run.out);  // nothing before or after the document
        const nlohmann::json& warnings = doc["cases"][0]["warnings"];
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings[0].get<std::string>().rfind("Binding energy of Z= 82, A= 170", 0), 0u) << warnings;
        EXPECT_TRUE(doc["cases"][1]["warnings"].empty());
        EXPECT_NE(run.err.find("case 1 (Pb-170 E*=10 MeV): warning: Binding energy"), std::string::npos) << run.err;
    }
    const Program_Run csv = Explore({"--compound", "Pb-170", "--excitation", "10", "--format", "csv"});
    EXPECT_NE(csv.out.find("\n# case 1 (Pb-170 E*=10 MeV): warning: Binding energy of Z= 82"), std::string::npos);
    const Program_Run text = Explore({"--compound", "Pb-170", "--excitation", "10"});
    EXPECT_NE(text.out.find(" hbar; first chance only: a compound nucleus given at its excitation fissions there)\n"
                            "Warning: Binding energy of Z= 82"),
              std::string::npos);
    // A case refused writes nothing on standard output.
    const Program_Run refused = Explore({"--compound", "Fe-56", "--excitation", "5", "--format", "json"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
}

// The file's rows without the case number, the one field that depends on the order of the cases.
std::string Rows_Without_Case_Number(const std::string& csv) {
    std::string rows;
    for (const std::string& line : Lines(csv))
        if (!line.empty() && line[0] != '#' && line.rfind("case,", 0) != 0) rows += line.substr(line.find(',')) + "\n";
    return rows;
}

TEST_F(Program_Test, ThreadsAndTheOrderOfCasesChangeNoByte) {
    const std::vector<std::string> cases = {"--compound", "U-236", "--format", "csv", "--excitation"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = cases;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    ASSERT_EQ(Explore(with({"5,6,7", "--jobs", "1", "--output-dir", "serial"})).status, 0);
    ASSERT_EQ(Explore(with({"7,6,5", "--jobs", "3", "--output-dir", "reversed"})).status, 0);
    const Program_Run threaded = Explore(with({"5,6,7", "--jobs", "3"}));
    ASSERT_EQ(threaded.status, 0) << threaded.err;
    EXPECT_EQ(threaded.err, "");

    const std::vector<std::string> names = {"U-236_Estar_5MeV_J0.csv", "U-236_Estar_6MeV_J0.csv",
                                            "U-236_Estar_7MeV_J0.csv"};
    ASSERT_EQ(Files(Folder() / "serial"), names);
    ASSERT_EQ(Files(Folder() / "reversed"), names);
    // One document of the threaded run: the header of a case file, then the cases' rows in order.
    const std::string first = Read(Folder() / "serial" / names[0]);
    const std::size_t header_end = first.find("\ncase,") + 1;
    std::string expected = first.substr(0, first.find('\n', header_end) + 1);
    for (const std::string& name : names) {
        const std::string serial = Read(Folder() / "serial" / name);
        expected += serial.substr(serial.find('\n', header_end) + 1);
        EXPECT_EQ(Rows_Without_Case_Number(serial), Rows_Without_Case_Number(Read(Folder() / "reversed" / name)))
            << name;
    }
    EXPECT_TRUE(threaded.out == expected) << "the threaded run differs from the serial one";
}

// The tables of each case's JSON document, by name.
std::vector<std::vector<std::string>> Table_Names_Of_Cases(const std::string& json) {
    std::vector<std::vector<std::string>> names;
    const nlohmann::json document = nlohmann::json::parse(json);
    for (const auto& c : document["cases"]) {
        names.emplace_back();
        for (const auto& [name, table] : c["tables"].items()) names.back().push_back(name);
    }
    return names;
}

TEST_F(Program_Test, TablesChooseWhatEveryFormatWritesOfEachCase) {
    std::vector<std::string> args = {"--target", "U-235", "--neutron", "0.0253eV,14MeV", "--tables",
                                     "combined_neutrons,summary,nuclide_yields"};
    std::vector<std::string> json = args;
    json.insert(json.end(), {"--format", "json"});
    const Program_Run chosen = Explore(json);
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // A case has those of them it has (the document's objects are read in the order of their names).
    const std::vector<std::string> expected = {"combined_neutrons", "nuclide_yields", "summary"};
    EXPECT_EQ(Table_Names_Of_Cases(chosen.out), (std::vector<std::vector<std::string>>{expected, expected}));
    const Program_Run spontaneous =
        Explore({"--compound", "Cf-252", "--spontaneous", "--tables", "combined_neutrons,summary", "--format", "json"});
    EXPECT_EQ(Table_Names_Of_Cases(spontaneous.out), (std::vector<std::vector<std::string>>{{"summary"}}));
    // The tables chosen are those of the whole report, number for number.
    const Program_Run whole = Explore({"--target", "U-235", "--neutron", "0.0253eV,14MeV", "--format", "json"});
    const auto all = nlohmann::json::parse(whole.out)["cases"], some = nlohmann::json::parse(chosen.out)["cases"];
    for (std::size_t c = 0; c < 2; ++c)
        for (const std::string& name : expected) EXPECT_EQ(some[c]["tables"][name], all[c]["tables"][name]) << name;
    std::vector<std::string> csv = args;
    csv.insert(csv.end(), {"--format", "csv"});
    const Program_Run rows = Explore(csv);
    EXPECT_EQ(rows.out.find(",pre_neutron_yield_A,"), std::string::npos);
    EXPECT_NE(rows.out.find(",pre_neutron_yield_NZ,"), std::string::npos);
    EXPECT_NE(rows.out.find(",total_nu_bar,"), std::string::npos);
    // Text writes a chosen table of nuclide yields without --nuclides.
    const Program_Run text = Explore(args);
    EXPECT_NE(text.out.find("\nPre-neutron independent yields Y(N,Z)"), std::string::npos) << text.out.substr(0, 2000);
    EXPECT_EQ(text.out.find("\nChannels"), std::string::npos);
}

TEST_F(Program_Test, ASummaryIsOneLinePerCaseWithTheFiguresOfItsReport) {
    std::ofstream(Folder() / "scan.csv") << "U-235, neutron, 0.0253eV,\nU-235, neutron, 14MeV,\n"
                                            "Fe-56, spontaneous, ,\nCf-252, spontaneous, ,\n";
    const std::vector<std::string> cases = {"--cases", "scan.csv"};
    std::vector<std::string> csv = cases;
    csv.insert(csv.end(), {"--summary", "--format", "csv"});
    const Program_Run summary = Explore(csv);
    ASSERT_EQ(summary.status, 0) << summary.err;
    std::vector<std::string> rows;
    for (const std::string& line : Lines(summary.out))
        if (line.rfind("#", 0) != 0) rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u) << summary.out;  // the header, U-235 twice, Cf-252; Fe-56 has no result
    EXPECT_EQ(rows[0].rfind("case,system,projectile,energy_MeV,spin_hbar,compound,nu_bar,mean_A_light,", 0), 0u);
    EXPECT_NE(summary.out.find("# case 3 (Fe-56 spontaneous fission): error: "), std::string::npos);
    // Its figures are those of the full document.
    std::vector<std::string> json = cases;
    json.insert(json.end(), {"--summary", "--format", "json"});
    const auto lines = nlohmann::json::parse(Explore(json).out)["cases"];
    const Program_Run whole = Explore({"--target", "U-235", "--neutron", "14MeV", "--format", "json"});
    const auto tables = nlohmann::json::parse(whole.out)["cases"][0]["tables"];
    EXPECT_EQ(lines[1]["nu_bar"], tables["combined_neutrons"]["rows"][0][2]);
    EXPECT_EQ(lines[1]["total_kinetic_energy"], tables["combined_fission_energy"]["rows"][0][5]);
    EXPECT_EQ(lines[1]["channel_yield_2"], tables["channels"]["rows"][2][3]);
    const double light = lines[1]["mean_A_light"], heavy = lines[1]["mean_A_heavy"], nu = lines[1]["nu_bar"];
    EXPECT_GT(light, 90);
    EXPECT_LT(heavy, 145);
    // The products' mean mass is half of what fissions less the neutrons: close to (236 - nu) / 2 on average.
    EXPECT_NEAR((light + heavy) / 2, (236 - nu) / 2, 0.6);
    EXPECT_GT(lines[0]["peak_to_valley"].get<double>(), 100.0);  // thermal: deep valley
    EXPECT_LT(lines[1]["peak_to_valley"].get<double>(), 20.0);   // 14 MeV: much symmetric fission
    EXPECT_TRUE(lines[2].contains("error"));
    EXPECT_TRUE(lines[3]["nu_bar"].is_number());
    // Text, a line per case under one heading.
    std::vector<std::string> text = cases;
    text.push_back("--summary");
    const std::vector<std::string> text_lines = Lines(Explore(text).out);
    ASSERT_EQ(text_lines.size(), 9u) << Explore(text).out;
    EXPECT_NE(text_lines[7].find("Fe-56"), std::string::npos);
    EXPECT_NE(text_lines[7].find("error: "), std::string::npos);
}

TEST_F(Program_Test, TheDumpIsTheStateTheDumpToolWrites) {
    const Program_Run explore = Explore({"--compound", "U-236", "--excitation", "6", "--dump"});
    const Program_Run dump = Program(DUMP_PATH, {"92", "236", "6", "0"});
    ASSERT_EQ(explore.status, 0) << explore.err;
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::size_t heading_end = explore.out.find('\n') + 1;
    EXPECT_EQ(explore.out.substr(0, heading_end), "# case 1 (U-236 E*=6 MeV)\n");
    EXPECT_TRUE(explore.out.substr(heading_end) == dump.out) << "the dumps differ";
}

TEST_F(Program_Test, AFailedWriteExitsWithOne) {
    const Program_Run run = Explore({"--compound", "U-236", "--excitation", "6"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    Expect_One_Message(run, "write to /dev/full");
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
}

// Waits up to `seconds` for the child to end; its wait status, or -1 when
// it had to be killed.
int Wait_For(pid_t child, double seconds) {
    int status = 0;
    for (int tick = 0; tick < seconds * 100; ++tick) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

// Whether the process holds a file of the folder open.
bool Writes_Into(pid_t process, const fs::path& folder) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (!error && target.rfind(folder.string() + "/", 0) == 0) return true;
    }
    return false;
}

// A run stopped by a signal leaves neither its output nor the temporary
// file it was writing, and says so.
class Interrupted_Run : public Program_Test, public ::testing::WithParamInterface<int> {};

// Starts the program on `args` with its standard error into `err`, waits
// until it writes into the folder, and sends it the signal; its wait status.
int Signalled_Run(const std::vector<std::string>& args, const fs::path& err, const fs::path& folder, int signal) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The run is under way once it holds its (unnamed) temporary output file open.
    for (int tick = 0; tick < 3000 && !Writes_Into(child, folder); ++tick) ::usleep(10000);
    ::usleep(50000);
    ::kill(child, signal);
    return Wait_For(child, 30);
}

TEST_P(Interrupted_Run, LeavesNoFileAndExitsWithTheSignal) {
    const fs::path err = Folder().parent_path() / "stderr";
    const std::string output = (Folder() / "scan.csv").string();
    // Far more cases than run before the signal (on one thread about a
    // minute), and one case that the signal reaches while it runs (ten
    // chances and their isomers: some 0.4 s after its file is open).
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{EXPLORE_PATH, "--compound", "U-236", "--excitation", "0:100:0.01", "--no-neutrons",
                                   "-j", "1", "-o", output},
          std::vector<std::string>{EXPLORE_PATH, "--target", "U-235", "--neutron", "90MeV", "--isomers", "-o",
                                   output}}) {
        const int status = Signalled_Run(args, err, Folder(), GetParam());
        ASSERT_TRUE(WIFEXITED(status)) << "the run did not stop by itself";
        EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam()) << args[2];
        EXPECT_TRUE(Files(Folder()).empty()) << Files(Folder())[0];
        EXPECT_EQ(Read(err), "fission-yields-explore: interrupted by signal " + std::to_string(GetParam()) +
                                 ": no output file was kept\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted_Run, ::testing::Values(SIGINT, SIGTERM));

TEST_F(Program_Test, HelpAndVersionGoToStandardOutput) {
    const Program_Run help = Explore({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--target"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Program_Run version = Explore({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "fission-yields-explore " + std::string(fission::Program_Version()) + "\n");
    const Program_Run parameters = Explore({"--list-parameters"});
    EXPECT_EQ(parameters.status, 0);
    // A heading, then name, built-in value, unit, range and meaning of each:
    // the calculation's 69, then the products'.
    ASSERT_EQ(Lines(parameters.out).size(), 1 + fission::Named_Parameters().size());
    EXPECT_EQ(Lines(parameters.out)[1], "P_Z_Pos_1_Shift -0.171001405 - -5 5 additive term of Z_Pos_1 (proton number)");
    EXPECT_EQ(Lines(parameters.out)[7], "P_Curv_1 0.381445289 MeV/Z^2 0.001 5 curvature (MeV per unit charge squared) "
                                        "of the channel-1 valley");
}

}  // namespace

namespace {

// ---- ENDF-6 files and the comparison with them ----

fission::Fission_Yield_Material Read_Endf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return fission::Read_Endf6(in, path.string());
}

double Total_Yield(const fission::Energy_Yields& e) {
    double total = 0;
    for (const fission::Product_Yield& p : e.products) total += p.Y;
    return total;
}

TEST_F(Program_Test, AnEndf6FileReadsBackWithOneListPerEnergy) {
    const Program_Run run =
        Explore({"--target", "U-235", "--neutron", "14MeV,0.0253eV", "--format", "endf6", "-o", "u235.endf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const fission::Fission_Yield_Material m = Read_Endf(Folder() / "u235.endf");
    EXPECT_EQ(m.ZA, 92235.0);
    EXPECT_EQ(m.NSUB, fission::Neutron_Induced_Sublibrary);
    EXPECT_NEAR(m.AWR, 233.025, 1e-3);
    ASSERT_EQ(m.independent.size(), 2u);
    EXPECT_EQ(m.independent[0].energy_eV, 0.0253);
    EXPECT_EQ(m.independent[1].energy_eV, 1.4e7);
    for (const fission::Energy_Yields& e : m.independent) {
        EXPECT_NEAR(Total_Yield(e), 2.0, 1e-5) << e.energy_eV;
        EXPECT_TRUE(std::any_of(e.products.begin(), e.products.end(),
                                [](const fission::Product_Yield& p) { return p.FPS == 1; }))
            << "isomers by default, at " << e.energy_eV;
    }
    ASSERT_EQ(m.cumulative.size(), 2u);
    EXPECT_NE(m.description.front().find("fission-yields-explore"), std::string::npos);
}

TEST_F(Program_Test, WithoutIsomersAnEndf6FileHasGroundStatesOnlyAndNoCumulativeYields) {
    const Program_Run run = Explore({"--target", "U-235", "--neutron", "0.0253eV", "--format", "endf6", "--no-isomers",
                                     "-o", "u235.endf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const fission::Fission_Yield_Material m = Read_Endf(Folder() / "u235.endf");
    ASSERT_EQ(m.independent.size(), 1u);
    EXPECT_NEAR(Total_Yield(m.independent[0]), 2.0, 1e-5);
    for (const fission::Product_Yield& p : m.independent[0].products) EXPECT_EQ(p.FPS, 0) << p.ZAFP;
    EXPECT_TRUE(m.cumulative.empty());
}

TEST_F(Program_Test, AnEndf6SectionBeyondItsLineNumbersIsRefusedWhenItPassesThem) {
    // About 640 lines an energy: MT454 passes 99,998 lines near the 157th of 300.
    const std::vector<std::string> args = {"--target", "U-235", "--neutron", "0.01:3:0.01MeV", "--first-chance-only",
                                           "--format", "endf6", "-o", "u235.endf"};
    const Program_Run run = Explore(args);
    EXPECT_EQ(run.status, 2);
    Expect_One_Message(run, Joined(args));
    const std::size_t at = run.err.find("MT454 passes the 99998 lines ENDF-6 can number at its energy ");
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_LT(std::stoi(run.err.substr(at + 61)), 300) << run.err;
    EXPECT_TRUE(Files(Folder()).empty());
}

TEST_F(Program_Test, EveryMaterialHasItsFileInTheFolder) {
    const Program_Run run =
        Explore({"--target", "U-235,Th-232", "--neutron", "1MeV", "--format", "endf6", "--output-dir", "yields"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Files(Folder() / "yields"), (std::vector<std::string>{"Th-232_n.endf", "U-235_n.endf"}));
    EXPECT_EQ(Read_Endf(Folder() / "yields" / "Th-232_n.endf").ZA, 90232.0);
}

// The text of a tape with the program's version taken out, so that the
// numbers are compared whatever the version: the data columns of each line
// without their trailing blanks, then the line's own columns 67-80.
std::string Without_Version(const std::string& tape) {
    const std::string version(fission::Program_Version());
    std::string text;
    for (std::string line : Lines(tape)) {
        std::string data = line.substr(0, std::min<std::size_t>(66, line.size()));
        for (std::size_t at; (at = data.find(version)) != std::string::npos;) data.replace(at, version.size(), "@");
        data.erase(data.find_last_not_of(' ') + 1);
        text += data + "|" + (line.size() > 66 ? line.substr(66) : "") + "\n";
    }
    return text;
}

TEST_F(Program_Test, TheSpontaneousFissionFileOfCf252IsTheGoldenOne) {
    const Program_Run run = Explore({"--compound", "Cf-252", "--spontaneous", "--format", "endf6", "-o", "cf.endf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = Read(Folder() / "cf.endf");
    const std::string golden = Read(fs::path(SOURCE_DIR) / "tests" / "explorer" / "data" / "Cf-252_sf.endf");
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(Without_Version(written) == Without_Version(golden))
        << "the Cf-252 file differs from tests/explorer/data/Cf-252_sf.endf";
    const fission::Fission_Yield_Material m = Read_Endf(Folder() / "cf.endf");
    EXPECT_EQ(m.NSUB, fission::Spontaneous_Fission_Sublibrary);
    ASSERT_EQ(m.independent.size(), 1u);
    EXPECT_EQ(m.independent[0].energy_eV, 0.0);
}

TEST_F(Program_Test, AMalformedFileToCompareWithIsRefusedWithItsLine) {
    const fs::path file = Folder().parent_path() / "broken.endf";
    std::ofstream(file) << "a title line\n 9.223500+4 2.330250+2         -1          1         99          09228 1451\n"
                        << "short\n";
    const Program_Run run = Explore({"--target", "U-235", "--neutron", "1MeV", "--compare", file.string(), "-o", "out"});
    EXPECT_EQ(run.status, 2);
    Expect_One_Message(run, "broken file");
    EXPECT_NE(run.err.find("--compare: " + file.string() + ":3: "), std::string::npos) << run.err;
    EXPECT_TRUE(Files(Folder()).empty());
}

// The figures --compare gives against the evaluated U-235 file, from the
// text it prints: "  mean |ln ratio| Y(Z), file > 0.5 %  0.135".
// The number after `label` on each line of a text table's value list.
std::vector<double> Figures(const std::string& text, const std::string& label) {
    std::vector<double> figures;
    for (const std::string& line : Lines(text))
        if (line.rfind("  " + label, 0) == 0) figures.push_back(std::stod(line.substr(label.size() + 2)));
    return figures;
}

TEST_F(Program_Test, TheModelBesideTheEvaluatedU235File) {
    const std::string file = std::string(SOURCE_DIR) + "/data/evaluated/nfy-092_U_235.endf";
    ASSERT_TRUE(fs::exists(file)) << "no evaluated file at " << file;
    const Program_Run run =
        Explore({"--target", "U-235", "--neutron", "0.0253eV,0.5MeV,2MeV,14MeV", "--compare", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("cases 1 at 0.0253 eV, 2 at 500000 eV, 4 at 14000000 eV; cases without an energy of the "
                           "file: 3 (U-235 + n 2 MeV: no energy of the file within 10 %)."),
              std::string::npos);
    // The mass balance of post-neutron yields gives the neutrons: A_CN - 2 <A>.
    const std::vector<double> nu = Figures(run.out, "file A_CN - 2 <A>");
    ASSERT_EQ(nu.size(), 3u);
    EXPECT_NEAR(nu[0], 2.40, 0.02);
    EXPECT_NEAR(nu[2], 4.13, 0.02);
    for (const char* label : {"mean |ln ratio| Y(Z), file > 0.5 %", "mean |ln ratio| Y(A), file > 0.1 %"}) {
        const std::vector<double> figures = Figures(run.out, label);
        ASSERT_EQ(figures.size(), 3u) << label;
        for (double f : figures) {
            EXPECT_GT(f, 0.0) << label;
            EXPECT_LT(f, 0.3) << label;
        }
    }
    EXPECT_EQ(Figures(run.out, "Y(A) the model misses"), (std::vector<double>{0, 0, 0}));
}

}  // namespace
