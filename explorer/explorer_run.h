#pragma once
// A run of fission-yields-explore: the command line read, the cases run
// (on threads, or spread over processes by a Case_Distribution), each
// case's text written as soon as it and all before it are done, the output
// made visible at the end.
//
// A case's text depends only on the case and the options, never on the
// thread or process that ran it or on the order in which cases finished:
// the output is the same, byte for byte, however the run is spread.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cases/case_pool.h"
#include "explorer/explorer_options.h"
#include "output/output_files.h"
#include "output/writing_thread.h"
#include "presentation/endf_output.h"
#include "presentation/report_writers.h"

namespace fission {

// What a case contributes to the output.
struct Case_Text {
    std::size_t index = 0;  // in the run, from 0
    bool has_result = false;
    std::string error_line;  // for standard error, when the case has no result
    std::vector<std::string> warning_lines;  // for standard error: what the model said of the case
    std::string file_name;   // its file, when every case has its own; its material's file for ENDF-6
    std::string text;        // its section of the document, or its whole document
    std::optional<Endf6_Energy> endf;  // for ENDF-6: its yields at its energy
    // With --samples (sampled_run.h), a piece of a case: the central
    // calculation's report, to which the writer adds the uncertainty
    // tables before it makes the text, or one calculation's quantities.
    std::shared_ptr<Case_Report> report;
    std::vector<double> quantities;  // Case_Quantities::Flat(); empty when the calculation had no result
};

// Calculates case i of the run and makes its text, on a thread of the pool.
using Case_Renderer = std::function<Case_Text(std::size_t index)>;
using Case_Collector = std::function<void(Case_Text& text)>;

// How the cases of a run are shared out.
class Case_Distribution {
public:
    virtual ~Case_Distribution() = default;
    // Whether this process writes the output and the messages.
    virtual bool Is_Writer() const = 0;
    // The writer's `ready`, on every process: whether the run goes ahead.
    virtual bool Writer_Ready(bool ready) = 0;
    // Whether Ctrl-C, SIGTERM and SIGHUP stop the run at the next case
    // (interruption.h) rather than end the process.
    virtual bool Stops_On_Signals() const = 0;
    // Renders the cases of this process on the pool and hands the texts of
    // all `count` cases to `collect` on the writer, in case order.
    virtual void Run(std::size_t count, Case_Pool& pool, const Case_Renderer& render,
                     const Case_Collector& collect) = 0;
};

// All cases on the threads of this process; a stop signal ends the run at
// the next case (interruption.h).
class Thread_Distribution final : public Case_Distribution {
public:
    bool Is_Writer() const override { return true; }
    bool Writer_Ready(bool ready) override { return ready; }
    bool Stops_On_Signals() const override { return true; }
    void Run(std::size_t count, Case_Pool& pool, const Case_Renderer& render, const Case_Collector& collect) override;
};


// The case calculated with the run's settings and its text as the options
// ask for it; for ENDF-6, its yields at its energy.
Case_Text Render_Case(std::size_t index, const Case& c, const Explorer_Options& options, const Report_Writer* writer,
                      const Run_Description& run);

// The text of a case's report as Render_Case makes it (t.endf left as it is).
void Render_Report(const Case_Report& report, const Case& c, const Explorer_Options& options,
                   const Report_Writer* writer, const Run_Description& run, Case_Text& t);

// Where the texts of a run's cases go, in case order: standard output (held
// back until a case has results, so that a run without any writes
// nothing), one file, or one file per case.  The yields of ENDF-6 cases
// are held by material, and each material's file is made and written as
// soon as the last of its cases has come, in that order, on a thread of
// its own while the cases after it are handed on.  A material refused or
// a file that cannot be written stops the run at the next case added (or
// at Wait_For_Materials or Finish) with the exception that writing it at
// once would have thrown.
class Run_Output {
public:
    // Creates the temporary file or folder; Output_Error when it cannot.
    // `writer` is null for ENDF-6.
    Run_Output(const Explorer_Options& options, const Report_Writer* writer, const Run_Description& run,
               std::FILE* standard_output);
    ~Run_Output();
    Run_Output(const Run_Output&) = delete;
    Run_Output& operator=(const Run_Output&) = delete;

    // Takes the case's ENDF-6 yields, when it has them.
    void Add(Case_Text&& text);
    // Waits until the ENDF-6 files of the materials completed so far are
    // written; rethrows what stopped their writing.
    void Wait_For_Materials();
    // Completes and shows the output if some case had results; otherwise
    // removes it.  Returns whether some case had results.
    bool Finish();
    // Whether some case added so far had results.
    bool Has_Results() const { return any_result_; }

private:
    void Emit(std::string_view text);
    // Writes text to the file or standard output at once.
    void Write_Out(std::string_view text);
    // The MF1 lines on the DY of a run with --samples; none otherwise.
    std::vector<std::string> Uncertainty_Lines() const;

    // The cases of one ENDF-6 file: the first, and the yields of each.
    struct Material_Cases {
        Case first;
        std::size_t cases_to_come = 0;  // of the run, with or without yields
        std::vector<Endf6_Energy> energies;
        std::int64_t independent_lines = 1;  // of MT454 so far, its CONT and LISTs
        std::int64_t cumulative_lines = 1;   // of MT459 so far
    };
    // Refuses the run as soon as a section of `name` grows beyond what
    // ENDF-6 can number, before the cases after it are calculated.
    static void Check_Section_Lines(const std::string& name, const Material_Cases& material, std::size_t index);
    void Add_Endf6(Case_Text& text);
    // Hands the file of a material whose cases have all come to the
    // writing thread.
    void Write_Material(const std::string& name, Material_Cases& material);
    // On the writing thread: the ENDF-6 tape of `material`, in its file.
    void Write_Tape(const std::string& name, const Fission_Yield_Material& material);

    const Explorer_Options& options_;
    std::FILE* standard_output_;
    std::string document_end_;
    std::vector<Parameter_Change> parameters_;        // for the ENDF-6 descriptions
    std::map<std::string, Material_Cases> materials_;  // ENDF-6, by file name, until written
    std::unique_ptr<Atomic_File> file_;
    std::unique_ptr<Atomic_Folder> folder_;
    std::set<std::string> names_used_;
    std::string held_back_;  // standard output before the first case with results
    bool any_result_ = false;
    // ENDF-6: makes and writes the materials' files.  Last, so that it has
    // stopped before the output it writes to is removed.
    std::unique_ptr<Writing_Thread> materials_writer_;
};

// The whole program: exit status 0 (some case has results), 1 (the output
// cannot be written) or 2 (bad input, or no case has results).  Its
// subcommand `chain` (chain_command.h) runs on the writing process alone.
int Run_Explorer(int argc, const char* const* argv, Case_Distribution& distribution);

}  // namespace fission
