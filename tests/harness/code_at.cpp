/*
 * Finds an instruction by running binutils through the shell and parsing their text: nm gives the
 * address of the image start, the offset is added to it, and objdump lists the few bytes from
 * there. A tool that cannot run yields no matching line, so the caller gets an empty string.
 */
#include "tests/harness/code_at.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>

#include "tests/harness/processors.h"

namespace harness {
namespace {

std::string output_of(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// False where nm or the symbol is missing; a position-independent program's image starts at 0.
bool image_start(const std::string& program, unsigned long* start) {
    std::istringstream lines(
        output_of(binutils_for(program, "nm") + " '" + program + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        // The match takes in the space before the name, 19 characters in all, so that a longer
        // symbol with the same ending is passed over; strtoul stops at the space after the
        // address.
        if (line.size() > 19 && line.compare(line.size() - 19, 19, " __executable_start") == 0) {
            *start = strtoul(line.c_str(), nullptr, 16);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string instruction_at(const std::string& program, unsigned long offset) {
    unsigned long image = 0;
    if (!image_start(program, &image)) return "";
    char address[32];
    snprintf(address, sizeof address, "%lx", image + offset);
    // Room for the longest instruction, so that the first one is listed whole.
    char range[96];
    snprintf(range, sizeof range, " --start-address=0x%lx --stop-address=0x%lx", image + offset,
             image + offset + 16);
    // A line of the listing: "  ADDRESS:<tab>BYTES<tab>MNEMONIC OPERANDS".
    std::istringstream lines(output_of(binutils_for(program, "objdump") + " -d" + range + " '" +
                                       program + "' 2>/dev/null"));
    // With the image at 400000 and offset 1234, both hexadecimal, this is "401234:" and a tab,
    // which objdump's headings and labels do not match.
    const std::string start = std::string(address) + ":\t";
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, start.size(), start) != 0) continue;
        size_t mnemonic = line.find('\t', at + start.size());
        if (mnemonic == std::string::npos) return "";
        std::istringstream words(line.substr(mnemonic + 1));
        std::string word;
        words >> word;
        return word;
    }
    return "";
}

}  // namespace harness
