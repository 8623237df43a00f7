/*
 * Starts and drives a private tmux server by running the tmux client once per action: keys, screen
 * captures and cursor queries each go through run_command, and what the client prints is the
 * answer. The pane's script is handed the temporary folder, and the process id, exit status and
 * saved terminal settings are later read from files there. Nothing is cached between calls, so
 * each query shows the pane at that moment, and two queries in a row may see different states.
 * Waiting methods therefore repeat their queries through wait_for, and play builds on them to run
 * a table of keys.
 */
#include "tests/harness/tmux_pane.h"

#include "tests/harness/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace harness {
namespace {

// Long enough for a loaded machine; a wait ends as soon as its condition holds.
constexpr auto deadline = std::chrono::seconds(20);
constexpr auto poll_interval = std::chrono::milliseconds(10);

// Runs a command and returns what it wrote to standard output.
std::string run_command(const std::vector<std::string>& words) {
    // Close-on-exec, so that only the command's standard output holds the pipe: a tmux client
    // forks the server, which would otherwise keep another copy open and the read would never end.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy that dup2 makes on descriptor 1 does not inherit close-on-exec, so it alone
    // survives into the command.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's writing end must go before the read loop: while it is open, read never reports
    // the end of the output. If the spawn failed, no writer is left and the loop ends at once.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    if (failed != 0) throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    // Waiting comes after reading, since a command with more output than the pipe holds would
    // block and never exit. The status is collected but not examined; a command that fails shows
    // only in the text it returns.
    waitpid(pid, &status, 0);
    return text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string job_script() { return std::string(DAYSTEP_SOURCE_DIR) + "/tests/harness/pane_job.sh"; }

}  // namespace

std::string to_string(const cell& at) {
    return "row " + std::to_string(at.row) + ", column " + std::to_string(at.column);
}

tmux_pane::tmux_pane(int columns, int rows, const std::string& program, const job_streams& streams,
                     runs_on machine) {
    char pattern[] = "/tmp/ntable-tmux-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    socket_ = folder_ + "/sock";
    // The pane keeps its last screen when its command ends, with no notice written into it, and
    // there is no status line: the pane is the whole window.
    std::ofstream(folder_ + "/tmux.conf") << "set -g remain-on-exit on\n"
                                             "set -g remain-on-exit-format ''\n"
                                             "set -g status off\n";
    // With -d the client needs no terminal and returns once the session exists. The script takes
    // its arguments by position, so for this_machine the emulator is passed as an empty word, not
    // left out.
    run_command({"tmux", "-S", socket_, "-f", folder_ + "/tmux.conf", "new-session", "-d", "-x",
                 std::to_string(columns), "-y", std::to_string(rows), "-s", "job", "bash",
                 job_script(), folder_, program, streams.input, streams.output,
                 machine == runs_on::test_target ? harness::emulator() : ""});
}

// The server is killed first because the client reaches it through the socket in the folder. The
// error_code overload keeps a failed removal from throwing out of the destructor.
tmux_pane::~tmux_pane() {
    run_command({"tmux", "-S", socket_, "kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string tmux_pane::tmux(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"tmux", "-S", socket_};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_command(words);
}

// With -l tmux looks up no key names, so "Enter" types five letters; the -- lets text begin with a
// dash.
void tmux_pane::type(const std::string& text) { tmux({"send-keys", "-t", "job", "-l", "--", text}); }

void tmux_pane::press(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "job"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

void tmux_pane::send_bytes(const std::string& hex) {
    std::vector<std::string> arguments = {"send-keys", "-t", "job", "-H"};
    std::istringstream bytes(hex);
    for (std::string byte; bytes >> byte;) arguments.push_back(byte);
    tmux(arguments);
}

std::vector<std::string> tmux_pane::screen() {
    std::vector<std::string> rows;
    std::istringstream lines(tmux({"capture-pane", "-p", "-t", "job"}));
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

std::string tmux_pane::screen_with_attributes() { return tmux({"capture-pane", "-p", "-e", "-t", "job"}); }

// tmux counts from 0: an answer of "0 2" becomes row 1, column 3.
cell tmux_pane::cursor() {
    std::istringstream place(tmux({"display-message", "-p", "-t", "job", "#{cursor_y} #{cursor_x}"}));
    cell at{0, 0};
    place >> at.row >> at.column;
    return {at.row + 1, at.column + 1};
}

// The condition is tested before the clock, so one that already holds returns without a sleep. The
// time limit is looked at only between tests and does not interrupt a slow one.
bool tmux_pane::wait_for(const std::function<bool()>& condition) {
    auto give_up = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

bool tmux_pane::wait_for_prompt() {
    return wait_for([&] {
        auto rows = screen();
        // "N=" fills columns 1 and 2, so the waiting cursor stands in column 3.
        return !rows.empty() && rows[0] == "N=" && cursor() == cell{1, 3};
    });
}

bool tmux_pane::wait_for_cursor(const cell& at) {
    return wait_for([&] { return cursor() == at; });
}

// The pane is dead once its terminal has closed, so tmux has read all that the program wrote.
int tmux_pane::wait_for_exit() {
    // The remain-on-exit setting keeps the dead pane there to be asked. The status file is read
    // only after that, as stoi throws on empty text.
    bool ended = wait_for([&] { return tmux({"display-message", "-p", "-t", "job", "#{pane_dead}"}) == "1\n"; });
    return ended ? std::stoi(read_text(folder_ + "/status")) : -1;
}

pid_t tmux_pane::program_pid() { return static_cast<pid_t>(std::stol(read_text(folder_ + "/pid"))); }

std::string tmux_pane::settings_before() { return without_line_end(read_text(folder_ + "/stty_before")); }

std::string tmux_pane::settings_after() { return without_line_end(read_text(folder_ + "/stty_after")); }

std::string tmux_pane::settings_now() {
    // tmux ends its answer with a newline, which would otherwise become part of the device's path.
    std::string terminal = without_line_end(tmux({"display-message", "-p", "-t", "job", "#{pane_tty}"}));
    return without_line_end(run_command({"stty", "-g", "-F", terminal}));
}

bool tmux_pane::resize(int columns, int rows) {
    tmux({"resize-window", "-t", "job", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    std::string terminal = without_line_end(tmux({"display-message", "-p", "-t", "job", "#{pane_tty}"}));
    // stty prints rows first, the reverse of this method's parameters: resize(100, 30) waits for
    // "30 100".
    std::string size = std::to_string(rows) + " " + std::to_string(columns);
    return wait_for([&] { return without_line_end(run_command({"stty", "size", "-F", terminal})) == size; });
}

void play(tmux_pane& pane, const std::vector<std::string>& script) {
    for (const auto& step : script) {
        // A lone "@", "#" or "=" is too short to be a command and is typed as text.
        if (step.size() > 1 && step[0] == '@') {
            pane.press({step.substr(1)});
        } else if (step.size() > 1 && step[0] == '#') {
            pane.send_bytes(step.substr(1));
        } else if (step.size() > 1 && step[0] == '=') {
            // A step whose numbers cannot be read leaves 0 here, a place the cursor never has, so
            // the wait fails at the deadline.
            cell at{0, 0};
            sscanf(step.c_str() + 1, "%d,%d", &at.row, &at.column);
            if (!pane.wait_for_cursor(at))
                throw std::runtime_error("the cursor did not reach " + to_string(at) + " but stands at " +
                                         to_string(pane.cursor()));
        } else {
            pane.type(step);
        }
    }
}

}  // namespace harness
