/*
 * Runs lintian on one package and sorts what it prints, line by line, into a count of the expected
 * override and the text of other errors, warnings and overrides.
 */
#include "tests/harness/lintian.h"

#include <regex>
#include <sstream>

#include "tests/harness/command.h"

namespace harness {

lintian_findings lintian_findings_of(const std::string& package) {
    lintian_findings found;
    found.output = run_command({"lintian", "--show-overrides", package}).output;
    const std::regex tag_line("^([EWO]): daystep[^:]*: ([a-z0-9-]+)");
    std::istringstream lines(found.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch tag;
        // Lines of other severities match nothing and stay only in output.
        if (!std::regex_search(line, tag, tag_line)) continue;
        if (tag[1] == "O" && tag[2] == "statically-linked-binary") {
            ++found.overridden;
        } else {
            found.unexpected += line + "\n";
        }
    }
    return found;
}

}  // namespace harness
