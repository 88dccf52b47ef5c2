# Writes the three table texts into one C++ source as string literals, which
# the generator of the compiled tables and the tests read.
# Called at build time with -DSOURCE_DIR=<data dir> -DOUTPUT=<file.cpp>.
set(out "// Generated at build time from the table texts in data/; do not edit.\n#include \"data/builtin_tables.h\"\n")
foreach(pair "macro_table;Built_In_Macro_Table" "measured_table;Built_In_Measured_Table" "shell_table;Built_In_Shell_Table")
  list(GET pair 0 file)
  list(GET pair 1 symbol)
  file(STRINGS "${SOURCE_DIR}/${file}.txt" lines)
  string(APPEND out "const char* const ${symbol} =\n")
  foreach(line IN LISTS lines)
    string(APPEND out "    \"${line}\\n\"\n")
  endforeach()
  string(APPEND out "    \"\";\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${out}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
