// The rows of the benchmark: which program, which input, where its output goes, and the targets
// the row is held to. Read from bench/cases.tsv.
#pragma once

#include <string>
#include <vector>

namespace bench {

enum class output_target {
    pipe,         // standard output to a pipe, drained after the program ends
    null_device,  // standard output to /dev/null, a character device
    terminal,     // all three standard streams on a pseudo-terminal, the input typed ahead
};

struct bench_case {
    std::string program;  // a reference program of the benchmark, or a release program
    std::string line;     // the line typed or redirected, without its line end; may be empty
    bool has_input = true;
    output_target output = output_target::pipe;
    double time_target = 0;       // the most time per run as a multiple of the floor's; 0: none
    double limit_target = 0;      // the most time per run as a multiple of its limit's; 0: none
    long instruction_target = 0;  // the most user-space instructions; 0: none
    std::string work;             // what the row shows

    // The bytes the program receives: the line ended as a user ends it (Enter on a terminal is
    // CR, a redirected line ends in LF).
    std::string input_bytes() const;
    // A name for the row's files: program, line and output.
    std::string id() const;
};

std::vector<bench_case> load_cases(const std::string& path);

const char* output_name(output_target output);

}  // namespace bench
