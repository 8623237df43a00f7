/*
 * Turns the cases file into the rows the benchmark runs, one bench_case for each line that is
 * neither empty nor a comment, and derives from a row the bytes it is fed and the name it goes by.
 * A row with a wrong column count or an unknown output kind throws, so one such line ends the
 * whole load. parse_output and output_name map the same three words in opposite directions and
 * must change together.
 */
#include "bench/measure/cases.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench/measure/pieces.h"

namespace bench {
namespace {

output_target parse_output(const std::string& text) {
    if (text == "pipe") return output_target::pipe;
    if (text == "null") return output_target::null_device;
    if (text == "terminal") return output_target::terminal;
    throw std::runtime_error("unknown output kind: " + text);
}

}  // namespace

std::string bench_case::input_bytes() const {
    if (!has_input) return "";
    return line + (output == output_target::terminal ? "\r" : "\n");
}

std::string bench_case::id() const {
    return program + "-" + (has_input ? line : "none") + "-" + output_name(output);
}

const char* output_name(output_target output) {
    switch (output) {
        case output_target::pipe:
            return "pipe";
        case output_target::null_device:
            return "null";
        case output_target::terminal:
            return "terminal";
    }
    return "";
}

// Columns, tab-separated: program, line ("-" for no input), output (pipe, null or terminal),
// time target (a multiple of the floor, or "-"), time target against the limit (a multiple of the
// limit, or "-"), instruction target (or "-"), what the row shows.
std::vector<bench_case> load_cases(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<bench_case> cases;
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> column = pieces(std::stringstream(text), '\t');
        // pieces gives no last field when the text ends in a tab, so a row whose final column is
        // empty counts six and is refused.
        if (column.size() != 7) throw std::runtime_error("not seven columns: " + text);
        bench_case row;
        row.program = column[0];
        // Only "-" means no input. An empty cell keeps has_input true with an empty line, and
        // input_bytes then gives the line end alone.
        row.has_input = column[1] != "-";
        if (row.has_input) row.line = column[1];
        row.output = parse_output(column[2]);
        if (column[3] != "-") row.time_target = strtod(column[3].c_str(), nullptr);
        if (column[4] != "-") row.limit_target = strtod(column[4].c_str(), nullptr);
        if (column[5] != "-") row.instruction_target = strtol(column[5].c_str(), nullptr, 10);
        row.work = column[6];
        cases.push_back(row);
    }
    return cases;
}

}  // namespace bench
