// The DOS executables of the dos preset run under DOSBox by the DOS test runner: the shared case
// tables, typed input, how output is handed on, the reports, a full disk, a division fault, the
// nineteen vectors put back before every report and exit, and the deepest stack use.
//
// DOSBox never raises interrupt 23h or 24h itself, so the Ctrl-C and critical-error cases reach
// those paths only through the runner, which raises them as DOS does (at the program's next read
// or write, with the registers and the frame DOS builds): they show what the program asks of DOS,
// not that a real DOS accepts it. The console's keys, too, come from the runner's interrupt 16h,
// and a file's device information with bit 6 set (a real DOS's word for a file not yet written)
// from the runner's answer to function 4400h.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/harness/case_table.h"
#include "tests/harness/dos_build.h"
#include "tests/harness/dos_report.h"
#include "tests/harness/dosbox_session.h"
#include "tests/harness/failing_streams.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

using harness::dosbox::dos_case;
using harness::dosbox::dos_result;
using harness::dosbox::input_from;
using harness::dosbox::raised_fault;
using harness::dosbox::stack_layout;
using harness::dosbox::stack_of;

using harness::dos_fixture;
using harness::dos_fixtures;
using harness::dos_program;
using harness::dos_runner;

// Skips (or, with CI=true, fails) without DOSBox or the DOS build.
#define REQUIRE_DOSBOX_AND(program)                \
    do {                                           \
        REQUIRE_TOOL("dosbox");                    \
        REQUIRE_TOOL(dos_runner); \
        REQUIRE_TOOL(program);                     \
    } while (0)

// The 25h calls of every run: 00h, 23h and 24h installed at the start, then all nineteen vectors
// put back on the exit path.
const std::vector<int> vector_sets = harness::dosbox::vector_sets({0x00, 0x23, 0x24});

// The deepest stack use of each program over the runs of this test.
std::map<std::string, long> deepest_stack_use;

// What every case must show, whatever it ran: the handlers installed and the nineteen vectors put
// back by function 25h, all back at the exit call and before every report character; no key asked
// for beyond those typed; and the deepest stack use (the runner fills the stack with a pattern
// before the program starts) below a quarter of the stack room.
void expect_clean_run(const dos_case& c, const dos_result& result) {
    EXPECT_GE(result.exit_call, 0) << "no 4Ch call";
    EXPECT_EQ(result.vector_sets, vector_sets);
    EXPECT_EQ(result.not_back, std::vector<int>{}) << "vectors not back at the 4Ch call";
    EXPECT_EQ(result.early_reports, 0) << "report characters before the vectors were back";
    EXPECT_EQ(result.keys_past_end, 0);
    EXPECT_FALSE(result.output_overflow);
    const stack_layout stack = stack_of(c.program);
    ASSERT_GE(result.stack_touched, stack.bottom);
    const long deepest = stack.top - result.stack_touched;
    EXPECT_LT(deepest * 4, stack.top - stack.bottom)
        << "deepest stack use " << deepest << " of " << stack.top - stack.bottom;
    long& most = deepest_stack_use[c.program];
    most = std::max(most, deepest);
}

// Runs the cases in one DOSBox session, each with its stack measured, and holds every run to
// expect_clean_run.
std::vector<dos_result> run_cases(std::vector<dos_case> cases, const std::string& floppy = "") {
    for (auto& c : cases) {
        const stack_layout stack = stack_of(c.program);
        EXPECT_GT(stack.bottom, 0) << c.program;
        EXPECT_GT(stack.top, stack.bottom) << c.program;
        c.stack_low = static_cast<int>(stack.bottom);
    }
    harness::dosbox::session_options options;
    options.runner = dos_runner;
    options.floppy_image = floppy;
    const auto results = harness::dosbox::run_cases(cases, options);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::filesystem::path(cases[i].program).filename().string() + " with \"" +
                     harness::escaped(cases[i].input_bytes) + "\" to " + cases[i].output);
        expect_clean_run(cases[i], results[i]);
    }
    return results;
}

// Shown with each test's result: the deepest stack use of each program it ran.
class stack_use_listener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const auto& [program, deepest] : deepest_stack_use) {
            const stack_layout stack = stack_of(program);
            printf("%s: deepest stack use %ld bytes of %ld bytes of stack room\n",
                   std::filesystem::path(program).filename().c_str(), deepest,
                   stack.top - stack.bottom);
        }
        deepest_stack_use.clear();
    }
};

const bool listener_added = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new stack_use_listener);
    return true;
}();

// A DOS run as the shared checks read it: its status and the given bytes as its output (DOS
// keeps no standard error apart).
harness::run_result as_run_result(const dos_result& result, const std::string& out) {
    harness::run_result run;
    run.status = result.status;
    run.out = out;
    return run;
}

// The way of running the shared stream pairings under DOSBox: standard input always from a file
// (DOS has no pipe: a pipe between programs is a file written in full first), standard output to
// a file, or for a terminal to the console (CON). Each distinct output once.
std::vector<std::string> pairing_outputs() {
    std::vector<std::string> outputs;
    for (const auto& pairing : harness::stream_pairings) {
        const std::string output = pairing.output == harness::output_kind::terminal ? "CON" : "file";
        if (std::find(outputs.begin(), outputs.end(), output) == outputs.end())
            outputs.push_back(output);
    }
    return outputs;
}

const std::vector<harness::program> table_programs =
    harness::programs_where(harness::dos_stream_program);

class dos_case_table : public ::testing::TestWithParam<harness::program> {};

// Every row with its input from a file, once with its output to a file and once to the console.
TEST_P(dos_case_table, gives_the_rows_bytes_and_status_to_a_file_and_to_con) {
    const std::string program = dos_program(GetParam().dos_name);
    REQUIRE_DOSBOX_AND(program);
    const auto rows = harness::load_cases(GetParam().name);
    const std::vector<std::string> outputs = pairing_outputs();
    ASSERT_EQ(outputs, (std::vector<std::string>{"file", "CON"}));
    std::vector<dos_case> cases;
    for (const auto& row : rows) {
        for (const std::string& output : outputs) {
            dos_case c;
            c.program = program;
            c.input_bytes = row.input;
            c.output = output;
            cases.push_back(c);
        }
    }
    const auto results = run_cases(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& row = rows[i / outputs.size()];
        const auto& result = results[i];
        SCOPED_TRACE("input \"" + harness::escaped(row.input) + "\", output to " + cases[i].output);
        EXPECT_EQ(result.ending, 0);
        harness::expect_row(row, as_run_result(result, result.output), dos_report::reported_error);
        if (cases[i].output == "file") EXPECT_EQ(result.output_file, result.output);
    }
}

INSTANTIATE_TEST_SUITE_P(dos, dos_case_table, ::testing::ValuesIn(table_programs),
                         [](const auto& info) { return info.param.name; });

// A row typed at the console: the input made of digits, blanks and signs only (DOS's own line
// editing acts on Tab, Backspace and control keys), ended by Enter.
bool typable(const std::string& input) {
    return std::regex_match(input, std::regex("[-+ ]*[0-9][-+ 0-9]*"));
}

TEST(dos_console, typed_rows_give_the_rows_output) {
    std::vector<dos_case> cases;
    std::vector<harness::case_row> rows;
    for (const harness::program& reader : table_programs) {
        const std::string program = dos_program(reader.dos_name);
        REQUIRE_DOSBOX_AND(program);
        for (const auto& row : harness::load_cases(reader.name)) {
            if (!typable(row.input)) continue;
            dos_case c;
            c.program = program;
            c.input = input_from::keys;
            c.input_bytes = row.input + "\r";
            cases.push_back(c);
            rows.push_back(row);
        }
    }
    ASSERT_GE(cases.size(), 10u);
    // The runner hands over the keys as they are read, so a line may be longer than the 15 keys
    // that the BIOS keyboard buffer holds.
    ASSERT_TRUE(std::any_of(cases.begin(), cases.end(),
                            [](const dos_case& c) { return c.input_bytes.size() > 15; }));
    const auto results = run_cases(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].program + " typed \"" + harness::escaped(rows[i].input) + "\"");
        harness::expect_row(rows[i], as_run_result(results[i], results[i].output_file),
                            dos_report::reported_error);
    }
}

// fill300's 792 bytes for 301: to a file in whole 128-byte buffers and the rest at the exit; to
// the console each statement's output in a call of its own, 300 in all.
TEST(dos_fill300, output_is_handed_on_in_buffers_to_a_file_and_by_statement_to_con) {
    const std::string program = dos_program("FILL300");
    REQUIRE_DOSBOX_AND(program);
    std::string expected;
    for (int i = 1; i <= 150; ++i) expected += " " + std::to_string(i) + " 0";
    ASSERT_EQ(expected.size(), 792u);
    dos_case to_file{program, input_from::file, "301"};
    dos_case to_con = to_file;
    to_con.output = "CON";
    const auto results = run_cases({to_file, to_con});

    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].write_sizes, (std::vector<int>{128, 128, 128, 128, 128, 128, 24}));
    EXPECT_EQ(results[0].output_file, expected);

    EXPECT_EQ(results[1].status, 0);
    ASSERT_EQ(results[1].write_sizes.size(), 300u);
    size_t at = 0;
    for (int size : results[1].write_sizes) {
        // One item a call: a blank and the number.
        const std::string item = results[1].output.substr(at, size);
        EXPECT_TRUE(std::regex_match(item, std::regex(" [0-9]+"))) << "\"" << item << "\"";
        at += size;
    }
    EXPECT_EQ(results[1].output, expected);
}

// A row of the shared failing streams as the runner makes it (input "27"): a closed handle is
// closed by the runner for the program; a pipe is a file, as in pairing_outputs.
dos_case failing_stream_case(const harness::failing_stream& row, const std::string& program) {
    dos_case c{program, input_from::file, "27"};
    if (row.input == harness::input_kind::closed) c.input = input_from::closed;
    else if (row.input != harness::input_kind::bytes && row.input != harness::input_kind::file)
        ADD_FAILURE() << "the runner makes no such input; teach it, or say why DOS cannot";
    if (row.output == harness::output_kind::closed) c.output = "closed";
    else if (row.output == harness::output_kind::terminal) c.output = "CON";
    else if (row.output != harness::output_kind::pipe && row.output != harness::output_kind::file)
        ADD_FAILURE() << "the runner makes no such output; teach it, or say why DOS cannot";
    return c;
}

// The shared table's DOSBox column: each row that DOS can make, in a session of its own.
TEST(dos_failures, failing_streams_end_with_their_status) {
    for (const std::string& name : harness::dos_names(harness::dos_reader)) {
        SCOPED_TRACE(name);
        const std::string program = dos_program(name);
        REQUIRE_DOSBOX_AND(program);
        harness::expect_failing_streams(
            &harness::failing_stream::under_dosbox, &harness::by_layer::dos,
            [&](const harness::failing_stream& row) {
                const dos_case c = failing_stream_case(row, program);
                const dos_result result = run_cases({c})[0];
                return as_run_result(result, c.output == "file" ? result.output_file : result.output);
            },
            dos_report::reported_error);
    }
}

// fill300 to NUL and to files whose device information the runner gives: only bit 7 of the word
// makes a character device, so NUL (bit 7 set, bit 6 clear) gets every statement in a call of its
// own, 300 in all, and a file whose word has bit 6 set (a real DOS's word for a file not yet
// written, DOSBox's own is 0002h) gets whole buffers; a word of bit 7 alone makes a device.
TEST(dos_fill300, only_bit_7_of_the_device_information_makes_a_device) {
    const std::string program = dos_program("FILL300");
    REQUIRE_DOSBOX_AND(program);
    dos_case to_nul{program, input_from::file, "301", "NUL"};
    dos_case file_not_written{program, input_from::file, "301", "file", raised_fault::device_answered};
    file_not_written.device_information = 0x0042;
    dos_case bit_7_alone = file_not_written;
    bit_7_alone.device_information = 0x0080;
    const auto results = run_cases({to_nul, file_not_written, bit_7_alone});
    const std::vector<int> by_blocks = {128, 128, 128, 128, 128, 128, 24};

    const int nul_word = results[0].device_information;
    ASSERT_GE(nul_word, 0) << "no 4400h call";
    printf("NUL's device information under DOSBox: %04Xh\n", nul_word);
    EXPECT_EQ(nul_word & 0xC0, 0x80) << std::hex << "NUL's device information " << nul_word;
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].write_sizes.size(), 300u);
    EXPECT_EQ(results[0].output.size(), 792u);

    EXPECT_EQ(results[1].device_information, 0x0042);
    EXPECT_EQ(results[1].status, 0);
    EXPECT_EQ(results[1].write_sizes, by_blocks);
    EXPECT_EQ(results[1].output_file.size(), 792u);

    EXPECT_EQ(results[2].status, 0);
    EXPECT_EQ(results[2].write_sizes.size(), 300u);
    EXPECT_EQ(results[2].output_file, results[1].output_file);
}

// Standard input closed: the first fill fails with DOS error 6, which ends the run with its
// report and nothing before it; the failed read delivers no bytes to be taken for input.
TEST(dos_failures, a_read_that_fails_at_its_first_fill_ends_with_its_error) {
    const std::vector<std::string> readers = harness::dos_names(harness::dos_reader);
    std::vector<dos_case> cases;
    for (const std::string& name : readers) {
        const std::string program = dos_program(name);
        REQUIRE_DOSBOX_AND(program);
        cases.push_back({program, input_from::closed, ""});
    }
    const auto results = run_cases(cases);
    for (size_t p = 0; p < readers.size(); ++p) {
        SCOPED_TRACE(readers[p]);
        EXPECT_EQ(results[p].status, 6);
        const dos_report::report found = dos_report::find(results[p].output_file);
        EXPECT_EQ(found.error, 6) << harness::escaped(results[p].output_file);
        EXPECT_EQ(found.before, "");
        EXPECT_EQ(results[p].write_sizes, std::vector<int>{});
    }
}

// Ctrl-C noticed as a write starts (the runner raises 23h before any byte and restarts the write
// when the handler returns, as DOS does): the program lets the write go on, and ends with 255 and
// no report as it returns, every byte handed on once. The write is the last: the first
// statement's to the console, the first full buffer to a file.
TEST(dos_failures, ctrl_c_inside_a_write_ends_with_255_once_the_write_returns) {
    const std::string program = dos_program("FILL300");
    REQUIRE_DOSBOX_AND(program);
    std::string all;
    for (int i = 1; i <= 150; ++i) all += " " + std::to_string(i) + " 0";
    const dos_case to_con{program, input_from::file, "301", "CON", raised_fault::ctrl_c_at_write};
    dos_case to_file = to_con;
    to_file.output = "file";
    const auto results = run_cases({to_con, to_file});
    for (const dos_result& result : results) {
        EXPECT_TRUE(result.fault_raised);
        EXPECT_TRUE(result.ctrl_c_returned) << "the program ended from inside the write";
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.reports, 0);
    }
    EXPECT_EQ(results[0].write_sizes, std::vector<int>{2});
    EXPECT_EQ(results[0].output, " 1");

    EXPECT_EQ(results[1].write_sizes, std::vector<int>{128});
    EXPECT_EQ(results[1].output_file, all.substr(0, 128));
}

// Failures that end a program with a report: its line by function 06h, one character a call,
// once every vector is back. Ctrl-C and the critical error come from the runner (see above).
TEST(dos_failures, abc_ctrl_c_and_critical_errors_end_with_their_status) {
    const std::vector<std::string> readers = harness::dos_names(harness::dos_reader);
    struct critical {
        int code;
        int status;  // 150 + the code's low 5 bits
    };
    const critical criticals[] = {{0x00, 150}, {0x02, 152}, {0x0C, 162},
                                  {0x11, 167}, {0x1F, 181}, {0x2A, 160}};
    std::vector<dos_case> cases;
    for (const std::string& name : readers) {
        const std::string program = dos_program(name);
        REQUIRE_DOSBOX_AND(program);
        cases.push_back({program, input_from::file, "abc"});
        // A ^C typed at the console while the program reads.
        cases.push_back({program, input_from::keys, "27\r", "file", raised_fault::ctrl_c});
        for (const auto& c : criticals)
            cases.push_back({program, input_from::file, "27", "file", raised_fault::critical_error,
                             c.code});
    }
    const auto results = run_cases(cases);
    const size_t per_program = 2 + std::size(criticals);
    for (size_t p = 0; p < readers.size(); ++p) {
        SCOPED_TRACE(readers[p]);
        const dos_result* r = &results[p * per_program];

        const dos_report::report abc = dos_report::find(r[0].output_file);
        EXPECT_EQ(r[0].status, 106);
        EXPECT_EQ(abc.error, 106) << harness::escaped(r[0].output_file);
        EXPECT_EQ(abc.before, "");
        EXPECT_EQ(r[0].reports, static_cast<int>(r[0].output_file.size()));
        EXPECT_EQ(r[0].write_sizes, std::vector<int>{});

        EXPECT_TRUE(r[1].fault_raised);
        EXPECT_EQ(r[1].status, 255);
        EXPECT_EQ(r[1].output_file, "") << "no report after Ctrl-C";
        EXPECT_EQ(r[1].reports, 0);
        EXPECT_FALSE(r[1].ctrl_c_returned) << "the exit path runs from inside the handler";

        for (size_t c = 0; c < std::size(criticals); ++c) {
            const dos_result& result = r[2 + c];
            SCOPED_TRACE("critical-error code " + std::to_string(criticals[c].code));
            EXPECT_TRUE(result.fault_raised);
            EXPECT_EQ(result.status, criticals[c].status);
            EXPECT_EQ(result.critical_answer, -1) << "the handler returned to DOS";
            // Function 54h puts DOS's state in order before the handler returns past DOS.
            EXPECT_EQ(result.handler_calls, std::vector<int>{0x54});
            const dos_report::report found = dos_report::find(result.output_file);
            EXPECT_EQ(found.error, criticals[c].status) << harness::escaped(result.output_file);
            EXPECT_EQ(found.before, "") << "the failed write took bytes";
            EXPECT_EQ(result.reports, static_cast<int>(result.output_file.size()));
        }
    }
}

// Ctrl-C while output waits: the fixture's ten 30-byte statements leave 44 bytes in the buffer
// when it reads; the exit path hands them on, then ends with 255 and no report.
TEST(dos_failures, ctrl_c_hands_on_the_waiting_output) {
    const std::string fixture = dos_fixture("WRITE300");
    REQUIRE_DOSBOX_AND(fixture);
    std::string written;
    for (char k = 0; k < 10; ++k)
        written += std::string(1, static_cast<char>('A' + k)) + "0123456789012345678901234567" +
                   std::string(1, static_cast<char>('0' + k));
    const auto results =
        run_cases({{fixture, input_from::keys, "7\r", "file", raised_fault::ctrl_c}});
    EXPECT_EQ(results[0].status, 255);
    EXPECT_EQ(results[0].write_sizes, (std::vector<int>{128, 128, 44}));
    EXPECT_EQ(results[0].output_file, written);
    EXPECT_EQ(results[0].reports, 0);
}

// A FAT floppy image (one sector a cluster) filled up to its last sector.
std::string floppy_with_one_free_sector(const std::string& folder) {
    const std::string image = folder + "/FULL.IMG";
    const std::string filler = folder + "/filler";
    if (system(("mkfs.fat -C -s 1 '" + image + "' 360 >/dev/null").c_str()) != 0) return "";
    auto bytes_free = [&] {
        FILE* listing = popen(("mdir -i '" + image + "' ::/ 2>/dev/null").c_str(), "r");
        long free_bytes = -1;
        char line[256];
        while (listing != nullptr && fgets(line, sizeof line, listing) != nullptr) {
            std::string text(line);
            const size_t at = text.find(" bytes free");
            if (at == std::string::npos) continue;
            std::string digits;
            for (char c : text.substr(0, at))
                if (c >= '0' && c <= '9') digits += c;
            free_bytes = std::stol(digits);
        }
        if (listing != nullptr) pclose(listing);
        return free_bytes;
    };
    const long room = bytes_free();
    if (room <= 512) return "";
    std::ofstream(filler, std::ios::binary) << std::string(static_cast<size_t>(room - 512), 'x');
    if (system(("mcopy -i '" + image + "' '" + filler + "' ::/FILLER.DAT").c_str()) != 0) return "";
    return bytes_free() == 512 ? image : "";
}

// fill300's output fills the last sector with four 128-byte writes; the fifth finds the disk full
// and takes nothing. DOSBox 0.74's FAT driver has two faults on a full disk, which the case keeps
// clear of: a new file's first write with no cluster left goes into the directory (so the disk
// keeps the one sector that the file's first writes take), and a write after one that failed for
// lack of room overruns its sector buffer and crashes DOSBox (so the report's characters stay with
// the runner instead of going to the disk, where they could not land anyway).
TEST(dos_full_disk, a_write_that_the_disk_cannot_take_is_error_101) {
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    const std::string fill300 = dos_program("FILL300");
    REQUIRE_DOSBOX_AND(fill300);
    char folder[] = "/tmp/daystep-floppy-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string image = floppy_with_one_free_sector(folder);
    ASSERT_NE(image, "") << "no full floppy image";
    const auto results = run_cases(
        {{fill300, input_from::file, "301", "A:\\FILL.TXT", raised_fault::report_kept}}, image);
    const dos_result& result = results[0];
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.write_sizes, (std::vector<int>{128, 128, 128, 128, 128}));
    const dos_report::report found = dos_report::find(result.output);
    EXPECT_EQ(found.error, 101) << harness::escaped(result.output);
    EXPECT_EQ(found.before.size(), 512u) << "the bytes that the disk took";
    std::filesystem::remove_all(folder);
}

// The offset of the first division instruction in a function, read from the fixture's code.
long division_in(const std::string& elf, const std::string& function) {
    const std::string command = "objdump -d -C -M i8086 '" + elf + "' 2>/dev/null";
    FILE* listing = popen(command.c_str(), "r");
    if (listing == nullptr) return -1;
    long place = -1;
    bool inside = false;
    char line[512];
    static const std::regex instruction("^ *([0-9a-f]+):\t.*\tidiv .*$");
    while (fgets(line, sizeof line, listing) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.find(">:") != std::string::npos) inside = text.find("<" + function + ">:") != std::string::npos;
        std::smatch match;
        if (inside && place < 0 && std::regex_match(text, match, instruction))
            place = std::stol(match[1], nullptr, 16);
    }
    pclose(listing);
    return place;
}

TEST(dos_division_fault, is_error_200_at_the_division_itself) {
    const std::string fixture = dos_fixture("PDIVIDE");
    REQUIRE_DOSBOX_AND(fixture);
    REQUIRE_TOOL("objdump");
    const long division = division_in(dos_fixtures + "PDIVIDE.ELF", "dos::main_body()");
    ASSERT_GT(division, 0) << "no division in the fixture's main body";
    const auto results = run_cases({{fixture, input_from::file, "0"}});
    EXPECT_EQ(results[0].status, 200);
    const dos_report::report found = dos_report::find(results[0].output_file);
    EXPECT_EQ(found.error, 200) << harness::escaped(results[0].output_file);
    // A 386 reports the faulting instruction itself; the code segment is the first (0000).
    char place[10];
    snprintf(place, sizeof place, "0000:%04lX", division);
    EXPECT_EQ(found.place, place);
}

// The runner's own checks can fail: a probe program that leaves vector 35h changed, writes a
// report character before it is back and writes 1,000 bytes below its stack top.
TEST(dos_runner, notices_a_vector_left_changed_an_early_report_and_the_stack_used) {
    const std::string probe = dos_fixture("PROBE");
    REQUIRE_DOSBOX_AND(probe);
    const stack_layout stack = stack_of(probe);
    harness::dosbox::session_options options;
    options.runner = dos_runner;
    dos_case c{probe, input_from::file, ""};
    c.stack_low = static_cast<int>(stack.bottom);
    const auto results = harness::dosbox::run_cases({c}, options);
    const dos_result& result = results[0];
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.exit_call, 7);
    EXPECT_EQ(result.vector_sets, std::vector<int>{0x35});
    EXPECT_EQ(result.not_back, std::vector<int>{0x35});
    EXPECT_EQ(result.reports, 1);
    EXPECT_EQ(result.early_reports, 1);
    EXPECT_EQ(result.output, "x");
    // The word 1,000 bytes below the top; the interrupt returns of the program's calls above it.
    EXPECT_EQ(result.stack_touched, stack.top - 1000);
}

// Handlers that return to DOS, as the programs' do not: after 23h the read goes on as DOS restarts
// it; after 24h with "fail" the write fails with error 83.
TEST(dos_runner, goes_on_as_dos_when_a_handler_returns_to_it) {
    const std::string answers = dos_fixture("ANSWERS");
    REQUIRE_DOSBOX_AND(answers);
    harness::dosbox::session_options options;
    options.runner = dos_runner;
    const auto results = harness::dosbox::run_cases(
        {{answers, input_from::file, "27", "file", raised_fault::ctrl_c},
         {answers, input_from::file, "27", "file", raised_fault::critical_error, 2}},
        options);
    EXPECT_TRUE(results[0].fault_raised);
    EXPECT_TRUE(results[0].ctrl_c_returned);
    EXPECT_EQ(results[0].status, 2) << "the bytes read after the handler";
    EXPECT_EQ(results[0].output_file, "2");

    EXPECT_TRUE(results[1].fault_raised);
    EXPECT_EQ(results[1].critical_answer, 3);
    EXPECT_EQ(results[1].handler_calls, std::vector<int>{});
    EXPECT_EQ(results[1].status, 83);
    EXPECT_EQ(results[1].output_file, "");
}

}  // namespace
