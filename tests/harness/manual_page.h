// A manual page's source as the document tests read it: its lines, and the lines of one section.
#pragma once

#include <string>
#include <vector>

namespace harness {

// man/man1/NAME.1 in the source tree.
std::string page_path(const std::string& name);

std::vector<std::string> page_lines(const std::string& name);

// The lines of one section, from its .SH heading up to the next one.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& heading);

}  // namespace harness
