// Every example of the documents, run as it is written: the README's fenced blocks marked
// `console` and each manual page's EXAMPLES section. A line that starts with "$ " is a command
// line, run by sh with the programs under test first on the PATH, in a scratch folder of the
// block's own (so that a command line may make a file that a later one reads); the lines
// after it, up to the next command line, are its whole standard output (CR LF taken as a line end),
// and the command line must end with status 0 (a program's own status is shown by
// `echo "status $?"`). Where the document says that the place in a report differs from one build
// to another, a report's places match any place of the same form. A run of ntable whose output
// starts with its prompt runs on a terminal (tmux): the rest of the prompt's row is typed, then
// Enter, and the screen must show the lines given, the rows below blank.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/docs/document_text.h"
#include "tests/harness/command.h"
#include "tests/harness/manual_page.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using harness::quoted;
using docs_tests::joined;
using docs_tests::says_places_vary;
using docs_tests::with_places_as_forms;

struct example {
    std::string where;  // the document and the line of the command
    std::string command;
    std::vector<std::string> output;
    bool places_vary;
};

// The examples of one fenced block or one .EX ... .EE, which run one after the other in one folder.
using block = std::vector<example>;

// The examples in lines: "$ " starts a command line, every other line is output of the last one.
block examples_in(const std::vector<std::string>& lines, const std::string& where, int first_line,
                  bool places_vary) {
    block examples;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("$ ", 0) == 0) {
            examples.push_back({where + ":" + std::to_string(first_line + static_cast<int>(i)),
                                line.substr(2), {}, places_vary});
        } else if (examples.empty()) {
            throw std::runtime_error(where + ": output before any command line: " + line);
        } else {
            examples.back().output.push_back(line);
        }
    }
    if (examples.empty()) throw std::runtime_error(where + ": a block with no command line");
    return examples;
}

std::vector<block> readme_examples() {
    const std::vector<std::string> lines = docs_tests::readme_lines();
    const bool places_vary = says_places_vary(lines);
    std::vector<block> blocks;
    for (const auto& fenced : docs_tests::fenced_blocks(lines, "console"))
        blocks.push_back(examples_in(fenced.lines, "README.md", fenced.first_line, places_vary));
    return blocks;
}

// A line of an example as the page shows it: roff's escapes for the characters an example uses.
std::string page_text(const std::string& line, const std::string& where) {
    static const std::vector<std::pair<std::string, std::string>> escapes = {
        {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\&", ""}};
    std::string text;
    for (size_t at = 0; at < line.size();) {
        if (line[at] != '\\') {
            text += line[at++];
            continue;
        }
        bool known = false;
        for (const auto& [escape, character] : escapes) {
            if (line.compare(at, escape.size(), escape) == 0) {
                text += character;
                at += escape.size();
                known = true;
                break;
            }
        }
        if (!known) throw std::runtime_error(where + ": an escape the test does not know in: " + line);
    }
    return text;
}

std::vector<block> page_examples(const std::string& name) {
    const std::vector<std::string> body = harness::section(harness::page_lines(name), "EXAMPLES");
    const bool places_vary = says_places_vary(body);
    const std::string where = "man/man1/" + name + ".1 EXAMPLES";
    std::vector<block> blocks;
    std::vector<std::string> lines;
    bool inside = false;
    for (const auto& line : body) {
        if (line == ".EX") {
            inside = true;
            lines.clear();
        } else if (line == ".EE") {
            inside = false;
            blocks.push_back(examples_in(lines, where, 1, places_vary));
        } else if (inside) {
            lines.push_back(page_text(line, where));
        }
    }
    return blocks;
}

// Whether a command line runs the program: its name as a word of the shell.
bool runs(const std::string& command, const std::string& program) {
    return std::regex_search(command, std::regex("(^|[\\s|;&(])" + program + "($|[\\s|;&)<>])"));
}

bool runs_a_program(const std::string& command) {
    for (const auto& program : harness::all_programs())
        if (runs(command, program.name)) return true;
    return false;
}

// A folder of the six programs by name: links to the programs under test, or, where those run under
// an emulator, scripts that start them under it.
class program_folder {
public:
    program_folder() {
        for (const auto& program : harness::all_programs()) {
            const std::string path = folder_.path() + "/" + program.name;
            const std::string target = harness::program_path(program.name);
            if (!harness::emulated()) {
                fs::create_symlink(target, path);
                continue;
            }
            std::ofstream(path) << "#!/bin/sh\nexec " << quoted(harness::emulator()) << " " << quoted(target)
                                << " \"$@\"\n";
            chmod(path.c_str(), 0755);
        }
    }
    const std::string& path() const { return folder_.path(); }

private:
    harness::scratch_folder folder_;
};

// The command line as sh runs it: in the folder, with the programs first on the PATH.
std::string script(const example& run, const std::string& folder, const std::string& programs) {
    return "cd " + quoted(folder) + " && PATH=" + quoted(programs) + ":\"$PATH\" && " + run.command + "\n";
}

void expect_output(const example& run, std::string actual) {
    std::string expected = joined(run.output);
    if (run.places_vary) {
        actual = with_places_as_forms(actual);
        expected = with_places_as_forms(expected);
    }
    EXPECT_EQ(actual, expected) << harness::escaped(actual);
}

void run_through_pipes(const example& run, const std::string& folder, const std::string& programs) {
    auto result = harness::run_command({"sh", "-c", script(run, folder, programs)});
    EXPECT_EQ(result.status, 0);
    std::string output = std::regex_replace(result.output, std::regex("\r\n"), "\n");
    expect_output(run, output);
}

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;

void run_on_a_terminal(const example& run, const std::string& folder, const std::string& programs) {
    REQUIRE_TOOL("tmux");
    harness::scratch_folder scripts;
    const std::string job = scripts.path() + "/example.sh";
    std::ofstream(job) << "#!/bin/sh\n" << script(run, folder, programs);
    chmod(job.c_str(), 0755);
    harness::tmux_pane pane(screen_columns, screen_rows, job, {}, harness::tmux_pane::runs_on::this_machine);
    ASSERT_TRUE(pane.wait_for_prompt()) << joined(pane.screen());
    pane.type(run.output[0].substr(2));
    pane.press({"Enter"});
    EXPECT_EQ(pane.wait_for_exit(), 0);
    std::vector<std::string> screen = run.output;
    screen.resize(screen_rows);
    EXPECT_EQ(joined(pane.screen()), joined(screen));
}

void run_examples(const std::vector<block>& blocks) {
    ASSERT_FALSE(blocks.empty());
    program_folder programs;
    for (const auto& examples : blocks) {
        SCOPED_TRACE(examples.front().where);
        bool runs_one = false;
        for (const auto& run : examples) runs_one = runs_one || runs_a_program(run.command);
        EXPECT_TRUE(runs_one) << "a block of examples that runs none of the programs";
        harness::scratch_folder folder;
        for (const auto& run : examples) {
            SCOPED_TRACE(run.where + ": $ " + run.command);
            if (runs(run.command, "ntable") && !run.output.empty() && run.output[0].rfind("N=", 0) == 0)
                run_on_a_terminal(run, folder.path(), programs.path());
            else
                run_through_pipes(run, folder.path(), programs.path());
        }
    }
}

TEST(document_examples, of_the_readme_give_what_it_shows) { run_examples(readme_examples()); }

TEST(document_examples, of_each_manual_page_give_what_it_shows) {
    for (const auto& program : harness::all_programs()) {
        SCOPED_TRACE(program.name);
        run_examples(page_examples(program.name));
    }
}

}  // namespace
