// The README's DOS session, run under DOSBox as it is written: the batch file of its `bat` block
// that names itself in its REM line (`REM STATUS.BAT: ...`) is put beside the DOS programs, and
// each command line of its `doscon` block (after a prompt such as `C:\DAYSTEP> `) runs in turn in
// one session. A command line with output shown runs through COMMAND /C with its output to a
// file, which must hold those lines (CR LF taken as a line end); one with no output shown runs as
// it is (a redirection of its own, such as ECHO 27> IN.TXT).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/docs/document_text.h"
#include "tests/harness/command.h"
#include "tests/harness/dos_build.h"
#include "tests/harness/dosbox_session.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

namespace fs = std::filesystem;

struct command_line {
    std::string command;
    std::vector<std::string> output;
};

std::string dos_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

std::string file_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::regex_replace(std::string(std::istreambuf_iterator<char>(file), {}), std::regex("\r\n"), "\n");
}

TEST(readme_dos_session, shows_what_its_batch_file_and_programs_give) {
    REQUIRE_TOOL("dosbox");
    for (const auto& name : harness::dos_names()) REQUIRE_TOOL(harness::dos_program(name));
    const std::vector<std::string> readme = docs_tests::readme_lines();
    harness::scratch_folder folder;
    const fs::path drive_c = fs::path(folder.path()) / "c";
    fs::create_directory(drive_c);
    for (const auto& name : harness::dos_names()) fs::copy_file(harness::dos_program(name), drive_c / (name + ".EXE"));

    int batch_files = 0;
    const std::regex names_itself("REM ([A-Z0-9]{1,8}\\.BAT):.*");
    for (const auto& fenced : docs_tests::fenced_blocks(readme, "bat")) {
        const auto& block = fenced.lines;
        std::smatch name;
        if (block.size() < 2 || !std::regex_match(block[1], name, names_itself)) continue;
        std::ofstream(drive_c / name[1].str(), std::ios::binary) << dos_text(block);
        ++batch_files;
    }
    ASSERT_GT(batch_files, 0) << "no batch file in the README";

    const auto sessions = docs_tests::fenced_blocks(readme, "doscon");
    ASSERT_EQ(sessions.size(), 1u);
    std::vector<command_line> commands;
    const std::regex prompt("[A-Z]:\\\\[^>]*> (.*)");
    for (const auto& line : sessions[0].lines) {
        std::smatch command;
        if (std::regex_match(line, command, prompt))
            commands.push_back({command[1].str(), {}});
        else if (!commands.empty())
            commands.back().output.push_back(line);
        else
            FAIL() << "output before any command line: " << line;
    }
    ASSERT_FALSE(commands.empty());

    std::string batch;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].output.empty())
            batch += commands[i].command + "\r\n";
        else
            batch += "COMMAND /C " + commands[i].command + " > OUT" + std::to_string(i + 1) + ".TXT\r\n";
    }
    const auto session = harness::dosbox::run_batch(folder.path(), batch, 120000);
    ASSERT_FALSE(session.timed_out) << harness::escaped(session.out + session.err);

    const bool places_vary = docs_tests::says_places_vary(readme);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].output.empty()) continue;
        SCOPED_TRACE(commands[i].command);
        std::string expected = docs_tests::joined(commands[i].output);
        std::string actual = file_text(drive_c / ("OUT" + std::to_string(i + 1) + ".TXT"));
        if (places_vary) {
            expected = docs_tests::with_places_as_forms(expected);
            actual = docs_tests::with_places_as_forms(actual);
        }
        EXPECT_EQ(actual, expected) << harness::escaped(actual);
    }
}

}  // namespace
