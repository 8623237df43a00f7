// DOS programs run under DOSBox by the DOS test runner (tests/harness/dos_runner): many cases in one
// DOSBox session, since each start of DOSBox costs most of a second. The cases' input files, the
// keys to type and the case list are written into a folder that DOSBox mounts as drive C; DOSBox
// runs once, headless; the runner's results are read back.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace harness::dosbox {

enum class input_from {
    file,  // standard input redirected from a file holding the bytes
    keys,  // the console, the bytes typed as keys as the program asks for them
    closed,  // handle 0 closed: a read fails with DOS error 6
};

enum class raised_fault {
    none,
    ctrl_c,          // at the program's next read: interrupt 23h, as DOS raises it on a ^C
    // As the program's next write on handle 1 starts, before any byte: interrupt 23h, and the
    // write restarted when the handler returns, as DOS does.
    ctrl_c_at_write,
    critical_error,  // at the program's next write: interrupt 24h with DOS's frame and the code
    // No fault: the report's characters (function 06h) are kept by the runner and not handed to
    // DOS, for output to a full disk, where DOSBox's FAT driver crashes on the write after one that
    // failed for lack of room.
    report_kept,
    // No fault: function 4400h on handle 1 answered by the runner with device_information, a word
    // that DOSBox does not give.
    device_answered,
};

struct dos_case {
    std::string program;  // the executable on this machine, run under its own (8.3) name
    input_from input = input_from::file;
    std::string input_bytes;
    // A file of the case's own, a DOS name (CON, NUL, A:\X.TXT), or "closed": handle 1 closed.
    std::string output = "file";
    raised_fault fault = raised_fault::none;
    int critical_code = 0;
    int device_information = 0;  // for raised_fault::device_answered
    int stack_low = -1;  // where the program's stack room begins: its deepest use is measured
    // For a program that reads the keyboard itself (ntable): the words that interrupt 16h
    // function 00h returns, handed over as it asks for them, break_key for Ctrl-Break; standard
    // input is then the file of input_bytes (input_from::file) or the console (input_from::keys).
    std::vector<uint16_t> key_words;
    std::string folder;  // the folder of drive C it is copied to and run from (BIN); empty: the root
};

// Ctrl-Break among the key words, raised as the BIOS raises it: interrupt 1Bh called from the
// runner on a stack and data segment of its own, then the key 0000h queued.
constexpr uint16_t break_key = 0xFFFF;

struct dos_result {
    int status = -1;     // the exit code that function 4Dh returns, -1 when the case did not run
    int ending = -1;     // how it ended, as 4Dh says: 0 by function 4Ch
    int exit_call = -1;  // AL of the program's 4Ch call as the runner saw it, -1 without one
    std::vector<int> write_sizes;  // CX of every 40h call on handle 1, in order
    std::vector<int> vector_sets;  // the vector numbers of the 25h calls, in order
    int reports = 0;               // 06h output calls (the report's characters)
    int early_reports = 0;         // of those, made while one of the nineteen vectors was not back
    std::vector<int> not_back;     // the vectors of the nineteen that differed at the 4Ch call
    int stack_touched = -1;  // the lowest stack offset (from stack_low up) that the program wrote
    bool fault_raised = false;
    bool ctrl_c_returned = false;  // the 23h handler let the program go on
    int critical_answer = -1;      // AL of a 24h handler that returned to DOS, -1 if it did not
    std::vector<int> handler_calls;  // AH of the 21h calls made inside a raised 24h handler
    int device_information = -1;   // what 4400h on handle 1 returned, -1 without such a call
    bool break_raised = false;           // Ctrl-Break among the key words was raised
    bool break_returned_intact = false;  // the 1Bh handler returned with the registers it got
    int keys_past_end = 0;         // reads of a key after the typed ones (answered with Enter)
    int keys_untaken = 0;          // typed keys not taken by the program at its exit call
    bool output_overflow = false;  // more output than the runner keeps
    std::string output;       // what DOS took on handle 1 by 40h, and the 06h characters
    std::string output_file;  // the output file's bytes as DOS left it, for output "file"
};

struct session_options {
    std::string runner;        // RUNNER.EXE of the DOS build
    std::string floppy_image;  // a FAT image mounted as drive A when given
    int timeout_ms = 120000;
};

// The 25h calls of a run that installs the handlers of `installed` in that order, then puts back
// the nineteen vectors that start-up saved, in the layer's order.
std::vector<int> vector_sets(const std::vector<int>& installed);

// The value of an absolute or data symbol in a DOS program's symbol list (the .SYM file beside
// its .EXE, by nm -n -S -C), -1 when it has none.
long symbol(const std::string& program, const std::string& name);

// A DOS program's stack: from the bottom of its room (above the zeroed data) to its top, as its
// layout's symbols say.
struct stack_layout {
    long bottom, top;
};
stack_layout stack_of(const std::string& program);

// Runs the batch file's lines in one headless DOSBox session, drive C the folder "c" inside
// folder (made by the caller), and ends DOSBox after them; what DOSBox printed is in the result.
run_result run_batch(const std::string& folder, const std::string& batch, int timeout_ms);

// Runs the cases in one DOSBox session. Throws std::runtime_error, with what DOSBox printed, when
// the session gives fewer results than cases.
std::vector<dos_result> run_cases(const std::vector<dos_case>& cases,
                                  const session_options& options);

}  // namespace harness::dosbox
