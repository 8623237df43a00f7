// A program's case table: tests/<program>/cases.tsv, the rows that every build of the program
// (and every way of running it) is held to.
#pragma once

#include <string>
#include <vector>

namespace harness {

struct case_row {
    std::string input;
    std::string output;  // the exact bytes, when no report is expected
    int reported_error;  // the error number of the report that is the whole output, or 0
    int status;
};

// One row a line, its fields split by tabs: the whole standard input, the whole standard output
// (or "report NNN"), the exit status; bytes written as escaped() writes them; lines that start
// with # are notes. A table that cannot be read, or a row with too few fields, throws.
std::vector<case_row> load_cases(const std::string& program);

}  // namespace harness
