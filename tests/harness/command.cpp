/*
 * Runs command lines through the shell, collecting output and exit status, and makes temporary
 * folders that live as long as their object.
 */
#include "tests/harness/command.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>

namespace harness {

std::string quoted(const std::string& word) {
    std::string text = "'";
    // A single quote closes the quoting, is escaped, and opens it again: it's becomes 'it'\''s'.
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

command_result run_command(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) line += quoted(word) + " ";
    line += "2>&1 </dev/null";
    command_result result;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen failed: " + line);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    // -1 stands for a shell that did not exit normally, as when a signal ended it.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

scratch_folder::scratch_folder() {
    char pattern[] = "/tmp/daystep-install-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

scratch_folder::~scratch_folder() {
    // With an error code passed, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace harness
