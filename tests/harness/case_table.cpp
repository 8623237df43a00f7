/*
 * Reads a program's case table from its cases.tsv and checks the program against it. load_cases
 * turns the lines into case_row values; expect_table_over_pairings runs the program for each row
 * under each stream pairing and passes the result to expect_row for comparison.
 */
#include "tests/harness/case_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace harness {

std::vector<case_row> load_cases(const std::string& program) {
    const std::string path = DAYSTEP_SOURCE_DIR "/tests/" + program + "/cases.tsv";
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path + " not found");
    std::vector<case_row> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string input, output, status;
        // The line is split before unescaping, so a tab written as an escape cannot break a field.
        // An empty input or output is accepted, but an empty status at the line's end counts as
        // missing.
        if (!std::getline(fields, input, '\t') || !std::getline(fields, output, '\t') ||
            !std::getline(fields, status, '\t'))
            throw std::runtime_error(path + ": a row with fewer than three fields: " + line);
        case_row row;
        row.input = unescaped(input);
        row.status = std::stoi(status);
        // An output of "report 101" gives reported_error 101 and leaves row.output empty; an
        // output without that prefix gives 0, and expect_row then compares the text itself.
        row.reported_error = output.rfind("report ", 0) == 0 ? std::stoi(output.substr(7)) : 0;
        if (row.reported_error == 0) row.output = unescaped(output);
        rows.push_back(row);
    }
    // An empty table would let a loop over its rows pass without checking anything.
    if (rows.empty()) throw std::runtime_error(path + " holds no row");
    return rows;
}

void PrintTo(const stream_pairing& pairing, std::ostream* out) { *out << pairing.name; }

void expect_row(const case_row& expected, const run_result& result, report_reader reported_error) {
    EXPECT_EQ(result.status, expected.status);
    if (expected.reported_error != 0) {
        EXPECT_EQ(reported_error(result.out), expected.reported_error) << escaped(result.out);
    } else {
        EXPECT_EQ(escaped(result.out), escaped(expected.output));
    }
    EXPECT_EQ(result.err, "");
}

void expect_table_over_pairings(const std::string& program_name, report_reader reported_error) {
    const std::string program = program_path(program_name);
    for (const auto& row : load_cases(program_name)) {
        for (const auto& pairing : stream_pairings) {
            SCOPED_TRACE(std::string(pairing.name) + ", input \"" + escaped(row.input) + "\"");
            run_options options;
            options.input = pairing.input;
            options.output = pairing.output;
            options.stdin_bytes = row.input;
            expect_row(row, run(program, options), reported_error);
        }
    }
}

}  // namespace harness
