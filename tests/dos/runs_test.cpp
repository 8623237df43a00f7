// The DOS-style layer run for real through fixture programs: when bytes reach the system, the
// exit code, the keyboard interrupt with output still waiting, and the layer's division error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <string>

#include "tests/harness/dos_report.h"
#include "tests/harness/run_program.h"
#include "tests/harness/syscalls.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;

// Evaluated once during static initialisation and shared by the tests below. One fixture writes
// 300 bytes before it reads its input, the other divides by the number it reads.
const std::string write_300 = harness::fixture_path("dos_write_300");
const std::string layer_divide = harness::fixture_path("dos_layer_divide");

// What dos_write_300 writes: ten statements of 30 bytes.
std::string statement(int k) { return std::string(1, char('A' + k)) + "0123456789012345678901234567" + char('0' + k); }

std::string all_300() {
    std::string bytes;
    // Each statement is one letter, 28 digits and one closing digit, so k must stay within 0 to 9
    // for that last byte to remain a digit.
    for (int k = 0; k < 10; ++k) bytes += statement(k);
    return bytes;
}

// Returns the bytes of each traced write as its own string, in call order, so that tests can
// compare where the writes were split and not just the joined text.
std::vector<std::string> writes_to_standard_output(const harness::trace& trace) {
    std::vector<std::string> writes;
    for (const auto& call : trace.writes) {
        // A fatal ASSERT needs a void function, so a write to another descriptor is recorded as a
        // failure and its bytes still join the list.
        EXPECT_EQ(call.fd, 1) << call.line;
        writes.push_back(call.bytes);
    }
    return writes;
}

TEST(dos_layer_runs, a_file_gets_whole_buffers_during_the_run_and_the_rest_at_exit) {
    REQUIRE_TOOL("strace");
    auto trace = harness::trace_writes(write_300, "", output_kind::file);
    REQUIRE_TRACED(trace);
    const std::string bytes = all_300();
    // 300 bytes make two full buffers of 128, and 300 - 256 = 44 are left for the exit. The cuts
    // fall inside statements: byte 128 lies in the fifth, which covers 120 to 149.
    EXPECT_EQ(writes_to_standard_output(trace),
              (std::vector<std::string>{bytes.substr(0, 128), bytes.substr(128, 128), bytes.substr(256)}));
    EXPECT_EQ(trace.result.out, bytes);
    EXPECT_EQ(trace.result.status, 0);
}

TEST(dos_layer_runs, a_character_device_gets_each_statement_at_its_end) {
    REQUIRE_TOOL("strace");
    // The null device keeps nothing that could be read back, so the expected bytes are compared
    // with the traced calls only.
    for (auto output : {output_kind::terminal, output_kind::null_device}) {
        auto trace = harness::trace_writes(write_300, "", output);
        REQUIRE_TRACED(trace);
        std::vector<std::string> expected;
        for (int k = 0; k < 10; ++k) expected.push_back(statement(k));
        EXPECT_EQ(writes_to_standard_output(trace), expected);
        EXPECT_EQ(trace.result.status, 0);
    }
}

TEST(dos_layer_runs, the_exit_status_is_the_low_8_bits_of_the_halt_code) {
    const struct {
        const char* code;
        int status;
    } table[] = {{"0", 0}, {"1", 1}, {"255", 255}, {"256", 0}, {"257", 1}, {"300", 44}, {"65535", 255}};
    for (const auto& row : table) {
        run_options options;
        options.stdin_bytes = row.code;
        auto result = harness::run(write_300, options);
        EXPECT_EQ(result.status, row.status) << row.code;
        EXPECT_EQ(result.out, all_300()) << row.code;  // a halt code is no error: no report
        EXPECT_EQ(result.err, "");
    }
}

TEST(dos_layer_runs, an_interrupt_while_waiting_hands_on_waiting_output_and_ends_with_255) {
    // Neither is a character device, so 256 bytes have gone out and 44 still wait when the signal
    // comes.
    for (auto output : {output_kind::file, output_kind::pipe}) {
        run_options options;
        // The pipe stays open with nothing in it, so the read blocks instead of finding the end of
        // the input.
        options.input = input_kind::open_pipe;
        options.output = output;
        // Once all ten statements are written and the program waits in its read: sent earlier,
        // the signal would cut the writes short.
        options.on_started = harness::signal_in_call(SYS_read);
        auto result = harness::run(write_300, options);
        // No signal ended the process: it caught the interrupt and exited by itself, which is what
        // let the waiting bytes go out.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.out, all_300());  // the 44 waiting bytes, and no report
        EXPECT_EQ(result.err, "");
    }
}

TEST(dos_layer_runs, the_report_goes_out_in_one_write_after_the_output) {
    REQUIRE_TOOL("strace");
    // "abc" is not a number, so the read that follows the output fails with 106.
    auto trace = harness::trace_writes(write_300, "abc", output_kind::file);
    REQUIRE_TRACED(trace);
    auto writes = writes_to_standard_output(trace);
    // Three writes of output and one of the report. This must be fatal, since the lines below
    // index the list.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[2], all_300().substr(256));
    auto report = dos_report::find(writes[3]);
    EXPECT_EQ(report.error, 106);
    // Nothing precedes the report in its write, so the waiting output was not joined to it.
    EXPECT_EQ(report.before, "");
    EXPECT_EQ(trace.result.status, 106);
}

TEST(dos_layer_runs, the_layer_divide) {
    const struct {
        const char* divisor;
        std::string out;
        int status;
    } table[] = {{"7", "142", 0}, {"-7", "-142", 0}, {"1001", "0", 0}, {"-1000", "-1", 0}, {"0", "", 200}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.divisor);
        run_options options;
        options.stdin_bytes = row.divisor;
        auto result = harness::run(layer_divide, options);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.err, "");
        if (row.status == 0) {
            EXPECT_EQ(result.out, row.out);
            // Only the zero divisor goes further. Its output is a report, so the empty out of that
            // row is not compared.
            continue;
        }
        auto report = dos_report::find(result.out);
        EXPECT_EQ(report.error, 200) << harness::escaped(result.out);
        EXPECT_EQ(report.before, "");
    }
}

TEST(dos_layer_runs, a_divide_error_is_placed_at_the_caller_in_the_main_body) {
    REQUIRE_TOOL("nm");
    run_options options;
    options.stdin_bytes = "0";
    auto first = dos_report::find(harness::run(layer_divide, options).out);
    auto second = dos_report::find(harness::run(layer_divide, options).out);
    // The reported place must not change from run to run, or it could not be looked up in the
    // program's file.
    EXPECT_EQ(first.place, second.place);
    EXPECT_TRUE(dos_report::in_main_body(layer_divide, first)) << first.place;
}

}  // namespace
