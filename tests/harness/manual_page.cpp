/*
 * Loads a manual page's source as lines and cuts one section out of lines already loaded.
 */
#include "tests/harness/manual_page.h"

#include <fstream>

namespace harness {

std::string page_path(const std::string& name) { return DAYSTEP_SOURCE_DIR "/man/man1/" + name + ".1"; }

std::vector<std::string> page_lines(const std::string& name) {
    // A page that cannot be opened gives no lines and no error.
    std::ifstream file(page_path(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::string> body;
    bool inside = false;
    for (const auto& line : lines) {
        if (line.rfind(".SH", 0) == 0) {
            // Bare and quoted headings both match, but only whole; another heading ends the
            // section.
            inside = line == ".SH " + heading || line == ".SH \"" + heading + "\"";
            continue;
        }
        if (inside) body.push_back(line);
    }
    return body;
}

}  // namespace harness
