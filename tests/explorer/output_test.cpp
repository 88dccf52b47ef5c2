/*
 * Exercises the ways results reach a file, a folder or a stream, and what is left behind when a
 * run fails. Atomic_File and Atomic_Folder put their text in place at Commit and clean up when
 * destroyed without one; a FIFO or device is written directly instead. Run_Output works with whole
 * cases: it takes them through Add, holds text back until a case has a result, and reports through
 * Finish whether any had. Writing_Thread runs work in turn and hands its first failure back to the
 * caller. Many checks follow a closing brace, because the destructors do part of the work.
 */
#include "output/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "explorer/explorer_run.h"
#include "explorer/progress_bar.h"
#include "input/input_error.h"
#include "output/writing_thread.h"

namespace fission {
namespace {

namespace fs = std::filesystem;

// A fresh, empty folder per test and process.
class Output_Test : public ::testing::Test {
protected:
    // A killed run may have left a folder of this name, and process ids come round again, so it is
    // removed before it is made.
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("explorer_output_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Folder() const { return folder_.string(); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // directory_iterator gives no fixed order, hence the sort. It does list names that start with
    // a dot, so comparing with an exact list also shows that no temporary file is left.
    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Files() const { return Files(folder_); }
    // A file that cannot be opened reads as "", so the tests compare with text that is not empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    fs::path folder_;
};

TEST_F(Output_Test, AFileAppearsWholeAtCommit) {
    {
        Atomic_File file(Path("yields.csv"));
        file.Write("a,b\n");
        EXPECT_FALSE(fs::exists(Path("yields.csv")));
        file.Write("1,2\n");
        file.Commit();
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"yields.csv"});
    EXPECT_EQ(Read(Path("yields.csv")), "a,b\n1,2\n");
}

TEST_F(Output_Test, AFileNotCommittedLeavesNothingAndTheOldFileIntact) {
    std::ofstream(Path("yields.csv")) << "old";
    {
        Atomic_File file(Path("yields.csv"));
        // No Commit follows, as when an exception leaves the block, so the destructor has to drop
        // the new text.
        file.Write("half of the new");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"yields.csv"});
    EXPECT_EQ(Read(Path("yields.csv")), "old");
}

TEST_F(Output_Test, PermissionsFollowTheUmask) {
    // Set to a known value so the outcome can be worked out: 0666 & ~022 = 0644. The mask belongs
    // to the whole process, so the old one is put back after the commit.
    const mode_t mask = ::umask(022);
    {
        Atomic_File file(Path("yields.csv"));
        file.Commit();
    }
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(Path("yields.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(Output_Test, AFileThatCannotBeCreatedIsAnOutputError) {
    EXPECT_THROW(Atomic_File{Path("missing/yields.csv")}, Output_Error);
    // Braces, because as a statement Atomic_File(Folder()) would declare a function named Folder
    // instead of making an object.
    EXPECT_THROW(Atomic_File{Folder()}, Output_Error);
    EXPECT_THROW(Atomic_File{Path("missing/")}, Output_Error);
    EXPECT_TRUE(Files().empty());
}

TEST_F(Output_Test, AReplacedFileKeepsItsPermissionsAndALinkStays) {
    std::ofstream(Path("yields.csv")) << "old";
    // 0600 differs from the 0644 of a new file under a mask of 022, so kept permissions can be
    // told from fresh ones.
    ASSERT_EQ(::chmod(Path("yields.csv").c_str(), 0600), 0);
    fs::create_symlink("yields.csv", Path("link.csv"));
    {
        Atomic_File file(Path("link.csv"));
        EXPECT_FALSE(file.Streams());
        file.Write("new");
        file.Commit();
    }
    // Renaming a new file onto link.csv would replace the link itself. It has to be followed
    // first, so that the text lands in yields.csv.
    EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
    EXPECT_EQ(Read(Path("yields.csv")), "new");
    struct stat status {};
    ASSERT_EQ(::stat(Path("yields.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // A link to a file not there yet makes it.
    fs::create_symlink("later.csv", Path("dangling.csv"));
    {
        Atomic_File file(Path("dangling.csv"));
        file.Write("made");
        file.Commit();
    }
    EXPECT_EQ(Read(Path("later.csv")), "made");
    EXPECT_EQ(Files(), (std::vector<std::string>{"dangling.csv", "later.csv", "link.csv", "yields.csv"}));
}

// Devices are made here only where the test may (root); they stay in the test's folder.
bool Make_Device(const std::string& path, unsigned major, unsigned minor) {
    // False when mknod fails, as it does without the privilege; the caller then skips its device
    // checks.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

TEST_F(Output_Test, ADeviceOrAFifoIsWrittenAsItGoesAndStaysWhatItIs) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::string read_back;
    // Opening a FIFO normally waits for the other end, so reading and writing need two threads,
    // with the reader started first.
    std::thread reader([&] { read_back = Read(Path("fifo")); });
    {
        Atomic_File file(Path("fifo"));
        EXPECT_TRUE(file.Streams());
        file.Write("through the fifo");
        file.Commit();
    }
    // read_back belongs to the reader until this returns. The reader stops at end of file, which
    // comes once the writing end is closed.
    reader.join();
    EXPECT_EQ(read_back, "through the fifo");
    struct stat status {};
    ASSERT_EQ(::stat(Path("fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // On Linux, character device 1, 3 swallows what is written and 1, 7 fails writes for lack of
    // space. The FIFO checks have run by now, and a failure among them still counts after the
    // skip.
    if (!Make_Device(Path("null"), 1, 3) || !Make_Device(Path("full"), 1, 7)) GTEST_SKIP() << "mknod needs root";
    {
        Atomic_File null(Path("null"));
        null.Write(std::string(1 << 20, 'x'));
        null.Commit();
    }
    ASSERT_EQ(::stat(Path("null").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    Atomic_File full(Path("full"));
    // Seven characters are enough: output that streams is not held for Commit, so the device's
    // error has to come out of Write.
    EXPECT_THROW(full.Write("no room"), Output_Error);
}

TEST_F(Output_Test, TheTemporariesOfProcessesNoLongerRunningAreRemoved) {
    // Named as a killed run's would be, with a process id that cannot be
    // running; and another program's file of a like name.
    const std::string stale = Path(".old.csv.999999999.0.fission-yields.tmp");
    // Same process id and ending as the stale name, but without the fission-yields part, so it has
    // to be left alone.
    const std::string other = Path(".yields.csv.999999999.0.tmp");
    std::ofstream(stale) << "left behind";
    std::ofstream(other) << "another program's";
    Atomic_Folder out(Folder());
    out.Write_File("yields.csv", "new");
    out.Commit();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(Output_Test, AFolderIsCreatedAndRemovedAgainWhenNothingIsCommitted) {
    const std::string folder = Path("results");
    {
        // Gets a file but no Commit, so both the file and the folder it made must be gone after
        // the block.
        Atomic_Folder out(folder);
        out.Write_File("a.csv", "a");
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_TRUE(Files().empty());
    {
        Atomic_Folder out(folder);
        out.Write_File("a.csv", "a");
        out.Write_File("b.csv", "b");
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(Files(folder).size(), 2u);  // under their temporary names
        out.Commit();
    }
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"a.csv", "b.csv"}));
    EXPECT_EQ(Read(Path("results/b.csv")), "b");
}

TEST_F(Output_Test, AnExistingFolderStays) {
    { Atomic_Folder out(Folder()); }
    // The folder was there before the object, so the destructor must not remove it, even though
    // nothing was committed.
    EXPECT_TRUE(fs::is_directory(Folder()));
    std::ofstream(Path("file")) << "x";
    EXPECT_THROW(Atomic_Folder{Path("file")}, Output_Error);
}

// Builds a case by hand: has_result false makes it an error text, and file_name matters when each
// case gets its own file.
Case_Text Text(std::size_t index, bool has_result, std::string text, std::string file_name = "") {
    Case_Text t;
    t.index = index;
    t.has_result = has_result;
    t.text = std::move(text);
    t.file_name = std::move(file_name);
    return t;
}

// A writer whose document start and end are marked.
class Marked_Writer : public Report_Writer {
public:
    std::string Document_Start(const Run_Description&) const override { return "<"; }
    std::string Case_Section(const Case_Report&, bool) const override { return ""; }
    std::string Document_End() const override { return ">"; }
    std::string_view Extension() const override { return "txt"; }
};

TEST_F(Output_Test, StandardOutputIsHeldBackUntilACaseHasResults) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    Explorer_Options options;
    {
        const Marked_Writer writer;
        // writer is declared first so that it outlives out, which is given a pointer to it.
        Run_Output out(options, &writer, {}, stream);
        out.Add(Text(0, false, "error 1;"));
        // Not even the start mark "<" is out yet: if no case has a result, the stream must stay
        // untouched.
        EXPECT_EQ(std::ftell(stream), 0);
        // The first result releases what was held, in order: the start mark, error 1, then this
        // case.
        out.Add(Text(1, true, "case 2;"));
        out.Add(Text(2, false, "error 3;"));
        EXPECT_TRUE(out.Finish());
    }
    // A C stream needs repositioning between writing and reading. Run_Output must have left it
    // open for this to work.
    std::rewind(stream);
    char text[64] = {};
    EXPECT_EQ(std::string(text, std::fread(text, 1, sizeof text, stream)), "<error 1;case 2;error 3;>");
    std::fclose(stream);
}

TEST_F(Output_Test, NoResultsWriteNothing) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    Explorer_Options options;
    {
        const Marked_Writer writer;
        Run_Output out(options, &writer, {}, stream);
        out.Add(Text(0, false, "error 1;"));
        EXPECT_FALSE(out.Finish());
    }
    EXPECT_EQ(std::ftell(stream), 0);
    std::fclose(stream);

    options.output_file = Path("out.txt");
    {
        const Marked_Writer writer;
        Run_Output out(options, &writer, {}, nullptr);
        out.Add(Text(0, false, "error 1;"));
        EXPECT_FALSE(out.Finish());
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(Output_Test, CasesOfTheSameNameGetTheirNumber) {
    Explorer_Options options;
    options.output_folder = Path("cases");
    {
        const Marked_Writer writer;
        Run_Output out(options, &writer, {}, nullptr);
        out.Add(Text(0, true, "first", "U-236_Estar_6MeV_J0.txt"));
        // The name is taken by the case before, so this one gets _case2 ahead of the extension:
        // index 1, counted from 1.
        out.Add(Text(1, true, "second", "U-236_Estar_6MeV_J0.txt"));
        EXPECT_TRUE(out.Finish());
    }
    EXPECT_EQ(Files(Path("cases")),
              (std::vector<std::string>{"U-236_Estar_6MeV_J0.txt", "U-236_Estar_6MeV_J0_case2.txt"}));
    EXPECT_EQ(Read(Path("cases/U-236_Estar_6MeV_J0_case2.txt")), "second");
}

TEST(ProgressBar, DrawsOnlyWhenAllowedAndForLongRuns) {
    auto drawn = [](std::size_t total, bool shown) {
        std::FILE* stream = std::tmpfile();
        {
            // The bar rubs itself out when destroyed, so the block has to end before the stream is
            // read.
            Progress_Bar bar(stream, total, shown);
            for (std::size_t done = 1; done <= total; ++done) bar.Update(done);
        }
        std::rewind(stream);
        char text[4096] = {};
        const std::string written(text, std::fread(text, 1, sizeof text, stream));
        std::fclose(stream);
        return written;
    };
    EXPECT_EQ(drawn(100, false), "");
    EXPECT_EQ(drawn(Progress_Bar::Few_Cases, true), "");  // a quick run of few cases
    // One case over the limit of 20, hence 21/21 below; a run of exactly Few_Cases draws nothing.
    const std::string long_run = drawn(Progress_Bar::Few_Cases + 1, true);
    EXPECT_NE(long_run.find("21/21 cases"), std::string::npos) << long_run;
    EXPECT_EQ(long_run.substr(long_run.size() - 4), "\r\033[K");  // rubbed out at the end
}

TEST(WritingThread, WritesInTurnAndStopsAtTheFirstFailure) {
    // Declared before writing, so it outlives the thread that fills it.
    std::vector<int> done;
    Writing_Thread writing;
    for (int piece = 1; piece <= 3; ++piece)
        writing.Hand([&done, piece] {
            // Thrown on the writing thread, out of the caller's reach, so it has to be kept and
            // thrown again by Wait.
            if (piece == 2) throw Output_Error("piece 2 failed");
            done.push_back(piece);
        });
    EXPECT_THROW(writing.Wait(), Output_Error);
    EXPECT_EQ(done, std::vector<int>{1});  // the third dropped
    // The failure is not used up by being thrown once: a later Hand reports it instead of taking
    // the work.
    EXPECT_THROW(writing.Hand([&done] { done.push_back(4); }), Output_Error);
    EXPECT_THROW(writing.Rethrow_Failure(), Output_Error);
}

// The yields of a case of `c`, one product, as Render_Case gives them.
Case_Text Endf6_Text(std::size_t index, const Case& c, double yield) {
    Case_Text t;
    t.index = index;
    t.has_result = true;
    t.endf.emplace();
    t.endf->independent.energy_eV = Endf6_Energy_eV(c);
    // 54135 is 1000 Z + A for Xe-135, and the last number is a tenth of the yield.
    t.endf->independent.products = {{54135, 0, yield, 0.1 * yield}};
    return t;
}

TEST_F(Output_Test, AMaterialRefusedWhileTheRunGoesOnStopsItWithNoFilesLeft) {
    Explorer_Options options;
    options.format = Output_Format::endf6;
    options.output_folder = Path("library");
    // One case for each of two materials. Run_Output is given this list, so it can tell that U-235
    // is complete once case 0 is added.
    options.cases = {{{92, 235}, Projectile::neutron, 0.0253e-6, 0}, {{92, 238}, Projectile::neutron, 1.0, 0}};
    {
        Run_Output out(options, nullptr, {}, nullptr);
        out.Add(Endf6_Text(0, options.cases[0], 2.5));  // U-235's file is complete: refused on the writing thread
        std::string message;
        try {
            // The refusal happens on another thread in its own time. Waiting for it makes sure
            // that the calls below meet the failure.
            out.Wait_For_Materials();
        } catch (const Input_Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message,
                  "cannot write the ENDF-6 tape: MT454 at 0.0253 eV: ZAFP 54135 FPS 0: yield 2.5 is above 2 per fission");
        // A yield of 0.01 is acceptable in itself; Add throws because of the earlier failure,
        // which stops the run.
        EXPECT_THROW(out.Add(Endf6_Text(1, options.cases[1], 0.01)), Input_Error);
        // Throws rather than returning false, which stands for a run without results.
        EXPECT_THROW(out.Finish(), Input_Error);
    }
    EXPECT_FALSE(fs::exists(Path("library")));
}

}  // namespace
}  // namespace fission
