/*
 * Runs DOS cases in one DOSBox session and brings their results back to the host. run_cases builds
 * a temporary drive C, has case_line write a case's files and its line of CASES.TXT, and starts
 * the runner through run_batch. RESULTS.TXT is then parsed line by line. Cases and results are
 * matched by position alone, and the case's number, counted from 1, names its files on the drive.
 */
#include "tests/harness/dosbox_session.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "console/dos/system/dos_vectors.h"
#include "tests/harness/run_program.h"

namespace harness::dosbox {

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as an empty string, so a RESULTS.TXT that was not created
// shows up in run_cases as too few results.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// DOSBox without a window, a sound card or a speed limit.
const char* const configuration =
    "[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n[speaker]\n"
    "pcspeaker=false\n[dos]\nkeyboardlayout=none\n";

// Has side effects besides the returned line: it copies the program and writes the input files
// that the line names. The runner splits the line at blanks into five words, so a word with
// nothing to say is "-" and not empty, and the names must hold no blanks.
std::string case_line(const dos_case& c, size_t number, const fs::path& drive_c) {
    const std::string n = std::to_string(number);
    const std::string name = fs::path(c.program).filename().string();
    fs::create_directories(drive_c / c.folder);
    // Several cases may run the same program from the same folder; the first copy serves them all.
    fs::copy_file(c.program, drive_c / c.folder / name, fs::copy_options::skip_existing);
    const std::string program = c.folder.empty() ? name : c.folder + "\\" + name;
    std::string input = "-";
    if (c.input == input_from::file) {
        write_file(drive_c / ("IN" + n + ".TXT"), c.input_bytes);
        input = "<IN" + n + ".TXT";
    } else if (c.input == input_from::keys) {
        write_file(drive_c / ("KEY" + n + ".TXT"), c.input_bytes);
        input = "@KEY" + n + ".TXT";
    }
    // Key words go out low byte first, as the runner reads them into memory: 1E61h becomes the
    // bytes 61h 1Eh. With a file as input, case 3 gets "<IN3.TXT#KEY3.KEY"; otherwise "#KEY3.KEY"
    // replaces whatever input was chosen above.
    if (!c.key_words.empty()) {
        std::string words;
        for (uint16_t word : c.key_words) words += {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
        write_file(drive_c / ("KEY" + n + ".KEY"), words);
        input = (c.input == input_from::file ? input : "") + "#KEY" + n + ".KEY";
    }
    // For case 3, "file" gives ">OUT3.TXT", which run_cases reads back by that name; other text
    // except "closed" is passed on as a name, so "NUL" gives ">NUL".
    const std::string output = c.output == "file"     ? ">OUT" + n + ".TXT"
                               : c.output == "closed" ? "-"
                                                      : ">" + c.output;
    std::string fault = "-";
    if (c.fault == raised_fault::ctrl_c) fault = "ctrl-c";
    if (c.fault == raised_fault::critical_error) fault = "critical=" + std::to_string(c.critical_code);
    if (c.fault == raised_fault::report_kept) fault = "report-kept";
    if (c.fault == raised_fault::ctrl_c_at_write) fault = "ctrl-c-write";
    if (c.fault == raised_fault::device_answered) {
        std::ostringstream hex;
        hex << "device=" << std::hex << c.device_information;
        fault = hex.str();
    }
    std::string stack = "-";
    // A negative stack_low leaves the word "-", and the runner then scans no stack. The offset is
    // written in hexadecimal because the runner reads it in base 16.
    if (c.stack_low >= 0) {
        std::ostringstream hex;
        hex << std::hex << c.stack_low;
        stack = hex.str();
    }
    return program + " " + input + " " + output + " " + fault + " " + stack + "\r\n";
}

// The runner prints an empty list as "-". In base 16, "23,24" gives 35 and 36.
std::vector<int> numbers(const std::string& list, int base) {
    std::vector<int> values;
    if (list == "-") return values;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) values.push_back(std::stoi(item, nullptr, base));
    return values;
}

// "410D" gives the two bytes 41h and 0Dh; a last digit without a partner is dropped.
std::string bytes_of_hex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// One line of RESULTS.TXT: words KEY=VALUE.
dos_result parse_result(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::stringstream words(line);
    std::string word;
    // Splitting at white space also removes the carriage return that getline leaves at the line's
    // end. The output cannot break the split, since it comes as hexadecimal digits.
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    auto field = [&](const char* key) {
        auto found = fields.find(key);
        if (found == fields.end()) throw std::runtime_error("a result without " + std::string(key));
        return found->second;
    };
    // "-" becomes -1, so exit_call is -1 when the program made no 4Ch call.
    auto number = [&](const char* key, int base = 10) {
        const std::string value = field(key);
        return value == "-" ? -1 : std::stoi(value, nullptr, base);
    };
    dos_result r;
    r.status = number("status");
    r.ending = number("ending");
    r.exit_call = number("exit_call");
    r.write_sizes = numbers(field("writes"), 10);
    // The runner prints the full count of writes but at most max_writes sizes, so a difference
    // means that the list was cut and cannot be compared.
    if (static_cast<int>(r.write_sizes.size()) != number("write_count"))
        throw std::runtime_error("more 40h calls than the runner keeps: " + field("write_count"));
    r.vector_sets = numbers(field("sets"), 16);
    r.reports = number("reports");
    r.early_reports = number("early_reports");
    r.not_back = numbers(field("not_back"), 16);
    r.stack_touched = number("stack_touched", 16);
    r.fault_raised = number("fault_raised") != 0;
    r.ctrl_c_returned = number("ctrl_c_returned") != 0;
    r.critical_answer = number("critical_answer");
    r.handler_calls = numbers(field("handler_calls"), 16);
    r.device_information = number("device_information", 16);
    r.break_raised = number("break_raised") != 0;
    r.break_returned_intact = number("break_returned_intact") != 0;
    r.keys_past_end = number("keys_past_end");
    r.keys_untaken = number("keys_untaken");
    r.output_overflow = number("output_overflow") != 0;
    r.output = bytes_of_hex(field("output"));
    return r;
}

}  // namespace

// Looks in the listing beside the program, its name with the last four characters replaced by
// ".SYM". The first entry with the name wins; -1 means that there is no such entry or no listing.
long symbol(const std::string& program, const std::string& name) {
    std::ifstream list(program.substr(0, program.size() - 4) + ".SYM");
    std::string line;
    while (std::getline(list, line)) {
        std::smatch match;
        // Matches a hexadecimal value, an optional second number, one letter and the name:
        // "00001a20 T stack_top" gives 1A20h.
        static const std::regex entry("^([0-9a-f]+) (?:[0-9a-f]+ )?[A-Za-z] (.*)$");
        if (std::regex_match(line, match, entry) && match[2] == name)
            return std::stol(match[1], nullptr, 16);
    }
    return -1;
}

stack_layout stack_of(const std::string& program) {
    return {symbol(program, "stack_bottom"), symbol(program, "stack_top")};
}

// The folder must already hold the directory "c". The batch text must end with a line break, since
// "exit" is appended directly to it.
run_result run_batch(const std::string& folder, const std::string& batch, int timeout_ms) {
    const fs::path drive_c = fs::path(folder) / "c";
    // The batch file's last line ends DOSBox, which would otherwise wait for ever.
    write_file(drive_c / "RUN.BAT", batch + "exit\r\n");
    write_file(fs::path(folder) / "dosbox.conf", configuration);
    run_options dosbox_run;
    dosbox_run.input = input_kind::null_device;
    // SDL's dummy drivers let DOSBox run on a machine without a display or a sound device.
    dosbox_run.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + folder};
    // The -c commands run in order, so the drive is mounted before "c:" selects it. The last -c
    // stands bare and needs one more word after it as its command.
    dosbox_run.launcher = {"dosbox", "-conf", (fs::path(folder) / "dosbox.conf").string(), "-noconsole",
                           "-c", "mount c " + drive_c.string(), "-c", "c:", "-c"};
    dosbox_run.timeout_ms = timeout_ms;
    return run("RUN.BAT", dosbox_run);
}

std::vector<dos_result> run_cases(const std::vector<dos_case>& cases,
                                  const session_options& options) {
    // An array and not a pointer to a literal, because mkdtemp writes the unique name over the X
    // characters.
    char folder_template[] = "/tmp/daystep-dosbox-XXXXXX";
    if (mkdtemp(folder_template) == nullptr) throw std::runtime_error("mkdtemp failed");
    const fs::path folder = folder_template;
    const fs::path drive_c = folder / "c";
    fs::create_directory(drive_c);
    fs::copy_file(options.runner, drive_c / "RUNNER.EXE");
    std::string list;
    for (size_t i = 0; i < cases.size(); ++i) list += case_line(cases[i], i + 1, drive_c);
    write_file(drive_c / "CASES.TXT", list);
    std::string batch;
    if (!options.floppy_image.empty())
        batch += "imgmount a " + options.floppy_image + " -t floppy\r\n";
    batch += "RUNNER.EXE\r\n";
    const run_result session = run_batch(folder.string(), batch, options.timeout_ms);

    std::vector<dos_result> results;
    std::stringstream lines(read_file(drive_c / "RESULTS.TXT"));
    std::string line;
    while (std::getline(lines, line)) results.push_back(parse_result(line));
    // A crash or a timeout in the session shows here as missing results. The throw comes before
    // remove_all, so the folder stays for inspection; the same holds when parse_result throws on
    // an incomplete line.
    if (results.size() != cases.size()) {
        throw std::runtime_error(
            std::to_string(results.size()) + " results for " + std::to_string(cases.size()) +
            " cases (DOSBox status " + std::to_string(session.status) +
            (session.timed_out ? ", timed out" : "") + "); the session is kept in " +
            folder.string() + "; DOSBox printed: " + escaped(session.out + session.err));
    }
    // The numbers must agree with those given to case_line, and the files must be read before the
    // folder is removed.
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].output == "file")
            results[i].output_file = read_file(drive_c / ("OUT" + std::to_string(i + 1) + ".TXT"));
    fs::remove_all(folder);
    return results;
}

// Builds a list in the form of dos_result's vector_sets: the given vectors first, then the saved
// ones in their table's order. The order matters, as the runner records the 25h calls in the order
// they come.
std::vector<int> vector_sets(const std::vector<int>& installed) {
    std::vector<int> sets = installed;
    sets.insert(sets.end(), std::begin(dos::system::saved_vectors),
                std::end(dos::system::saved_vectors));
    return sets;
}

}  // namespace harness::dosbox
