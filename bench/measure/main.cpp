// The benchmark driver: measures every row of the cases file whose program is built, against its
// limit (<references>/limits/<program>) and the floor, and writes the Markdown table to standard
// output and to <out>/results.md, leaving each row's callgrind profile in <out>/callgrind/.
//
// measure --programs DIR --dynamic DIR --references DIR --cases FILE --reasons FILE --sizes FILE
//         --installed DIR --processors "NAME ..." --out DIR --pairs N --libc NAME [--only PROGRAM]
//
// --installed holds each processor's programs as its download holds them, in <processor>/bin/.
#include <stdio.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "bench/measure/cases.h"
#include "bench/measure/pieces.h"
#include "bench/measure/side_by_side.h"
#include "bench/measure/table.h"
#include "bench/measure/tools.h"
#include "tests/harness/call_key.h"

namespace {

using namespace bench;

struct settings {
    std::string programs, dynamic, references, cases, reasons, sizes, installed, processors, out,
        libc;
    std::string only;  // when given, the rows of this program alone
    int pairs = 3000;
};

settings parse_arguments(int argc, char** argv) {
    settings given;
    // Each name points at the field it fills, so a new text option needs a field and an entry
    // here; --pairs is handled apart because it is a number. The pointers lead into the local
    // given and are used only before it is returned.
    std::map<std::string, std::string*> named = {{"--programs", &given.programs},
                                                 {"--dynamic", &given.dynamic},
                                                 {"--references", &given.references},
                                                 {"--cases", &given.cases},
                                                 {"--reasons", &given.reasons},
                                                 {"--sizes", &given.sizes},
                                                 {"--installed", &given.installed},
                                                 {"--processors", &given.processors},
                                                 {"--out", &given.out},
                                                 {"--libc", &given.libc},
                                                 {"--only", &given.only}};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--pairs")
            given.pairs = std::stoi(argv[i + 1]);
        else if (named.count(name) != 0)
            *named[name] = argv[i + 1];
        else
            throw std::runtime_error("unknown argument " + name);
    }
    return given;
}

// The tab-separated columns of each line of a list, less its comments.
std::vector<std::vector<std::string>> load_columns(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#') lines.push_back(pieces(std::stringstream(line), '\t'));
    return lines;
}

// Call kind, a tab, the reason a run makes it.
std::map<std::string, std::string> load_reasons(const std::string& path) {
    std::map<std::string, std::string> reasons;
    // A line without exactly two columns is passed over, and a kind listed twice keeps its later
    // reason.
    for (const std::vector<std::string>& column : load_columns(path))
        if (column.size() == 2) reasons[column[0]] = column[1];
    return reasons;
}

// -1 for a file that is not there.
long file_size(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

// Each processor's installed programs, in the order given, with the targets of the sizes file
// (processor, program, bytes before, the most share).
std::vector<processor_sizes> load_sizes(const settings& given,
                                        const std::vector<std::string>& programs) {
    // The first pass gives every processor an entry for each program, holding its size or -1. The
    // second only adds targets to entries that exist, so a line of the sizes file for another
    // processor or an unmeasured program changes nothing.
    std::vector<processor_sizes> sizes;
    for (const std::string& processor : pieces(std::stringstream(given.processors), ' ')) {
        processor_sizes found{processor, {}};
        for (const std::string& program : programs)
            found.programs[program].bytes =
                file_size(given.installed + "/" + processor + "/bin/" + program);
        sizes.push_back(found);
    }
    for (const std::vector<std::string>& column : load_columns(given.sizes)) {
        if (column.size() != 4) continue;
        for (processor_sizes& found : sizes) {
            auto program = found.programs.find(column[1]);
            if (found.processor != column[0] || program == found.programs.end()) continue;
            program->second.bytes_before = std::stol(column[2]);
            program->second.most_share = std::stod(column[3]);
        }
    }
    return sizes;
}

bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }


std::string machine_description() {
    std::string processor;
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    // The scan stops at the first model name, since the kernel repeats the line for each logical
    // processor. Adding 2 steps over the colon and the space after it: "model name : X" gives "X".
    // Where no line starts so, the name stays empty and the description begins with the comma.
    while (processor.empty() && std::getline(info, line))
        if (line.rfind("model name", 0) == 0) processor = line.substr(line.find(':') + 2);
    struct utsname system;
    uname(&system);
    return processor + ", Linux " + system.release;
}

// The kinds of a run's calls, less one of each call that the floor makes.
std::vector<std::string> beyond_the_floor(const std::vector<std::string>& calls,
                                          const std::vector<std::string>& floor_calls) {
    std::vector<std::string> kinds;
    for (const std::string& call : calls) kinds.push_back(harness::call_kind(call));
    // Each floor call takes away one matching kind, not all of them: write, write, exit_group
    // against a floor of exit_group leaves write, write. A floor call that the run does not make
    // takes away nothing.
    for (const std::string& call : floor_calls) {
        auto found = std::find(kinds.begin(), kinds.end(), harness::call_kind(call));
        if (found != kinds.end()) kinds.erase(found);
    }
    return kinds;
}

// Both lookups happen when the object is made, once in run. An empty path stands for a tool that
// was not found, which run lists in missing_tools.
struct tools_found {
    std::string valgrind = find_tool("valgrind");
    std::string strace = find_tool("strace");
};

// limit is "" for a row with none.
row_result measure_row(const bench_case& row, const std::string& program, bool reference,
                       const std::string& limit, const settings& given, const tools_found& tools,
                       const std::vector<std::string>& floor_calls) {
    // Progress goes to standard error because standard output carries the finished table.
    fprintf(stderr, "measuring %s\n", row.id().c_str());
    // One set of streams serves every measurement of the row, so the program, its limit and the
    // floor meet the same input and the same kind of output.
    row_streams streams(row.input_bytes(), row.output);
    row_result result;
    result.row = row;
    result.reference = reference;
    result.has_limit = !limit.empty();
    result.timing =
        time_side_by_side(streams, program, limit, given.references + "/floor", given.pairs);
    result.peak_memory_kb = streams.peak_memory_kb(program);
    result.floor_peak_memory_kb = streams.peak_memory_kb(given.references + "/floor");
    // The profile is named by the row's id, so rows that differ in program, line or output keep
    // their own; the limit's adds "-limit" to stay apart from the program's.
    result.instructions = count_instructions(streams, tools.valgrind, program,
                                             given.out + "/callgrind/" + row.id() + ".out");
    result.calls = trace_calls(streams, tools.strace, program, given.out + "/strace.log");
    result.beyond = beyond_the_floor(result.calls, floor_calls);
    if (result.has_limit) {
        result.limit_calls = trace_calls(streams, tools.strace, limit, given.out + "/strace.log");
        result.limit_instructions =
            count_instructions(streams, tools.valgrind, limit,
                               given.out + "/callgrind/" + row.id() + "-limit.out");
    }
    result.size_bytes = file_size(program);
    result.cxx_symbols = cxx_runtime_symbols_in(program);
    // Allocations and needed libraries come from the build of the same name in the --dynamic
    // directory, not from the file timed above. For a reference program neither is looked for, and
    // both fields keep their defaults.
    if (!reference) {
        const std::string dynamic = given.dynamic + "/" + row.program;
        result.allocations =
            count_allocations(streams, tools.valgrind, dynamic, given.out + "/memcheck.log");
        result.needed = libraries_needed_by(dynamic);
    }
    return result;
}

// The order matters: the directories are made before the measurements name files in them, the
// floor is traced before the rows because each row subtracts its calls, and the sizes come last
// because they cover only the programs measured.
int run(int argc, char** argv) {
    const settings given = parse_arguments(argc, argv);
    const tools_found tools;
    // The result is not looked at, since a directory left by an earlier run makes mkdir fail and
    // serves just as well. mkdir makes one level at a time, so the parent of --out must exist and
    // --out must come before its callgrind directory.
    mkdir(given.out.c_str(), 0755);
    mkdir((given.out + "/callgrind").c_str(), 0755);

    table_context context;
    context.machine = machine_description();
    context.libc = given.libc;
    context.pairs = given.pairs;
    context.reasons = load_reasons(given.reasons);
    if (tools.valgrind.empty()) context.missing_tools.push_back("valgrind");
    if (tools.strace.empty()) context.missing_tools.push_back("strace");

    std::vector<std::string> floor_calls;
    {
        // One trace of the floor serves every row: it only ends its process, so neither input nor
        // the kind of output changes its calls.
        row_streams streams("", output_target::pipe);
        floor_calls = trace_calls(streams, tools.strace, given.references + "/floor",
                                  given.out + "/strace.log");
    }
    context.floor_calls = floor_calls.size();

    std::vector<row_result> rows;
    for (const bench_case& row : load_cases(given.cases)) {
        if (!given.only.empty() && row.program != given.only) continue;
        const std::string reference = given.references + "/" + row.program;
        const std::string program = given.programs + "/" + row.program;
        const std::string limit = given.references + "/limits/" + row.program;
        // A reference program is preferred to a built one of the same name and is measured without
        // a limit. A built program gets its limit only when that file is executable. A program
        // found in neither place is noted once, however many rows name it, and the run goes on.
        if (executable(reference)) {
            rows.push_back(measure_row(row, reference, true, "", given, tools, floor_calls));
        } else if (executable(program)) {
            rows.push_back(measure_row(row, program, false, executable(limit) ? limit : "", given,
                                       tools, floor_calls));
        } else if (std::find(context.not_built.begin(), context.not_built.end(), row.program) ==
                   context.not_built.end()) {
            context.not_built.push_back(row.program);
        }
    }

    context.sizes = load_sizes(given, programs_measured(rows));

    const std::string table = render_table(rows, context);
    // The unnamed stream is closed at the end of this statement, so the file is written before the
    // table goes to standard output.
    std::ofstream(given.out + "/results.md") << table;
    fputs(table.c_str(), stdout);
    return 0;
}

}  // namespace

// An exception from any step of run ends here as one line on standard error and status 1. The
// table is written only at the end, so a row that throws leaves none of it on standard output.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        fprintf(stderr, "measure: %s\n", error.what());
        return 1;
    }
}
