// What every Wine test of the Windows builds needs: the two builds and their Wine loaders and test
// tools, the shared Wine prefix, the way of running a case table and the failing streams, the
// Windows pipes, a program's image size and imported libraries, the moment a program waits in its
// read or write, and a flag of it in its memory.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/case_table.h"
#include "tests/harness/failing_streams.h"
#include "tests/harness/run_program.h"

namespace wine {

struct windows_build {
    const char* name;    // the preset's architecture, windows-<name>
    const char* target;  // the cross toolchain's target
    const char* loader;  // Wine's loader for the programs' word size
    int read_call;       // the numbers of Linux's read and write system calls for a process of
    int write_call;      // that size
};

inline constexpr windows_build i686{"i686", "i686-w64-mingw32", "/usr/lib/wine/wine", 3, 4};
inline constexpr windows_build x86_64{"x86_64", "x86_64-w64-mingw32", "/usr/lib/wine/wine64", 0,
                                      1};

// Shown in the names of the parameterised tests.
void PrintTo(const windows_build& build, std::ostream* out);

// A program of a Windows build, and a test program of it (a fixture or a Windows test tool), by
// name.
std::string windows_program(const windows_build& build, const std::string& name);
std::string windows_fixture(const windows_build& build, const std::string& name);

// The path by which a Windows program names a file of this machine: Wine's drive Z: is its root.
std::string windows_path(const std::string& path);

// Makes this build's Wine prefix once (15 to 30 s) and starts its server, which stays until the
// cleanup test of the fixture wine_server ends it. The test processes that CTest runs side by
// side take a lock, so only the first makes it and the others wait for it.
bool make_wine_prefix();

// Everything a run under Wine needs but the streams.
harness::run_options under_wine(const windows_build& build);

// A run under Wine. Now and then, on a busy machine, Wine fails to start a program at all: status
// 1, and not a byte on either stream, an end that no program of the project can make (each of
// its failures writes a report). Such a run is said on the test's standard error and made once
// more; a second such end is the result, and fails the test.
harness::run_result run(const std::string& program, const harness::run_options& options);

// The shared stream pairings that Wine can make: all but the terminal, which Wine hands to a
// program as a console of its own making, whose output adds Wine's cursor sequences (ESC [?25l
// before the bytes, ESC [?25h after them).
std::vector<harness::stream_pairing> pairings();

// The way of running under Wine: every row of a case table over the pairing, each run held to its
// row in the layer's report form.
void run_case_table(const windows_build& build, const harness::stream_pairing& pairing,
                    const std::string& program, const std::vector<harness::case_row>& rows,
                    harness::report_reader reported_error);

// The shared table of failing streams, its Wine column for the layer (&harness::by_layer::win32
// or ::dos), run with the program.
void expect_failing_streams(const windows_build& build, const std::string& program,
                            harness::outcome harness::by_layer::*layer,
                            harness::report_reader reported_error);

// How the pipe runner (windows_tools/pipe_runner.cpp) gives a program its standard output: a Windows
// pipe that it reads, one whose reader it closes before the program starts, or a message-mode
// pipe of which it reports each message's size, one line apiece.
enum class windows_output { pipe, closed, messages };

// A run of the program under the pipe runner, its standard input a Windows pipe that holds input
// and whose writer has closed: the program's exit code, and on out what it wrote (or the sizes of
// its messages).
harness::run_result run_on_windows_pipes(const windows_build& build, const std::string& program,
                                         windows_output output, const std::string& input);

// The size of a program's image in memory, from its PE header: every offset into the image lies
// below it.
uint32_t image_size(const std::string& path);

// The libraries a program imports, as objdump lists them; an empty set when objdump fails.
std::set<std::string> imported_libraries(const windows_build& build, const std::string& path);

// What a program imports: the system's own interface alone, no C run-time.
inline const std::set<std::string> system_libraries = {"KERNEL32.dll"};

// The static constructors in a program's constructor list, which the link lays out between its
// two markers (nm's __CTOR_LIST__ and __DTOR_LIST__, a word apart when the list is empty and
// each constructor a word more); -1 when nm does not say. No code would run them: the Windows
// entry calls main straight.
int static_constructors(const windows_build& build, const std::string& path);

// Waits (up to timeout_ms) until the Wine process pid blocks on its main thread in the system
// call numbered call (the build's read_call or write_call) for a whole stream buffer (buffer_size
// bytes): the program's layer waits in its read or write, with its handlers installed long before.
// False when that moment does not come.
bool wait_until_in_call(pid_t pid, int call, unsigned buffer_size, int timeout_ms);

// The address of a global of the program (its symbol as the build's nm lists it, without the
// underscore that the 32-bit build puts first) in the Wine process pid that runs it: its offset
// into the image from where the program file is mapped. 0 when nm or the mapping does not say.
uint64_t address_in_process(const windows_build& build, pid_t pid, const std::string& program,
                            const std::string& symbol);

// Waits (up to timeout_ms) until the 32-bit word at address in process pid is not 0: a flag of
// the program is set. False when that moment does not come.
bool wait_until_set(pid_t pid, uint64_t address, int timeout_ms);

// A run of the program whose input "27" comes only three seconds after the start, with SIGINT
// (which Wine turns into the console control-C event) sent once it waits in its read of a whole
// stream buffer; reading says whether that moment came.
struct control_c_run {
    harness::run_result result;
    bool reading;
};
control_c_run run_with_control_c(const windows_build& build, const std::string& program,
                                 unsigned buffer_size);

}  // namespace wine

// Skips (or, with CI=true, fails) when Wine or the Windows build is missing; then makes the prefix.
#define REQUIRE_WINE_AND(build, program)                                                 \
    do {                                                                                 \
        REQUIRE_TOOL((build).loader);                                                    \
        REQUIRE_TOOL(program);                                                           \
        ASSERT_TRUE(::wine::make_wine_prefix()) << "no Wine prefix at " DAYSTEP_WINE_PREFIX; \
    } while (0)
