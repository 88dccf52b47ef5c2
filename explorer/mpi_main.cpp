// fission-yields-explore built with MPI: the cases are dealt out to the
// ranks round robin (case i to rank i mod size); each rank runs its own on
// its threads and renders them, and rank 0 receives the texts in case order
// and writes them exactly as a run in one process would.  Only the main
// thread of a rank calls MPI.  `fit` runs on rank 0 alone.

#include <mpi.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "explorer/explorer_run.h"
#include "explorer/fit_command.h"

namespace fission {

namespace {

constexpr int Case_Text_Tag = 1;

void Append_Size(std::string& message, uint64_t size) {
    message.append(reinterpret_cast<const char*>(&size), sizeof size);
}

uint64_t Read_Size(const std::string& message, std::size_t& at) {
    uint64_t size = 0;
    std::memcpy(&size, message.data() + at, sizeof size);
    at += sizeof size;
    return size;
}

void Append_Field(std::string& message, const std::string& field) {
    Append_Size(message, field.size());
    message += field;
}

std::string Read_Field(const std::string& message, std::size_t& at) {
    const std::size_t size = Read_Size(message, at);
    std::string field = message.substr(at, size);
    at += size;
    return field;
}

template <typename Value>
void Append_Value(std::string& message, const Value& value) {
    message.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename Value>
Value Read_Value(const std::string& message, std::size_t& at) {
    Value value;
    std::memcpy(&value, message.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

template <typename Value>
void Append_List(std::string& message, const std::vector<Value>& values) {
    Append_Size(message, values.size());
    for (const Value& v : values) Append_Value(message, v);
}

template <typename Value>
std::vector<Value> Read_List(const std::string& message, std::size_t& at) {
    std::vector<Value> values(Read_Size(message, at));
    for (Value& v : values) v = Read_Value<Value>(message, at);
    return values;
}

// The yields of one energy: the energy, its interpolation code, the binary
// products and the light particles of ternary fission.
void Append_Yields(std::string& message, const Energy_Yields& e) {
    Append_Value(message, e.energy_eV);
    Append_Value(message, e.interpolation);
    Append_List(message, e.products);
    Append_List(message, e.ternary);
}

Energy_Yields Read_Yields(const std::string& message, std::size_t& at) {
    Energy_Yields e;
    e.energy_eV = Read_Value<double>(message, at);
    e.interpolation = Read_Value<std::int32_t>(message, at);
    e.products = Read_List<Product_Yield>(message, at);
    e.ternary = Read_List<Product_Yield>(message, at);
    return e;
}

void Append_Lines(std::string& message, const std::vector<std::string>& lines) {
    Append_Size(message, lines.size());
    for (const std::string& line : lines) Append_Field(message, line);
}

std::vector<std::string> Read_Lines(const std::string& message, std::size_t& at) {
    std::vector<std::string> lines(Read_Size(message, at));
    for (std::string& line : lines) line = Read_Field(message, at);
    return lines;
}

// A case report (with --samples): its heading fields (the first-chance note
// among them), warnings, tables and raw state.
void Append_Report(std::string& message, const Case_Report& r) {
    Append_Size(message, r.number);
    Append_Value(message, r.input);
    for (const std::string* field : {&r.system, &r.compound, &r.description, &r.first_chance_only, &r.error})
        Append_Field(message, *field);
    Append_Lines(message, r.warnings);
    Append_Size(message, r.tables.size());
    for (const Table& t : r.tables) {
        Append_Field(message, t.name);
        Append_Field(message, t.title);
        Append_List(message, t.keys);
        Append_Size(message, t.columns.size());
        for (const Column& c : t.columns) {
            Append_Field(message, c.quantity);
            Append_Value(message, c.channel);
            Append_Field(message, c.unit);
            Append_Field(message, c.label);
        }
        Append_Size(message, t.rows.size());
        for (const Row& row : t.rows) {
            Append_List(message, row.keys);
            Append_List(message, row.values);
        }
    }
    Append_Field(message, r.raw_state);
}

Case_Report Read_Report(const std::string& message, std::size_t& at) {
    Case_Report r;
    r.number = Read_Size(message, at);
    r.input = Read_Value<Case>(message, at);
    for (std::string* field : {&r.system, &r.compound, &r.description, &r.first_chance_only, &r.error})
        *field = Read_Field(message, at);
    r.warnings = Read_Lines(message, at);
    r.tables.resize(Read_Size(message, at));
    for (Table& t : r.tables) {
        t.name = Read_Field(message, at);
        t.title = Read_Field(message, at);
        t.keys = Read_List<Key>(message, at);
        t.columns.resize(Read_Size(message, at));
        for (Column& c : t.columns) {
            c.quantity = Read_Field(message, at);
            c.channel = Read_Value<int>(message, at);
            c.unit = Read_Field(message, at);
            c.label = Read_Field(message, at);
        }
        t.rows.resize(Read_Size(message, at));
        for (Row& row : t.rows) {
            row.keys = Read_List<int32_t>(message, at);
            row.values = Read_List<float>(message, at);
        }
    }
    r.raw_state = Read_Field(message, at);
    return r;
}

// A case's text as one message: its index, whether it has results, its
// error line, its warning lines, its file name and text, and its ENDF-6
// spin and yields (a count of 0, 1 or 2 lists: independent, then
// cumulative); with --samples its report (a count of 0 or 1) and its
// quantities.
std::string Pack(const Case_Text& t) {
    std::string message;
    Append_Size(message, t.index);
    Append_Size(message, t.has_result ? 1 : 0);
    Append_Field(message, t.error_line);
    Append_Lines(message, t.warning_lines);
    Append_Field(message, t.file_name);
    Append_Field(message, t.text);
    Append_Size(message, !t.endf ? 0 : t.endf->cumulative ? 2 : 1);
    if (t.endf) {
        Append_Value(message, t.endf->spin);
        Append_Yields(message, t.endf->independent);
    }
    if (t.endf && t.endf->cumulative) Append_Yields(message, *t.endf->cumulative);
    Append_Size(message, t.report ? 1 : 0);
    if (t.report) Append_Report(message, *t.report);
    Append_List(message, t.quantities);
    return message;
}

Case_Text Unpack(const std::string& message) {
    Case_Text t;
    std::size_t at = 0;
    t.index = Read_Size(message, at);
    t.has_result = Read_Size(message, at) == 1;
    t.error_line = Read_Field(message, at);
    t.warning_lines = Read_Lines(message, at);
    t.file_name = Read_Field(message, at);
    t.text = Read_Field(message, at);
    const uint64_t lists = Read_Size(message, at);
    if (lists > 0) {
        const double spin = Read_Value<double>(message, at);
        t.endf = Endf6_Energy{Read_Yields(message, at), std::nullopt, spin};
    }
    if (lists > 1) t.endf->cumulative = Read_Yields(message, at);
    if (Read_Size(message, at) == 1) t.report = std::make_shared<Case_Report>(Read_Report(message, at));
    t.quantities = Read_List<double>(message, at);
    return t;
}

class Mpi_Distribution final : public Case_Distribution {
public:
    Mpi_Distribution() {
        MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
        MPI_Comm_size(MPI_COMM_WORLD, &size_);
    }

    bool Is_Writer() const override { return rank_ == 0; }

    // mpirun passes the signals on to the ranks and ends them itself.
    bool Stops_On_Signals() const override { return false; }

    bool Writer_Ready(bool ready) override {
        int flag = ready ? 1 : 0;
        MPI_Bcast(&flag, 1, MPI_INT, 0, MPI_COMM_WORLD);
        return flag != 0;
    }

    void Run(std::size_t count, Case_Pool& pool, const Case_Renderer& render, const Case_Collector& collect) override {
        try {
            Run_Cases(count, pool, render, collect);
        } catch (...) {
            left_early_ = true;
            throw;
        }
    }

    // Whether this rank left the run before its end (a refused output, a
    // write failure): the other ranks may wait for it and must be ended.
    bool Left_Early() const { return left_early_; }

private:
    // This rank's cases (rank, rank + ranks, ...); rank 0 collects all.
    void Run_Cases(std::size_t count, Case_Pool& pool, const Case_Renderer& render, const Case_Collector& collect) {
        const std::size_t ranks = static_cast<std::size_t>(size_), rank = static_cast<std::size_t>(rank_);
        const std::size_t mine = count > rank ? (count - rank + ranks - 1) / ranks : 0;
        std::size_t next = 0;  // on rank 0: the next case to collect
        pool.Run_In_Order<Case_Text>(
            mine, [&](std::size_t j) { return render(rank + j * ranks); },
            [&](std::size_t, Case_Text& t) {
                if (rank_ != 0) {
                    Send(t);
                    return;
                }
                for (; next < t.index; ++next) Collect_From(static_cast<int>(next % ranks), collect);
                collect(t);
                ++next;
            });
        if (rank_ == 0)
            for (; next < count; ++next) Collect_From(static_cast<int>(next % ranks), collect);
    }

    static void Send(const Case_Text& t) {
        const std::string message = Pack(t);
        if (message.size() > static_cast<std::size_t>(INT_MAX))
            throw Output_Error("the text of case " + std::to_string(t.index + 1) + " is too large to send to rank 0");
        MPI_Send(message.data(), static_cast<int>(message.size()), MPI_CHAR, 0, Case_Text_Tag, MPI_COMM_WORLD);
    }

    // Receives the next case of `source` (a rank's cases come in their order) and collects it.
    static void Collect_From(int source, const Case_Collector& collect) {
        MPI_Status status;
        MPI_Probe(source, Case_Text_Tag, MPI_COMM_WORLD, &status);
        int size = 0;
        MPI_Get_count(&status, MPI_CHAR, &size);
        std::string message(static_cast<std::size_t>(size), '\0');
        MPI_Recv(message.data(), size, MPI_CHAR, source, Case_Text_Tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        Case_Text t = Unpack(message);
        collect(t);
    }

    int rank_ = 0, size_ = 1;
    bool left_early_ = false;
};

}  // namespace

}  // namespace fission

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    if (provided < MPI_THREAD_FUNNELED) {
        std::fprintf(stderr, "fission-yields-explore: the MPI library does not support threads\n");
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
    if (argc > 1 && std::string(argv[1]) == "fit") {
        // A fit runs on the threads of rank 0; the other ranks wait for it.
        int rank = 0, status = 0;
        MPI_Comm_rank(MPI_COMM_WORLD, &rank);
        if (rank == 0) status = fission::Run_Fit_Command(argc, argv);
        MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
        MPI_Finalize();
        return status;
    }
    fission::Mpi_Distribution distribution;
    const int status = fission::Run_Explorer(argc, argv, distribution);
    // A write failure or a refused output ends rank 0 while other ranks may
    // still wait to send.
    int ranks = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    if (ranks > 1 && (status == 1 || distribution.Left_Early())) MPI_Abort(MPI_COMM_WORLD, status);
    MPI_Finalize();
    return status;
}
