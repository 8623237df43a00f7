#include "tests/harness/programs.h"

#include <stdexcept>

#include "tests/harness/dos_report.h"
#include "tests/harness/win32_report.h"

namespace harness {

namespace {

// fill300 from 301 on: every second of its 300 entries counts up, each entry after a blank.
std::string filled_table() {
    std::string text;
    for (int count = 1; count <= 150; ++count) text += " " + std::to_string(count) + " 0";
    return text;
}

// The DOS-style programs that read and write standard input and output meet the same failures.
const std::vector<int> dos_stream_statuses = {0, 5, 6, 101, 106, 160, 161, 162, 255};

}  // namespace

const std::vector<program>& all_programs() {
    // Each sample's work touches nothing beyond the pages a short run touches anyway (days16 with
    // 447 would fill its whole table after the read, and the peak memory that the stress tests see
    // would depend on when it was looked at).
    static const std::vector<program> programs = {
        {"zembra", "", layer::win32, reads::standard_input, win32_report::reported_error,
         {"27", "113\r\n", 0, 0}, {0, 5, 6, 101, 106, 161, 162, 200, 201, 215, 217}},
        {"days32", "DAYS32", layer::dos, reads::standard_input, dos_report::reported_error,
         {"27", "113", 0, 0}, dos_stream_statuses},
        {"days16", "DAYS16", layer::dos, reads::standard_input, dos_report::reported_error,
         {"27", "113\r\n", 0, 0}, dos_stream_statuses},
        {"ntable", "NTABLE", layer::dos, reads::terminal, dos_report::reported_error,
         {"7", "", 152, 152}, {0, 106, 152, 255}},
        {"fill300", "FILL300", layer::dos, reads::standard_input, dos_report::reported_error,
         {"301", filled_table(), 0, 0}, dos_stream_statuses},
        {"realstep", "REALSTEP", layer::dos, reads::nothing, dos_report::reported_error,
         {"", "", 0, 0}, {0, 255}},
    };
    return programs;
}

const program& program_named(const std::string& name) {
    for (const program& program : all_programs())
        if (program.name == name) return program;
    throw std::invalid_argument("no program " + name + " in the tests' table of programs");
}

bool dos_reader(const program& program) {
    return program.layer == layer::dos && program.reads == reads::standard_input;
}

bool dos_stream_program(const program& program) {
    return program.layer == layer::dos && program.reads != reads::terminal;
}

std::vector<program> programs_where(bool (*chosen)(const program&)) {
    std::vector<program> picked;
    for (const program& program : all_programs())
        if (chosen == nullptr || chosen(program)) picked.push_back(program);
    return picked;
}

std::vector<std::string> program_names(bool (*chosen)(const program&)) {
    std::vector<std::string> names;
    for (const program& program : programs_where(chosen)) names.push_back(program.name);
    return names;
}

std::vector<std::string> dos_names(bool (*chosen)(const program&)) {
    std::vector<std::string> names;
    for (const program& program : programs_where(chosen))
        if (!program.dos_name.empty()) names.push_back(program.dos_name);
    return names;
}

}  // namespace harness
