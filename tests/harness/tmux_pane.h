// ntable in a real terminal: a tmux server of the test's own (its socket in a fresh folder, so
// that test runs never meet) with one session of a fixed size, whose pane runs the program under
// pane_job.sh; typing into the pane, reading its screen and cursor, and waiting for what a test
// expects by polling with a deadline. The server ends with the object.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace harness {

// A cell of the screen, counted from 1 as the screen's rows and columns are.
struct cell {
    int row;
    int column;
    bool operator==(const cell&) const = default;
};

std::string to_string(const cell& at);

// Standard input and output of the program: a file, or "-" for the terminal.
struct job_streams {
    std::string input = "-";
    std::string output = "-";
};

class tmux_pane {
public:
    // The program runs under the emulator of the programs under test, if any; a program of this
    // machine that starts them itself (a shell script) is given as native.
    enum class runs_on { test_target, this_machine };
    tmux_pane(int columns, int rows, const std::string& program, const job_streams& streams = {},
              runs_on machine = runs_on::test_target);
    ~tmux_pane();
    tmux_pane(const tmux_pane&) = delete;
    tmux_pane& operator=(const tmux_pane&) = delete;

    // Literal text, typed as it is (UTF-8 characters included).
    void type(const std::string& text);
    // Keys by tmux's names: Enter, BSpace, Tab, Escape, Left, F1, C-c, C-z, C-\ ...
    void press(const std::vector<std::string>& keys);
    // Raw bytes, as two hexadecimal digits each, separated by blanks.
    void send_bytes(const std::string& hex);

    // The rows of the screen, top to bottom, with trailing blanks trimmed.
    std::vector<std::string> screen();
    // The screen with its colours and attributes as escape sequences, where any are not the
    // terminal's defaults.
    std::string screen_with_attributes();
    cell cursor();

    // Polls until the condition holds; false when the deadline passed first.
    bool wait_for(const std::function<bool()>& condition);
    // The prompt in the top-left corner and the cursor after it: the program waits for a key.
    bool wait_for_prompt();
    bool wait_for_cursor(const cell& at);
    // The program's exit status (128 + the signal's number when a signal ended it), once the pane's
    // command has ended and its screen is complete; -1 when it did not end before the deadline.
    int wait_for_exit();

    pid_t program_pid();
    // The terminal's settings as `stty -g` gives them: before the program, after it, and now.
    std::string settings_before();
    std::string settings_after();
    std::string settings_now();
    // Resizes the window and waits until the terminal reports the new size.
    bool resize(int columns, int rows);

    const std::string& folder() const { return folder_; }

private:
    std::string tmux(const std::vector<std::string>& arguments);
    std::string folder_;
    std::string socket_;
};

// A table row's keys: literal text, or "@NAME" for a key by name, or "#HH HH" for raw bytes, or
// "=R,C" to wait until the cursor stands at row R, column C (and fail when it does not).
void play(tmux_pane& pane, const std::vector<std::string>& script);

}  // namespace harness
