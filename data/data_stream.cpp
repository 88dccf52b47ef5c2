#include "data/data_stream.h"

#include <cstdlib>

#include "data/builtin_tables.h"

namespace {

bool Is_Blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void Split_Items(DataStream& stream, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end) {
        while (i < end && Is_Blank(stream.text[i])) ++i;
        const std::size_t start = i;
        while (i < end && !Is_Blank(stream.text[i])) ++i;
        if (i > start) stream.items.emplace_back(stream.text.data() + start, i - start);
    }
}

// Next item as a NUL-terminated string, or empty past the end.
std::string Next_Item(DataStream& stream) {
    if (stream.position >= stream.items.size()) return std::string();
    return std::string(stream.items[stream.position++]);
}

}  // namespace

void Make_Data_Stream(DataStream& stream, std::string_view macro, std::string_view measured,
                      std::string_view shell) {
    const std::string_view parts[3] = {macro, measured, shell};
    stream.text.clear();
    for (const std::string_view part : parts) {
        stream.text.append(part);
        stream.text.push_back('\n');
    }
    stream.items.clear();
    std::size_t begin = 0;
    for (int table = 0; table < 3; ++table) {
        stream.restore_point[table] = stream.items.size();
        const std::size_t end = begin + parts[table].size() + 1;
        Split_Items(stream, begin, end);
        begin = end;
    }
    stream.position = 0;
}

DataStream& Built_In_Data() {
    thread_local DataStream stream;
    if (stream.items.empty())
        Make_Data_Stream(stream, Built_In_Macro_Table, Built_In_Measured_Table, Built_In_Shell_Table);
    return stream;
}

void Restore(DataStream& stream, Data_Table table) {
    stream.position = stream.restore_point[static_cast<int>(table)];
}

int32_t Read_Int(DataStream& stream) {
    const std::string item = Next_Item(stream);
    if (item.empty()) return 0;
    return static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10));
}

float Read_Float(DataStream& stream) {
    const std::string item = Next_Item(stream);
    if (item.empty()) return 0.0f;
    const double nearest = std::strtod(item.c_str(), nullptr);
    return static_cast<float>(nearest);
}
