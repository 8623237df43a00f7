// Standard streams that fail, one row each, with the status that each layer's programs end with on
// each system when the input is "27": the one table that every system's tests run. A cell may
// say instead that the system cannot make the condition, and why.
//
// Adding a case is one row; adding a system is one column (a by_layer field) and one way of
// running the rows, beside that system's other tests: on Linux (also under qemu)
// tests/zembra/zembra_test.cpp and tests/dos/failure_statuses_test.cpp, under Wine
// tests/zembra/zembra_wine_test.cpp and tests/dos/dos_wine_test.cpp, under DOSBox
// tests/dos/dosbox_test.cpp.
#pragma once

#include <functional>
#include <string>

#include "tests/harness/case_table.h"
#include "tests/harness/run_program.h"

namespace harness {

// What a system makes of a row for one layer's programs: the status they end with, or 0 and why
// the system cannot make the condition. A status that the system's codes give differently from
// Linux says why, too.
struct outcome {
    int status;
    const char* why;
};

constexpr outcome ends_with(int status, const char* why = "") { return {status, why}; }
constexpr outcome cannot_make(const char* why) { return {0, why}; }

// The Win32-style layer's programs (zembra) and the DOS-style layer's (days32, days16, fill300).
struct by_layer {
    outcome win32;
    outcome dos;
};

struct failing_stream {
    const char* name;
    input_kind input;
    output_kind output;
    by_layer on_linux;
    by_layer under_wine;
    by_layer under_dosbox;
};

inline constexpr const char* no_dos_build_of_win32 = "the Win32-style layer has no DOS build";

inline constexpr failing_stream failing_streams[] = {
    {"output /dev/full", input_kind::bytes, output_kind::full_device,
     // The Win32-style layer reports it at the line end; for the DOS-style layer a character
     // device whose write fails is a critical write fault.
     {ends_with(101), ends_with(160)},
     {ends_with(101),
      ends_with(101, "Wine reports its ENOSPC as a full disk (112), whatever the device")},
     {cannot_make(no_dos_build_of_win32),
      cannot_make("DOS has no device that fails a write: the runner's critical error (interrupt "
                  "24h) stands for one, in the DOSBox tests of the critical errors")}},
    {"output closed", input_kind::bytes, output_kind::closed,
     // A file or pipe that cannot take the output at the exit: a failure, not a success.
     {ends_with(101), ends_with(6)},
     {ends_with(101), ends_with(6, "no standard output handle: invalid handle (6), as on Linux")},
     {cannot_make(no_dos_build_of_win32), ends_with(6)}},
    {"output pipe without reader", input_kind::bytes, output_kind::broken_pipe,
     {ends_with(101), ends_with(101)},
     {ends_with(101),
      ends_with(101, "Wine reports EPIPE as 233 (no process at the other end), one of the codes "
                     "of a pipe with no reader")},
     {cannot_make(no_dos_build_of_win32),
      cannot_make("DOS has no pipe: a pipe between programs is a file written in full first")}},
    {"output a file past the file-size limit", input_kind::bytes, output_kind::file_past_size_limit,
     // Each write fails with EFBIG, SIGXFSZ ignored: the file cannot take the output.
     {ends_with(101), ends_with(101)},
     {cannot_make("a file-size limit is a Linux process's own: Windows has none"),
      cannot_make("a file-size limit is a Linux process's own: Windows has none")},
     {cannot_make(no_dos_build_of_win32), cannot_make("DOS has no file-size limit")}},
    {"input a directory", input_kind::directory, output_kind::pipe,
     // A failed first read is the end of the input: the empty text gives 106 in the Win32-style
     // layer, and the read's own error in the DOS-style one.
     {ends_with(106), ends_with(5)},
     {ends_with(106),
      ends_with(161, "Wine fails the read with 1 (invalid function): any other failed read")},
     {cannot_make(no_dos_build_of_win32),
      cannot_make("DOS cannot open a directory as a program's standard input")}},
    {"input closed", input_kind::closed, output_kind::pipe,
     {ends_with(106), ends_with(6)},
     {ends_with(106), ends_with(161, "Wine hands a closed descriptor over as a handle whose "
                                     "reads fail with 1 (invalid function)")},
     {cannot_make(no_dos_build_of_win32), ends_with(6)}},
};

// The options of a run (those of base, the row's streams and the input "27").
run_options failing_stream_options(const failing_stream& row, run_options base = {});

// Runs, by run_row, every row whose cell (the system's column, the layer's half of it) the system
// can make, each held to its cell: the status, the report of that status where the output is a
// pipe (elsewhere no test reads it), nothing on standard error, and no signal.
void expect_failing_streams(by_layer failing_stream::*system, outcome by_layer::*layer,
                            const std::function<run_result(const failing_stream&)>& run_row,
                            report_reader reported_error);

}  // namespace harness
