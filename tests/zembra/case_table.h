// zembra's case table, read from cases.tsv beside this file, and its failing streams, so that
// every build of zembra (and every way of running it) is held to the same rows.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"

namespace zembra_cases {

using row = harness::case_row;

// Standard streams that fail, with the status zembra ends with when its input is "27"; a report
// is looked for where the output is a pipe.
struct failing_stream {
    const char* name;
    harness::input_kind input;
    harness::output_kind output;
    int status;
};

inline constexpr failing_stream failing_streams[] = {
    // A character device whose write fails: reported at the line end.
    {"output /dev/full", harness::input_kind::bytes, harness::output_kind::full_device, 101},
    // A file or pipe that cannot take the count at exit: a failure, not a success.
    {"output closed", harness::input_kind::bytes, harness::output_kind::closed, 101},
    {"output pipe without reader", harness::input_kind::bytes, harness::output_kind::broken_pipe,
     101},
    // A failed first read is the end of the input; the empty text gives 106.
    {"input a directory", harness::input_kind::directory, harness::output_kind::pipe, 106},
    {"input closed", harness::input_kind::closed, harness::output_kind::pipe, 106},
};

inline std::vector<row> load() { return harness::load_cases("zembra"); }

// The four-line report that "report" in the table stands for: the error and its place, the place
// again, the main body's caller, an empty line; each line ended by CR LF.
inline const std::regex report_form(
    "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n  \\$\\2\r\n  \\$([0-9A-F]{8})\r\n\r\n");

// The error number of a report, or -1 when the bytes are not exactly one report.
inline int reported_error(const std::string& out) {
    std::smatch match;
    if (!std::regex_match(out, match, report_form)) return -1;
    return std::stoi(match[1]);
}

// The report in the middle of out, between the given bytes before and after it; -1 when out
// does not have that form.
inline int report_between(const std::string& out, const std::string& before, const std::string& after) {
    if (out.size() < before.size() + after.size() || out.compare(0, before.size(), before) != 0 ||
        out.compare(out.size() - after.size(), after.size(), after) != 0)
        return -1;
    return reported_error(out.substr(before.size(), out.size() - before.size() - after.size()));
}

// One run held to its row: the exit status, the exact bytes or a report of the row's error, and
// nothing on standard error.
inline void expect_row(const row& expected, const harness::run_result& result) {
    EXPECT_EQ(result.status, expected.status);
    if (expected.reported_error != 0) {
        EXPECT_EQ(reported_error(result.out), expected.reported_error)
            << harness::escaped(result.out);
    } else {
        EXPECT_EQ(harness::escaped(result.out), harness::escaped(expected.output));
    }
    EXPECT_EQ(result.err, "");
}

}  // namespace zembra_cases
