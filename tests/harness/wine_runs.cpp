#include "tests/harness/wine_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace wine {

const std::string wine_prefix = DAYSTEP_WINE_PREFIX;

void PrintTo(const windows_build& build, std::ostream* out) { *out << build.name; }

std::string windows_program(const windows_build& build, const std::string& name) {
    return std::string(DAYSTEP_WINDOWS_BUILDS) + "/windows-" + build.name + "/bin/" + name + ".exe";
}

std::string windows_fixture(const windows_build& build, const std::string& name) {
    return std::string(DAYSTEP_WINDOWS_BUILDS) + "/windows-" + build.name + "/" DAYSTEP_FIXTURES_FOLDER "/" +
           name + ".exe";
}

std::string windows_path(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

// Wine's .NET and HTML engines are left out: nothing here needs them, and their installers would
// ask on a display.
bool make_wine_prefix() {
    const std::string ready = wine_prefix + "/made";
    int lock = open((wine_prefix + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
    bool made = access(ready.c_str(), F_OK) == 0;
    if (!made) {
        const std::string environment = "WINEPREFIX='" + wine_prefix + "' WINEDEBUG=-all ";
        const std::string command = environment + "WINEDLLOVERRIDES='mscoree,mshtml=' " +
                                    "wineboot -i >/dev/null 2>&1 && " + environment +
                                    "wineserver -w && touch '" + ready + "'";
        made = system(command.c_str()) == 0;
    }
    // Wine's server ends a while after its last program; a program that starts just then can
    // find it going away ("recvmsg: Connection reset by peer"). However long that while, a pass
    // on a slow machine can leave a gap of the same length between two runs, so the server stays
    // until the pass ends: the cleanup test of the fixture wine_server ends it. Where one already
    // runs, this start fails and changes nothing.
    if (made) {
        const std::string persistent = "WINEPREFIX='" + wine_prefix +
                                       "' WINEDEBUG=-all wineserver -p </dev/null >/dev/null 2>&1";
        [[maybe_unused]] int already_running = system(persistent.c_str());
    }
    close(lock);
    return made;
}

// A cold start of Wine (its server and services) can take seconds on a busy machine, hence the
// generous time limit.
harness::run_options under_wine(const windows_build& build) {
    harness::run_options options;
    options.launcher = {build.loader};
    options.environment = {"WINEPREFIX=" + wine_prefix, "WINEDEBUG=-all"};
    options.timeout_ms = 120000;
    return options;
}

harness::run_result run(const std::string& program, const harness::run_options& options) {
    harness::run_result result = harness::run(program, options);
    const bool not_started = !result.timed_out && result.signal == 0 && result.status == 1 &&
                             result.out.empty() && result.err.empty();
    if (!not_started) return result;
    fprintf(stderr, "Wine did not start %s (status 1, no output): once more\n", program.c_str());
    return harness::run(program, options);
}

std::vector<harness::stream_pairing> pairings() {
    std::vector<harness::stream_pairing> made;
    for (const auto& pairing : harness::stream_pairings)
        if (pairing.output != harness::output_kind::terminal) made.push_back(pairing);
    return made;
}

void run_case_table(const windows_build& build, const harness::stream_pairing& pairing,
                    const std::string& program, const std::vector<harness::case_row>& rows,
                    harness::report_reader reported_error) {
    for (const auto& row : rows) {
        SCOPED_TRACE("input \"" + harness::escaped(row.input) + "\"");
        harness::run_options options = under_wine(build);
        options.input = pairing.input;
        options.output = pairing.output;
        options.stdin_bytes = row.input;
        harness::expect_row(row, wine::run(program, options), reported_error);
    }
}

void expect_failing_streams(const windows_build& build, const std::string& program,
                            harness::outcome harness::by_layer::*layer,
                            harness::report_reader reported_error) {
    harness::expect_failing_streams(
        &harness::failing_stream::under_wine, layer,
        [&](const harness::failing_stream& row) {
            return wine::run(program, harness::failing_stream_options(row, under_wine(build)));
        },
        reported_error);
}

harness::run_result run_on_windows_pipes(const windows_build& build, const std::string& program,
                                         windows_output output, const std::string& input) {
    harness::run_options options = under_wine(build);
    const char* output_kind = output == windows_output::pipe     ? "pipe"
                              : output == windows_output::closed ? "closed"
                                                                 : "messages";
    options.launcher.push_back(windows_fixture(build, "pipe_runner"));
    options.launcher.push_back(output_kind);
    options.launcher.push_back(input);
    return wine::run(windows_path(program), options);
}

uint32_t image_size(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    auto word_at = [&](size_t at) {
        uint32_t word = 0;
        if (at + 4 <= bytes.size()) memcpy(&word, bytes.data() + at, 4);
        return word;
    };
    const uint32_t pe_header = word_at(0x3C);
    // The signature (4 bytes) and the file header (20), then the optional header, whose
    // SizeOfImage is at 56 in the 32-bit and the 64-bit form alike.
    return word_at(pe_header + 4 + 20 + 56);
}

namespace {

// Group 1 of every line that pattern finds in what a build's binary tool (objdump, nm) writes
// about a program; nothing when the tool fails.
std::vector<std::string> tool_matches(const windows_build& build, const std::string& tool,
                                      const std::string& path, const std::regex& pattern) {
    std::vector<std::string> found;
    const std::string command = std::string(build.target) + "-" + tool + " '" + path + "'";
    FILE* listing = popen(command.c_str(), "r");
    if (listing == nullptr) return found;
    char line[512];
    while (fgets(line, sizeof line, listing) != nullptr) {
        line[strcspn(line, "\n")] = '\0';
        std::cmatch match;
        if (std::regex_search(line, match, pattern)) found.push_back(match[1]);
    }
    if (pclose(listing) != 0) found.clear();
    return found;
}

}  // namespace

std::set<std::string> imported_libraries(const windows_build& build, const std::string& path) {
    const auto imported = tool_matches(build, "objdump -p", path, std::regex("DLL Name: (\\S+)"));
    return {imported.begin(), imported.end()};
}

int static_constructors(const windows_build& build, const std::string& path) {
    const auto at = [&](const char* marker) {
        return tool_matches(build, "nm", path,
                            std::regex(std::string("^([0-9a-f]+) T ") + marker + "$"));
    };
    const auto list = at("__CTOR_LIST__");
    const auto end = at("__DTOR_LIST__");
    if (list.size() != 1 || end.size() != 1) return -1;
    const uint64_t word = std::string(build.name) == "i686" ? 4 : 8;  // the 32-bit build's
    const uint64_t words =
        (std::stoull(end[0], nullptr, 16) - std::stoull(list[0], nullptr, 16)) / word;
    return static_cast<int>(words) - 2;  // the marker before the constructors and the 0 after
}

// Wine runs the program's main thread as the process's first thread, and a ReadFile or WriteFile
// on a host's pipe or file as the read or write system call on that thread: /proc/PID/syscall
// then starts with the call number, the descriptor, the buffer and its size.
bool wait_until_in_call(pid_t pid, int call, unsigned buffer_size, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char call_fields[64];
    snprintf(call_fields, sizeof call_fields, "^%d 0x[0-9a-f]+ 0x[0-9a-f]+ 0x%x ", call,
             buffer_size);
    const std::regex reading(call_fields);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
        std::string line;
        if (std::getline(call, line) && std::regex_search(line, reading)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Wine maps the program file itself at the image's start, so its mapping at file offset 0 is
// where the image lies.
uint64_t address_in_process(const windows_build& build, pid_t pid, const std::string& program,
                            const std::string& symbol) {
    const auto linked = tool_matches(build, "nm", program,
                                     std::regex("^([0-9a-f]+) [bBdD] _?" + symbol + "$"));
    const auto image_base = tool_matches(build, "objdump -p", program,
                                         std::regex("^ImageBase\\s+([0-9a-f]+)$"));
    if (linked.size() != 1 || image_base.size() != 1) return 0;
    const uint64_t offset =
        std::stoull(linked[0], nullptr, 16) - std::stoull(image_base[0], nullptr, 16);
    const std::regex mapping("^([0-9a-f]+)-[0-9a-f]+ \\S+ 0+ \\S+ \\d+ +(.*)$");
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::smatch match;
        if (std::regex_match(line, match, mapping) && match[2] == program)
            return std::stoull(match[1], nullptr, 16) + offset;
    }
    return 0;
}

bool wait_until_set(pid_t pid, uint64_t address, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int memory = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0) return false;
    uint32_t word = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pread(memory, &word, sizeof word, static_cast<off_t>(address)) != sizeof word) break;
        if (word != 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(memory);
    return word != 0;
}

control_c_run run_with_control_c(const windows_build& build, const std::string& program,
                                 unsigned buffer_size) {
    harness::run_options options = under_wine(build);
    options.chunks = {{"27", 3000}};
    bool reading = false;
    options.on_started = [&](pid_t pid) {
        reading = wait_until_in_call(pid, build.read_call, buffer_size, 60000);
        if (reading) kill(pid, SIGINT);
    };
    harness::run_result result = wine::run(program, options);
    return {result, reading};
}

}  // namespace wine
