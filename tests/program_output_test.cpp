// The programs as their users run them: the exact output bytes and exit
// status of fission-yields, and the result dump of fission-yields-dump
// checked against stored values of the same calculation.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What fission-yields prints for U-236 at 6 MeV: the total of the nuclide
// yields before normalisation, then the count of cells above 1e-7.
const char* const Expected_Program_Output =
    " 2.000205\n"
    "N_cases        933\n";

struct Run_Result {
    std::string out;  // standard output
    int status;       // exit status, -1 if it did not exit normally
};

Run_Result Run_Command(const std::string& command) {
    Run_Result r{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Program, PrintsExactlyTheTwoResultLinesAndExitsZero) {
    const Run_Result r = Run_Command(std::string(PROGRAM_PATH) + " 2>&1 </dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Expected_Program_Output);
}

TEST(Program, TakesNoArgumentsAndReadsNoInput) {
    const Run_Result r = Run_Command("echo YES | " + std::string(PROGRAM_PATH) + " 93 239 2>&1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Expected_Program_Output);
}

// Key of a dump line: the name and indices, without the value.
std::string Key_Of(const std::string& line) { return line.substr(0, line.rfind(' ')); }

TEST(Dump, DriverRunMatchesStoredValuesFromTheFirstStageOn) {
    const Run_Result r = Run_Command(std::string(DUMP_PATH) + " 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    std::map<std::string, std::string> dumped;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) dumped[Key_Of(line)] = line;

    // The stored lines are in the order of the stages: the first difference
    // reported is where a change in the chain starts.
    std::ifstream reference(std::string(SOURCE_DIR) + "/tests/data/driver_run_reference.txt");
    ASSERT_TRUE(reference.good());
    int compared = 0;
    std::vector<std::string> differences;
    for (std::string line; std::getline(reference, line); ++compared) {
        const auto found = dumped.find(Key_Of(line));
        const std::string got = found == dumped.end() ? "(absent)" : found->second;
        if (got != line) differences.push_back("stored: " + line + "   now: " + got);
    }
    EXPECT_GT(compared, 300);
    EXPECT_TRUE(differences.empty()) << differences.size() << " of " << compared
                                     << " stored values differ; the first is where the change starts:\n"
                                     << differences.front();
}

TEST(Dump, DefaultArgumentsAreTheDriversCalculation) {
    const Run_Result implicit = Run_Command(std::string(DUMP_PATH) + " 2>/dev/null");
    const Run_Result explicit_args = Run_Command(std::string(DUMP_PATH) + " 92 236 6.0 0.0 2>/dev/null");
    EXPECT_EQ(implicit.status, 0);
    EXPECT_EQ(explicit_args.out, implicit.out);
}

TEST(Dump, CalculationOutputGoesToStandardError) {
    const Run_Result r = Run_Command(std::string(DUMP_PATH) + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Expected_Program_Output);
}

TEST(Dump, BadArgumentsGiveOneLineAndStatusTwo) {
    const char* const bad[] = {
        "abc 236 6 0", "92 236.5 6 0", "92 236 six 0", "92 236 6 nan", "92 236 6", "92 236 6 0 1", "200 400 6 0",
        "92 600 6 0", "92 236 inf 0", "92 236 -inf 0", "92 236 3e38 0", "92 236 6 inf", "92 236 6 -1",
        "0x5c 236 6 0", "92 236 0x1p3 0", "'92 ' 236 6 0", "' 92' 236 6 0",
        "-2147483648 2147483647 6 0",
        // Supported nuclei without a finite result: every channel closed.
        "50 120 6 0", "92 94 6 0"};
    for (const char* args : bad) {
        const Run_Result quiet = Run_Command(std::string(DUMP_PATH) + " " + args + " 2>/dev/null");
        EXPECT_EQ(quiet.status, 2) << args;
        EXPECT_EQ(quiet.out, "") << args;
        const Run_Result messages = Run_Command(std::string(DUMP_PATH) + " " + args + " 2>&1 >/dev/null");
        EXPECT_EQ(std::count(messages.out.begin(), messages.out.end(), '\n'), 1) << args << ": " << messages.out;
    }
}

TEST(Dump, TinyEnergiesAreNumbersAndWriteErrorsAreReported) {
    EXPECT_EQ(Run_Command(std::string(DUMP_PATH) + " 92 236 1e-38 0 >/dev/null 2>&1").status, 0);
    const Run_Result full = Run_Command(std::string(DUMP_PATH) + " 2>&1 >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find("cannot write the dump"), std::string::npos) << full.out;
}

}  // namespace
