#include "explorer/explorer_run.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <optional>
#include <string_view>

#include "driver/program_setup.h"
#include "explorer/chain_command.h"
#include "endf/endf_writer.h"
#include "explorer/evaluated_cumulative.h"
#include "explorer/interruption.h"
#include "explorer/progress_bar.h"
#include "explorer/sampled_run.h"
#include "input/input_error.h"
#include "input/nuclides.h"
#include "numeric/number_text.h"
#include "presentation/program_version.h"
#include "presentation/summary_writer.h"

namespace fission {

namespace {

// The ENDF-6 cases per thread that may wait to be handed on: the cases of a
// library differ in cost tenfold (multiple-chance fission at high
// energies), and with two per thread the threads waited for the slowest.
constexpr int Endf6_Cases_Waiting_Per_Thread = 8;

// "name_case7.csv" for the seventh case, when "name.csv" is taken.
std::string Name_Of_Repeat(const std::string& name, std::size_t index) {
    const std::size_t dot = name.rfind('.');
    const std::string tag = "_case" + std::to_string(index + 1);
    return dot == std::string::npos ? name + tag : name.substr(0, dot) + tag + name.substr(dot);
}

void Message(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", std::string(Program_Name()).c_str(), text.c_str());
    std::fflush(stderr);
}

// The output of the writing process; nullptr and the reason when it cannot be created.
std::unique_ptr<Run_Output> Open_Output(const Explorer_Options& options, const Report_Writer* writer,
                                        const Run_Description& run, std::string& problem) {
    try {
        return std::make_unique<Run_Output>(options, writer, run, stdout);
    } catch (const Output_Error& e) {
        problem = e.what();
        return nullptr;
    }
}

// glibc raises its threshold for giving a block memory of its own (mmap)
// each time such a block is freed, so that after the first cases the large
// blocks of a case (its tables, rows and text) come from its thread's
// arena, where what a thread has freed stays resident beside what the
// other threads hold: a fixed threshold (glibc's first, 128 kB) hands each
// back to the system when it is freed, for about 3 MB less per thread.
void Hand_Large_Blocks_Back() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Runs the cases and writes them; the exit status.
int Run_And_Write(const Explorer_Options& options, Case_Distribution& distribution) {
    const bool writes = distribution.Is_Writer();
    const std::unique_ptr<Report_Writer> writer = options.format == Output_Format::endf6 ? nullptr
                                                  : options.summary ? Make_Summary_Writer(options.format)
                                                                    : Make_Report_Writer(options.format);
    const Run_Description run = Describe_Run(options.cases, options.settings, options.report,
                                             options.parameters.changes, options.comparison.get());
    std::string problem;
    const std::unique_ptr<Run_Output> output = writes ? Open_Output(options, writer.get(), run, problem) : nullptr;
    if (!distribution.Writer_Ready(problem.empty())) {
        if (writes) Message(problem);
        return 2;
    }

    std::optional<Interruption_Watch> watch;
    if (distribution.Stops_On_Signals()) watch.emplace();
    Progress_Bar progress(stderr, options.cases.size(), writes && Is_Terminal(stderr));
    std::size_t done = 0;
    const Case_Collector collect = [&](Case_Text& t) {
        Stop_If_Interrupted();
        if (!t.has_result || !t.warning_lines.empty()) {
            // A material refused before this case stops the run before its
            // messages, as when each material is written in its turn.
            output->Wait_For_Materials();
            progress.Clear();
        }
        if (!t.has_result) Message(t.error_line);
        for (const std::string& line : t.warning_lines) Message(line);
        output->Add(std::move(t));
        progress.Update(++done);
    };
    const Case_Renderer render = [&](std::size_t i) {
        return Render_Case(i, options.cases[i], options, writer.get(), run);
    };
    // With --samples every case is several pieces of work (sampled_run.h).
    std::optional<Sampled_Collector> sampled;
    if (options.sampling) sampled.emplace(options, writer.get(), run);
    const std::size_t pieces = options.cases.size() * (options.sampling ? Pieces_Per_Case(*options.sampling) : 1);
    // No more threads than pieces: an idle thread would only hold memory.
    // An ENDF-6 case hands on the yields of one energy (about 0.1 MB), so
    // that more of them may wait while a slow case holds up the order.
    Hand_Large_Blocks_Back();
    const int waiting_per_thread = options.format == Output_Format::endf6 ? Endf6_Cases_Waiting_Per_Thread : 2;
    Case_Pool pool(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(options.jobs), pieces)),
                   waiting_per_thread);
    try {
        if (sampled)
            distribution.Run(
                pieces, pool, [&](std::size_t i) { return Render_Piece(i, options); },
                [&](Case_Text& piece) { sampled->Add(piece, collect); });
        else
            distribution.Run(options.cases.size(), pool, render, collect);
    } catch (const Interrupted&) {
        throw;
    } catch (...) {
        // The materials completed before the failing case failed first, if any did.
        if (output) output->Wait_For_Materials();
        throw;
    }
    progress.Clear();
    if (output) output->Wait_For_Materials();
    // A signal during the last case stops the run as during any other.
    Stop_If_Interrupted();
    if (writes && sampled && output->Has_Results()) sampled->Write_Files();
    if (!writes || output->Finish()) return 0;
    // A single case has said why already.
    if (options.cases.size() > 1)
        Message("none of the " + std::to_string(options.cases.size()) + " cases has results: nothing written");
    return 2;
}

}  // namespace

void Thread_Distribution::Run(std::size_t count, Case_Pool& pool, const Case_Renderer& render,
                              const Case_Collector& collect) {
    pool.Run_In_Order<Case_Text>(count, render, [&](std::size_t, Case_Text& t) { collect(t); });
}


Case_Text Render_Case(std::size_t index, const Case& c, const Explorer_Options& options, const Report_Writer* writer,
                      const Run_Description& run) {
    Case_Outcome outcome = Calculate_Case_Outcome(c, options.settings);
    const Case_Report report = Build_Case_Report(index + 1, c, outcome, options.report, options.comparison.get());
    Case_Text t;
    t.index = index;
    if (!writer && report.error.empty()) {
        const Case_Result& r = *outcome.result;
        t.endf = Endf6_Energy_Of(c, r.calculation, *r.neutrons, r.isomers ? &*r.isomers : nullptr,
                                 r.isomers ? r.decay->decay_data.get() : nullptr);
    }
    // The report holds all the text needs: the result goes before the text is made.
    outcome = Case_Outcome{};
    Render_Report(report, c, options, writer, run, t);
    return t;
}

void Render_Report(const Case_Report& report, const Case& c, const Explorer_Options& options,
                   const Report_Writer* writer, const Run_Description& run, Case_Text& t) {
    t.has_result = report.error.empty();
    const std::string heading = "case " + std::to_string(report.number) + " (" + report.description + "): ";
    if (!t.has_result) t.error_line = heading + report.error;
    for (const std::string& w : report.warnings) t.warning_lines.push_back(heading + "warning: " + w);
    if (!writer) {
        t.file_name = Endf6_File_Name(c);
        return;
    }
    const bool own_file = !options.output_folder.empty();
    if (own_file) t.file_name = Case_File_Name(c, writer->Extension());
    // A case in a file of its own is a whole document.
    t.text = own_file ? writer->Document_Start(run) + writer->Case_Section(report, true) + writer->Document_End()
                      : writer->Case_Section(report, report.number == 1);
}

Run_Output::Run_Output(const Explorer_Options& options, const Report_Writer* writer, const Run_Description& run,
                       std::FILE* standard_output)
    : options_(options),
      standard_output_(standard_output),
      document_end_(writer ? writer->Document_End() : ""),
      parameters_(run.parameters) {
    if (options.format == Output_Format::endf6) {
        for (const Case& c : options.cases) {
            Material_Cases& material = materials_.try_emplace(Endf6_File_Name(c), Material_Cases{c, 0, {}}).first->second;
            ++material.cases_to_come;
        }
        materials_writer_ = std::make_unique<Writing_Thread>();
    }
    if (!options.output_folder.empty())
        folder_ = std::make_unique<Atomic_Folder>(options.output_folder);
    else if (!options.output_file.empty())
        file_ = std::make_unique<Atomic_File>(options.output_file);
    if (writer && !folder_) Emit(writer->Document_Start(run));
}

Run_Output::~Run_Output() = default;

void Run_Output::Emit(std::string_view text) {
    // A file that appears whole takes everything at once; a stream (standard
    // output, a device) only once some case has results, so that a run
    // without any writes nothing there.
    if (file_ && !file_->Streams()) {
        file_->Write(text);
        return;
    }
    if (!any_result_) {
        held_back_ += text;
        return;
    }
    if (!held_back_.empty()) Write_Out(held_back_);
    held_back_.clear();
    Write_Out(text);
}

void Run_Output::Write_Out(std::string_view text) {
    if (file_)
        file_->Write(text);
    else
        Write_All(standard_output_, text, "standard output");
}

void Run_Output::Add(Case_Text&& text) {
    any_result_ = any_result_ || text.has_result;
    if (options_.format == Output_Format::endf6) {
        Add_Endf6(text);
        return;
    }
    if (!folder_) {
        Emit(text.text);
        return;
    }
    const std::string name =
        names_used_.count(text.file_name) ? Name_Of_Repeat(text.file_name, text.index) : text.file_name;
    names_used_.insert(name);
    folder_->Write_File(name, text.text);
}

void Run_Output::Add_Endf6(Case_Text& text) {
    materials_writer_->Rethrow_Failure();
    const std::string name = Endf6_File_Name(options_.cases[text.index]);
    const auto at = materials_.find(name);
    Material_Cases& material = at->second;
    if (text.endf) {
        material.independent_lines += Yield_List_Lines(text.endf->independent);
        if (text.endf->cumulative) material.cumulative_lines += Yield_List_Lines(*text.endf->cumulative);
        material.energies.push_back(std::move(*text.endf));
        Check_Section_Lines(name, material, text.index);
    }
    if (--material.cases_to_come > 0) return;
    // A material none of whose cases has results has no file.
    if (!material.energies.empty()) Write_Material(name, material);
    materials_.erase(at);
}

void Run_Output::Write_Material(const std::string& name, Material_Cases& material) {
    const std::shared_ptr<const Isomer_Settings>& isomers = options_.settings.isomers;
    const Endf6_Description description{Has_Chances(material.first, options_.settings),
                                        isomers ? Decay_Data_Name(isomers->choice) : "", parameters_,
                                        Uncertainty_Lines()};
    // The material is made here, where the model's tables give its mass (AWR).
    Fission_Yield_Material endf = Endf6_Material(material.first, std::move(material.energies), description);
    materials_writer_->Hand([this, name, endf = std::move(endf)] { Write_Tape(name, endf); });
}

void Run_Output::Write_Tape(const std::string& name, const Fission_Yield_Material& material) {
    const std::string file = Write_Endf6(material);
    if (folder_)
        folder_->Write_File(name, file);
    else
        // A material's file comes only from cases with results: nothing is held back.
        Write_Out(file);
}

void Run_Output::Wait_For_Materials() {
    if (materials_writer_) materials_writer_->Wait();
}

void Run_Output::Check_Section_Lines(const std::string& name, const Material_Cases& material, std::size_t index) {
    const bool independent = material.independent_lines > Max_Section_Lines;
    if (!independent && material.cumulative_lines <= Max_Section_Lines) return;
    throw Input_Error("cannot write " + name + ": MT" + (independent ? "454" : "459") + " passes the " +
                      std::to_string(Max_Section_Lines) + " lines ENDF-6 can number at its energy " +
                      std::to_string(material.energies.size()) + " (case " + std::to_string(index + 1) + "); " +
                      "write fewer energies of the material in one run");
}

std::vector<std::string> Run_Output::Uncertainty_Lines() const {
    if (!options_.sampling) return {};
    return Endf_Uncertainty_Lines(Description_Of(options_.sampling->plan));
}

bool Run_Output::Finish() {
    if (!any_result_) return false;
    Wait_For_Materials();
    if (folder_) {
        folder_->Commit();
        return true;
    }
    Emit(document_end_);
    if (file_) file_->Commit();
    return true;
}

namespace {

// --cumulative-from: the whole text, or an Input_Error before any of it.
std::string Cumulative_From_Text(const Explorer_Options& options) {
    try {
        const Reference_Yields file = Read_Reference_Yields(options.cumulative_from);
        const Isomer_Settings& decay = *options.settings.isomers;
        return Cumulative_Check_Text(options.cumulative_from, Check_Evaluated_Cumulative(*decay.decay_data, file.material),
                                     Decay_Data_Name(decay.choice));
    } catch (const Input_Error& e) {
        throw Input_Error("--cumulative-from: " + std::string(e.what()));
    }
}

}  // namespace

int Run_Explorer(int argc, const char* const* argv, Case_Distribution& distribution) {
    const bool writes = distribution.Is_Writer();
    // The chain's cases run on the threads of the writing process.
    if (argc > 1 && std::string_view(argv[1]) == "chain") return writes ? Run_Chain_Command(argc, argv) : 0;
    auto print = [&](const std::string& text) {
        if (writes) Write_All(stdout, text, "standard output");
    };
    try {
        const Command_Line line = Parse_Command_Line(argc, argv);
        switch (line.action) {
            case Explorer_Action::run:
                Prepare_Model(stderr);
                return Run_And_Write(line.options, distribution);
            case Explorer_Action::help:
                print(Help_Text());
                break;
            case Explorer_Action::version:
                print(std::string(Program_Name()) + " " + std::string(Program_Version()) + "\n");
                break;
            case Explorer_Action::list_parameters:
                Prepare_Model(stderr);
                print(Parameter_List_Text());
                break;
            case Explorer_Action::list_tables:
                print(Table_List_Text());
                break;
            case Explorer_Action::cumulative_from:
                print(Cumulative_From_Text(line.options));
                break;
        }
        return 0;
    } catch (const Input_Error& e) {
        if (writes) Message(e.what());
        return 2;
    } catch (const Output_Error& e) {
        if (writes) Message(e.what());
        return 1;
    } catch (const Interrupted& e) {
        if (writes) Message("interrupted by signal " + std::to_string(e.signal) + ": no output file was kept");
        return 128 + e.signal;
    }
}

}  // namespace fission
