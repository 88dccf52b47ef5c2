#pragma once
// The built-in nuclear data: one sequence of decimal-text items, with one
// restore point at the first item of each table, read one item at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The three tables, in the order in which they follow one another.
enum class Data_Table { Macro = 0, Measured = 1, Shell = 2 };

struct DataStream {
    std::string text;                   // all items, separated by white space
    std::vector<std::string_view> items;  // the items, in order, viewing text
    std::size_t restore_point[3] = {0, 0, 0};  // first item of each table
    std::size_t position = 0;           // index of the next item to read
};

// Builds a stream from the item texts of the three tables.
void Make_Data_Stream(DataStream& stream, std::string_view macro, std::string_view measured,
                      std::string_view shell);
// The program's built-in data.
DataStream& Built_In_Data();

// Moves the read position to the first item of a table.
void Restore(DataStream& stream, Data_Table table);
// Reads the next item as a base-10 32-bit signed integer; 0 past the end.
int32_t Read_Int(DataStream& stream);
// Reads the next item as decimal text -> nearest double -> nearest float; 0.0 past the end.
float Read_Float(DataStream& stream);
