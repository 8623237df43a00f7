/*
 * Turns finished measurements into one Markdown report, held as a string; nothing here runs a
 * program or writes a file. The renderer writes the introduction, then one line per row built from
 * small cell functions, then the file sizes, the reasons for system calls, the missed targets and
 * the notes on what was not measured. The cells and the list of misses test the same fields
 * separately, so a threshold changed in one place must be changed in the other, or a cell's mark
 * and the list will disagree. A figure of -1 means not measured and counts neither as met nor as
 * missed. The benchmark's own reference rows show figures but are held to no targets.
 */
#include "bench/measure/table.h"

#include <stdio.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace bench {
namespace {

// 65,536 bytes, an exclusive limit: a program of exactly this size misses it, both in its cell and
// in the list of misses.
constexpr long size_limit = 64 * 1024;

// Takes a value of zero or more. A minus sign would count as a digit in the grouping, so the -1
// markers are tested for before a figure gets here.
std::string grouped(long value) {
    std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever the digits still to come are a multiple of three. For 1234567 that
        // is before index 1 (six left) and index 4 (three left), giving 1,234,567; the test on i
        // keeps a comma from leading a number such as 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string fixed(double value, int decimals) {
    char text[32];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// " ✓" or " ✗", to follow a figure.
std::string verdict(bool met) { return met ? " ✓" : " ✗"; }

// The most bytes a program's file may take on its processor.
long most_bytes(const program_size& size) {
    // The cast drops the fraction, so the limit rounds down: a share of 0.5 of 1,001 bytes allows
    // 500, and 501 misses.
    return static_cast<long>(static_cast<double>(size.bytes_before) * size.most_share);
}

// A share of zero means no target and counts as met. An unbuilt program's -1 would pass as well,
// so callers rule that out first.
bool size_met(const program_size& size) {
    return size.most_share == 0 || size.bytes <= most_bytes(size);
}

// With 9,000 bytes now, 20,000 before and a share of 0.5, the cell reads "9,000 B ✓ ≤ 10,000 (50%
// of 20,000)".
std::string installed_size_cell(const program_size& size) {
    if (size.bytes < 0) return "not built";
    std::string text = grouped(size.bytes) + " B";
    if (size.most_share > 0)
        text += verdict(size_met(size)) + " ≤ " + grouped(most_bytes(size)) + " (" +
                fixed(size.most_share * 100, 0) + "% of " + grouped(size.bytes_before) + ")";
    return text;
}

// A call kind without its arguments: "rt_sigaction(SIGINT)" gives "rt_sigaction".
std::string call_name(const std::string& kind) { return kind.substr(0, kind.find('(')); }

// "rt_sigaction ×6, fstat ×2, read": names in the order they first appear, with their counts.
std::string call_summary(const std::vector<std::string>& kinds) {
    // The vector keeps the order of first appearance, which the map, sorted by name, would lose.
    std::vector<std::string> names;
    std::map<std::string, int> counts;
    for (const std::string& kind : kinds) {
        std::string name = call_name(kind);
        // Indexing creates a missing count at zero, so the old value is zero just once per name,
        // and that is when the name is listed.
        if (counts[name]++ == 0) names.push_back(name);
    }
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
        if (counts[name] > 1) text += std::string(" ×") + std::to_string(counts[name]);
    }
    return text.empty() ? "none" : text;
}

// Looks up the whole kind, arguments included, not the shortened name shown in the cell: a reason
// for one signal's rt_sigaction does not cover another's. No calls beyond the floor's counts as
// explained.
bool calls_explained(const row_result& result, const table_context& context) {
    for (const std::string& kind : result.beyond)
        if (context.reasons.count(kind) == 0) return false;
    return true;
}

// Shows the first run's outcome; the consistency flag stands for the others. The status is printed
// without a mark, since no expected status is compared here.
std::string result_cell(const row_result& result) {
    std::string text = std::string("status ") + std::to_string(result.timing.first.status) + ", " +
                       grouped(static_cast<long>(result.timing.first.out.size())) + " bytes";
    if (!result.timing.first.err.empty()) text += ", standard error not empty ✗";
    if (!result.timing.consistent) text += ", runs differ ✗";
    return text;
}

std::string time_cell(const row_result& result) {
    const comparison& timing = result.timing;
    // The medians are nanoseconds divided by 1000 to give µs. The ratio is the median of the
    // rounds' own ratios, so it need not equal the quotient of the two medians printed beside it.
    std::string text = fixed(timing.over_floor, 2) + " x (" +
                       fixed(static_cast<double>(timing.program_median_ns) / 1000, 0) + " / " +
                       fixed(static_cast<double>(timing.floor_median_ns) / 1000, 0) + " µs)";
    if (result.row.time_target > 0)
        text += verdict(timing.over_floor <= result.row.time_target) + " ≤ " +
                fixed(result.row.time_target, 2);
    return text;
}

// Where the limit's run is not the program's: its bytes, status, standard error or calls.
std::vector<std::string> limit_differences(const row_result& result) {
    std::vector<std::string> found;
    // An empty result also stands for a row without a limit, so a caller that reads empty as "the
    // same" must check for the limit itself.
    if (!result.has_limit) return found;
    const run_outcome& program = result.timing.first;
    const run_outcome& limit = result.timing.limit_first;
    if (limit.out != program.out) found.push_back("the limit writes other bytes");
    if (limit.status != program.status) found.push_back("the limit ends with another status");
    if (limit.err != program.err) found.push_back("the limit writes another standard error");
    const std::vector<std::string>& calls = result.calls;
    const std::vector<std::string>& limit_calls = result.limit_calls;
    // Runs to the longer list's length, so that a call which only one side makes is found too and
    // the other side is given as "none".
    for (size_t i = 0; i < std::max(calls.size(), limit_calls.size()); ++i) {
        if (i < calls.size() && i < limit_calls.size() && calls[i] == limit_calls[i]) continue;
        // Positions are counted from 1. With execve, read, write against execve, write this gives
        // "call 2 is `read`, the limit's `write`".
        found.push_back("call " + std::to_string(i + 1) + " is " +
                        (i < calls.size() ? "`" + calls[i] + "`" : "none") + ", the limit's " +
                        (i < limit_calls.size() ? "`" + limit_calls[i] + "`" : "none"));
        // Only the first mismatch is reported: one extra call shifts all that follow, and each
        // would then appear to differ.
        break;
    }
    return found;
}

// Has meaning only when the row has a limit and its target is above zero. Callers check both
// first, since against a target of 0 any positive ratio would miss.
bool over_limit_met(const row_result& result) {
    return result.timing.over_limit <= result.row.limit_target;
}

// A row without a limit gets an empty cell; a limit without a target shows its ratio unmarked.
std::string over_limit_cell(const row_result& result) {
    if (!result.has_limit) return "";
    std::string text = fixed(result.timing.over_limit, 3) + " x";
    if (result.row.limit_target > 0)
        text += verdict(over_limit_met(result)) + " ≤ " + fixed(result.row.limit_target, 2);
    return text;
}

std::string limit_cell(const row_result& result) {
    if (!result.has_limit) return "";
    const comparison& timing = result.timing;
    std::string text = fixed(timing.limit_over_floor, 2) + " x (" +
                       fixed(static_cast<double>(timing.limit_median_ns) / 1000, 0) + " µs)";
    if (result.limit_instructions >= 0)
        text += ", " + grouped(result.limit_instructions) + " instructions";
    // The mark here judges whether the limit does the same work as the program, not how fast it
    // is: one difference is enough for ✗, and all those found are spelled out.
    const std::vector<std::string> differences = limit_differences(result);
    if (differences.empty()) return text + ", the same bytes, status and calls ✓";
    for (const std::string& difference : differences) text += ", " + difference;
    return text + " ✗";
}

std::string instructions_cell(const row_result& result) {
    if (result.instructions < 0) return "not measured";
    std::string text = grouped(result.instructions);
    // The target itself is allowed, matching the strict comparison in the list of misses.
    if (result.row.instruction_target > 0)
        text += verdict(result.instructions <= result.row.instruction_target) + " ≤ " +
                grouped(result.row.instruction_target);
    return text;
}

std::string calls_cell(const row_result& result, const table_context& context) {
    // A measured run holds at least its execve, so an empty list can only mean that no trace was
    // taken.
    if (result.calls.empty()) return "not measured";
    // The number counts every call, while the names are only those beyond the floor's: five calls
    // with a read and a write beyond it give "5: read, write".
    std::string text = std::to_string(result.calls.size()) + ": " + call_summary(result.beyond);
    if (!result.reference) text += verdict(calls_explained(result, context));
    return text;
}

std::string memory_cell(const row_result& result) {
    if (result.peak_memory_kb < 0) return "not measured";
    return std::to_string(result.peak_memory_kb) + " KB (floor " +
           std::to_string(result.floor_peak_memory_kb) + ")";
}

std::string size_cell(const row_result& result) {
    std::string text = grouped(result.size_bytes) + " B";
    if (!result.reference) text += verdict(result.size_bytes < size_limit);
    return text;
}

// The only target is zero allocations, so a single one is marked as missed.
std::string allocations_cell(const row_result& result) {
    if (result.reference) return "";
    if (result.allocations < 0) return "not measured";
    return grouped(result.allocations) + verdict(result.allocations == 0);
}

// Either sign is enough: a C++ library among those the dynamic build needs, or C++ run-time
// symbols in the measured binary. Names are matched by substring, so a version suffix such as in
// libstdc++.so.6 does not matter.
bool needs_cxx_library(const row_result& result) {
    for (const std::string& library : result.needed)
        if (library.find("libstdc++") != std::string::npos ||
            library.find("libgcc_s") != std::string::npos)
            return true;
    return !result.cxx_symbols.empty();
}

std::string runtime_cell(const row_result& result) {
    if (result.reference) return "";
    if (!needs_cxx_library(result)) return "none ✓";
    std::string text;
    // Once the check fails, every needed library is listed, including those that are not C++ ones.
    for (const std::string& library : result.needed) text += library + " ";
    for (const std::string& symbol : result.cxx_symbols) text += symbol + " ";
    return text + "✗";
}

std::string input_cell(const bench_case& row) {
    std::string text = row.has_input ? "`" + row.line + "`" : "none";
    if (row.has_input && row.output == output_target::terminal) text += " typed";
    return text + " (" + row.work + ")";
}

std::string output_cell(const bench_case& row) {
    return row.output == output_target::null_device ? "/dev/null" : output_name(row.output);
}

// The figures of a row that miss their targets, for the list under the table.
std::vector<std::string> misses(const row_result& result, const table_context& context) {
    std::vector<std::string> missed;
    if (result.reference) return missed;
    const bench_case& row = result.row;
    // Zero stands for no target; without the first test, every row lacking one would be listed as
    // a miss.
    if (row.time_target > 0 && result.timing.over_floor > row.time_target)
        missed.push_back(std::string("time ") + fixed(result.timing.over_floor, 2) + " x > " +
                         fixed(row.time_target, 2));
    if (result.has_limit && row.limit_target > 0 && !over_limit_met(result))
        missed.push_back(std::string("time ") + fixed(result.timing.over_limit, 3) +
                         " x its limit's > " + fixed(row.limit_target, 2));
    for (const std::string& difference : limit_differences(result)) missed.push_back(difference);
    // An unmeasured -1 cannot exceed a positive target, so it is not reported; the same holds for
    // allocations below.
    if (row.instruction_target > 0 && result.instructions > row.instruction_target)
        missed.push_back(std::string("instructions ") + grouped(result.instructions) + " > " +
                         grouped(row.instruction_target));
    // One entry per occurrence: a kind made twice without a known reason is listed twice.
    for (const std::string& kind : result.beyond)
        if (context.reasons.count(kind) == 0) missed.push_back("unexplained call " + kind);
    if (result.size_bytes >= size_limit) missed.push_back(std::string("size ") + grouped(result.size_bytes));
    if (result.allocations > 0) missed.push_back(grouped(result.allocations) + " heap allocations");
    if (needs_cxx_library(result)) missed.push_back("C++ run-time library");
    if (!result.timing.consistent) missed.push_back("runs gave different results");
    return missed;
}

}  // namespace

// The linear search keeps the rows' order, which a set would not, and a program with several
// inputs appears once.
std::vector<std::string> programs_measured(const std::vector<row_result>& rows) {
    std::vector<std::string> programs;
    for (const row_result& result : rows)
        if (!result.reference && std::find(programs.begin(), programs.end(), result.row.program) ==
                                     programs.end())
            programs.push_back(result.row.program);
    return programs;
}

std::string render_table(const std::vector<row_result>& rows, const table_context& context) {
    std::ostringstream out;
    out << "Release programs: static, " << context.libc << ". " << context.machine << ". "
        << context.pairs << " rounds, in each of which the program, its limit (a program of the "
        << "benchmark's own that makes the row's system calls in the same order and writes the "
        << "same bytes, with no layer and no C library) and the floor (a static program whose "
        << "entry point only calls exit) each run once, timed on its own, in an order turned by "
        << "one each round; each time over another is the median of the rounds' ratios, beside the "
        << "median time per run; standard input from a file, standard output to a pipe drained "
        << "after the run, an empty environment. Instructions are user-space instructions "
        << "(callgrind); system calls count execve (strace -f), the floor makes "
        << context.floor_calls << "; heap allocations are counted by memcheck on the dynamically "
        << "linked glibc build.\n\n";

    out << "| program | input | output | result | time per run vs the floor | vs its limit | its "
           "limit vs the floor | user-space instructions"
        << " | system calls: all, and those beyond the floor's | peak memory | size | heap "
        << "allocations | C++ run-time |\n";
    // Thirteen columns: the header, this separator and the cells written in the loop below must
    // keep the same number and order.
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const row_result& result : rows) {
        out << "| " << result.row.program << " | " << input_cell(result.row) << " | "
            << output_cell(result.row) << " | " << result_cell(result) << " | " << time_cell(result)
            << " | " << over_limit_cell(result) << " | " << limit_cell(result) << " | "
            << instructions_cell(result) << " | " << calls_cell(result, context) << " | "
            << memory_cell(result) << " | " << size_cell(result) << " | "
            << allocations_cell(result) << " | " << runtime_cell(result) << " |\n";
    }

    if (!context.sizes.empty()) {
        out << "\nEach program's file on each Linux processor, as its download holds it (installed "
            << "stripped):\n\n| program |";
        for (const processor_sizes& sizes : context.sizes) out << " " << sizes.processor << " |";
        out << "\n|---|";
        for (size_t i = 0; i < context.sizes.size(); ++i) out << "---|";
        out << "\n";
        for (const std::string& program : programs_measured(rows)) {
            out << "| " << program << " |";
            // The lookup throws when a processor has no entry for a measured program, so a program
            // that was not built there still needs one, with its bytes left at -1.
            for (const processor_sizes& sizes : context.sizes)
                out << " " << installed_size_cell(sizes.programs.at(program)) << " |";
            out << "\n";
        }
    }

    // Gathers, for each kind of call, the programs that make it. The set keeps a program with
    // several rows from being named twice, and reference rows are left out, so their calls need no
    // reason.
    std::map<std::string, std::set<std::string>> made_by;
    for (const row_result& result : rows)
        if (!result.reference)
            for (const std::string& kind : result.beyond) made_by[kind].insert(result.row.program);
    out << "\n| system call | why the run makes it | made by |\n|---|---|---|\n";
    for (const auto& [kind, programs] : made_by) {
        // Searches without inserting, as the context is const, and a kind without a reason still
        // gets its line, marked ✗.
        auto reason = context.reasons.find(kind);
        out << "| `" << kind << "` | "
            << (reason != context.reasons.end() ? reason->second : "✗ no reason known") << " | ";
        bool first = true;
        for (const std::string& program : programs) {
            out << (first ? "" : ", ") << program;
            first = false;
        }
        out << " |\n";
    }

    // Collected before anything is printed, because the heading and the closing sentence depend on
    // whether the list is empty.
    std::vector<std::string> missed_lines;
    for (const row_result& result : rows) {
        std::vector<std::string> missed = misses(result, context);
        if (missed.empty()) continue;
        // Joins a row's misses into one line, such as "prog none (work) to /dev/null: time 1.30 x
        // > 1.20; size 70,000;".
        std::string line = result.row.program + " " + input_cell(result.row) + " to " +
                           output_cell(result.row) + ":";
        for (const std::string& miss : missed) line += " " + miss + ";";
        missed_lines.push_back(line);
    }
    // File sizes belong to a program and processor, not to a row, so they are checked apart from
    // the rows' misses. Unbuilt programs are skipped.
    for (const processor_sizes& sizes : context.sizes)
        for (const auto& [program, size] : sizes.programs)
            if (size.bytes >= 0 && !size_met(size))
                missed_lines.push_back(program + " on " + sizes.processor + ": size " +
                                       grouped(size.bytes) + " > " + grouped(most_bytes(size)) + ";");
    out << "\n";
    if (!missed_lines.empty()) out << "Targets missed:\n\n";
    for (const std::string& line : missed_lines) out << "- " << line << "\n";
    // This speaks only for what was measured; the notes that follow name the programs and tools
    // whose figures are absent.
    if (missed_lines.empty()) out << "Every target is met.\n";
    if (!context.not_built.empty()) {
        out << "\nNot built yet, so not measured:";
        for (const std::string& program : context.not_built) out << " " << program;
        out << ".\n";
    }
    for (const std::string& tool : context.missing_tools)
        out << "\n!!! " << tool << " is not installed: its columns are not measured.\n";
    return out.str();
}

}  // namespace bench
