// Tools that tests call as commands (cmake, cpack, dpkg-deb, groff, man, lintian, git, gpg, ...),
// and scratch folders.
#pragma once

#include <string>
#include <vector>

namespace harness {

struct command_result {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// A word in single quotes, so that the shell passes it on untouched.
std::string quoted(const std::string& word);

// Runs the words as one command, each word passed as it is.
command_result run_command(const std::vector<std::string>& words);

// A new empty folder under /tmp, removed with everything in it when the object goes.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace harness
