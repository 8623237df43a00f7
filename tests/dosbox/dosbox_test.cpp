// The DOS executables of the dos preset run under DOSBox by the DOS test runner: the shared case
// tables, typed input, how output is handed on, the reports, a full disk, a division fault, the
// nineteen vectors put back before every report and exit, and the deepest stack use.
//
// DOSBox never raises interrupt 23h or 24h itself, so the Ctrl-C and critical-error cases reach
// those paths only through the runner, which raises them as DOS does (at the program's next read
// or write, with the registers and the frame DOS builds): they show what the program asks of DOS,
// not that a real DOS accepts it. The console's keys, too, come from the runner's interrupt 16h.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/dos/report.h"
#include "tests/harness/case_table.h"
#include "tests/harness/dosbox_session.h"
#include "tests/harness/run_program.h"

namespace {

using harness::dosbox::dos_case;
using harness::dosbox::dos_result;
using harness::dosbox::input_from;
using harness::dosbox::raised_fault;

const std::string dos_bin = DAYSTEP_DOS_BUILD "/bin/";

std::string dos_program(const std::string& name) { return dos_bin + name + ".EXE"; }

// Skips (or, with CI=true, fails) without DOSBox or the DOS build.
#define REQUIRE_DOSBOX_AND(program)               \
    do {                                          \
        REQUIRE_TOOL("dosbox");                   \
        REQUIRE_TOOL(dos_bin + "RUNNER.EXE");     \
        REQUIRE_TOOL(program);                    \
    } while (0)

// The value of an absolute or data symbol in the program's symbol list (nm -n -S -C beside it).
long symbol(const std::string& program, const std::string& name) {
    std::ifstream list(program.substr(0, program.size() - 4) + ".SYM");
    std::string line;
    while (std::getline(list, line)) {
        std::smatch match;
        static const std::regex entry("^([0-9a-f]+) (?:[0-9a-f]+ )?[A-Za-z] (.*)$");
        if (std::regex_match(line, match, entry) && match[2] == name)
            return std::stol(match[1], nullptr, 16);
    }
    return -1;
}

// What the programs' stack is: from the bottom of the room (above the zeroed data) to the top.
struct stack_layout {
    long bottom, top;
};

stack_layout stack_of(const std::string& program) {
    return {symbol(program, "stack_bottom"), symbol(program, "stack_top")};
}

std::vector<dos_result> run_cases(const std::vector<dos_case>& cases,
                                  const std::string& floppy_image = "") {
    harness::dosbox::session_options options;
    options.runner = dos_bin + "RUNNER.EXE";
    options.floppy_image = floppy_image;
    return harness::dosbox::run_cases(cases, options);
}

// What every case must show, whatever it ran: the nineteen vectors back at the exit call, every
// report character after that, and no key asked for beyond those typed.
void expect_vectors_back_before_report_and_exit(const dos_result& result) {
    EXPECT_GE(result.exit_call, 0) << "no 4Ch call";
    EXPECT_EQ(result.not_back, std::vector<int>{}) << "vectors not back at the 4Ch call";
    EXPECT_EQ(result.early_reports, 0) << "report characters before the vectors were back";
    EXPECT_EQ(result.keys_past_end, 0);
    EXPECT_FALSE(result.output_overflow);
}

// The row's bytes, or a report of its error and nothing before it.
void expect_row_output(const harness::case_row& row, const std::string& out) {
    if (row.reported_error != 0) {
        const dos_report::report found = dos_report::find(out);
        EXPECT_EQ(found.error, row.reported_error) << harness::escaped(out);
        EXPECT_EQ(found.before, "");
    } else {
        EXPECT_EQ(harness::escaped(out), harness::escaped(row.output));
    }
}

struct table_program {
    const char* table;  // tests/<table>/cases.tsv
    const char* name;   // the DOS build's executable
};

void PrintTo(const table_program& program, std::ostream* out) { *out << program.table; }

const table_program table_programs[] = {
    {"days32", "DAYS32"}, {"days16", "DAYS16"}, {"fill300", "FILL300"}, {"realstep", "REALSTEP"}};

class dos_case_table : public ::testing::TestWithParam<table_program> {};

// Every row with its input from a file, once with its output to a file and once to the console;
// the deepest stack use of every run, measured below a quarter of the stack room.
TEST_P(dos_case_table, gives_the_rows_bytes_and_status_to_a_file_and_to_con) {
    const std::string program = dos_program(GetParam().name);
    REQUIRE_DOSBOX_AND(program);
    const auto rows = harness::load_cases(GetParam().table);
    const stack_layout stack = stack_of(program);
    ASSERT_GT(stack.bottom, 0);
    ASSERT_GT(stack.top, stack.bottom);
    const char* const outputs[] = {"file", "CON"};
    std::vector<dos_case> cases;
    for (const auto& row : rows) {
        for (const char* output : outputs) {
            dos_case c;
            c.program = program;
            c.input_bytes = row.input;
            c.output = output;
            c.stack_low = static_cast<int>(stack.bottom);
            cases.push_back(c);
        }
    }
    const auto results = run_cases(cases);
    long deepest = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& row = rows[i / 2];
        const auto& result = results[i];
        SCOPED_TRACE("input \"" + harness::escaped(row.input) + "\", output to " + cases[i].output);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.ending, 0);
        expect_row_output(row, result.output);
        if (cases[i].output == "file") EXPECT_EQ(result.output_file, result.output);
        expect_vectors_back_before_report_and_exit(result);
        ASSERT_GE(result.stack_touched, stack.bottom);
        deepest = std::max(deepest, stack.top - result.stack_touched);
    }
    const long room = stack.top - stack.bottom;
    EXPECT_LT(deepest * 4, room) << "deepest stack use " << deepest << " of " << room;
    RecordProperty("deepest_stack_use", std::to_string(deepest));
    RecordProperty("stack_room", std::to_string(room));
    printf("%s: deepest stack use %ld bytes of %ld bytes of stack room\n", GetParam().name,
           deepest, room);
}

INSTANTIATE_TEST_SUITE_P(dos, dos_case_table, ::testing::ValuesIn(table_programs),
                         [](const auto& info) { return std::string(info.param.table); });

// A row typed at the console: the input made of digits, blanks and signs only (DOS's own line
// editing acts on Tab, Backspace and control keys), ended by Enter.
bool typable(const std::string& input) {
    return std::regex_match(input, std::regex("[-+ ]*[0-9][-+ 0-9]*"));
}

TEST(dos_console, typed_rows_give_the_rows_output) {
    std::vector<dos_case> cases;
    std::vector<harness::case_row> rows;
    for (const table_program& reader : table_programs) {
        const std::string program = dos_program(reader.name);
        REQUIRE_DOSBOX_AND(program);
        for (const auto& row : harness::load_cases(reader.table)) {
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
    const auto results = run_cases(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].program + " typed \"" + harness::escaped(rows[i].input) + "\"");
        EXPECT_EQ(results[i].status, rows[i].status);
        expect_row_output(rows[i], results[i].output_file);
        expect_vectors_back_before_report_and_exit(results[i]);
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
    std::string joined;
    size_t at = 0;
    for (int size : results[1].write_sizes) {
        // One item a call: a blank and the number.
        const std::string item = results[1].output.substr(at, size);
        EXPECT_TRUE(std::regex_match(item, std::regex(" [0-9]+"))) << "\"" << item << "\"";
        at += size;
    }
    EXPECT_EQ(results[1].output, expected);
    for (const auto& result : results) expect_vectors_back_before_report_and_exit(result);
}

// Failures that end a program with a report: its line by function 06h, one character a call,
// once every vector is back. Ctrl-C and the critical error come from the runner (see above).
TEST(dos_failures, abc_ctrl_c_and_critical_errors_end_with_their_status) {
    const char* const readers[] = {"DAYS32", "DAYS16", "FILL300"};
    struct critical {
        int code;
        int status;  // 150 + the code's low 5 bits
    };
    const critical criticals[] = {{0x00, 150}, {0x02, 152}, {0x0C, 162}, {0x2A, 160}};
    std::vector<dos_case> cases;
    for (const char* name : readers) {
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
    for (size_t p = 0; p < std::size(readers); ++p) {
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
            const dos_report::report found = dos_report::find(result.output_file);
            EXPECT_EQ(found.error, criticals[c].status) << harness::escaped(result.output_file);
            EXPECT_EQ(found.before, "") << "the failed write took bytes";
            EXPECT_EQ(result.reports, static_cast<int>(result.output_file.size()));
        }
        for (size_t i = 0; i < per_program; ++i) expect_vectors_back_before_report_and_exit(r[i]);
    }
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
    expect_vectors_back_before_report_and_exit(result);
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
    const std::string fixture = dos_program("PDIVIDE");
    REQUIRE_DOSBOX_AND(fixture);
    REQUIRE_TOOL("objdump");
    const long division = division_in(dos_bin + "PDIVIDE.ELF", "dos::main_body()");
    ASSERT_GT(division, 0) << "no division in the fixture's main body";
    const auto results = run_cases({{fixture, input_from::file, "0"}});
    EXPECT_EQ(results[0].status, 200);
    const dos_report::report found = dos_report::find(results[0].output_file);
    EXPECT_EQ(found.error, 200) << harness::escaped(results[0].output_file);
    // A 386 reports the faulting instruction itself; the code segment is the first (0000).
    char place[10];
    snprintf(place, sizeof place, "0000:%04lX", division);
    EXPECT_EQ(found.place, place);
    expect_vectors_back_before_report_and_exit(results[0]);
}

}  // namespace
