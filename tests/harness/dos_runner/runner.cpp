// The DOS test runner: runs every case of CASES.TXT in one DOS session and writes one line per case
// to RESULTS.TXT. A case line holds five words:
//   PROGRAM INPUT OUTPUT FAULT STACK
//   INPUT   <NAME: standard input from the file; @NAME: the console, typed with NAME's bytes as keys;
//           #NAME: the console, typed with NAME's key words (two bytes each, low first: what
//           interrupt 16h function 00h returns; FFFFh is Ctrl-Break); <NAME#KEYS: standard input
//           from NAME and the keyboard typed with KEYS's key words (a program that reads the
//           keyboard itself); -: standard input closed
//   OUTPUT  >NAME: standard output to NAME (a file, CON or NUL), created; -: standard output
//           closed
//   FAULT   -, ctrl-c (at the next read), ctrl-c-write (as the next write on handle 1 starts),
//           critical=CODE (at the next write on handle 1), report-kept (the report's characters
//           kept by the runner, not handed to DOS), or device=HHHH (function 4400h on handle 1
//           answered with the hexadecimal word HHHH)
//   STACK   -, or the hexadecimal offset in the program's stack segment where its stack room begins
// A result line is words KEY=VALUE (see write_result); the output bytes come last, in hexadecimal.
#include <stdint.h>

#include "tests/harness/dos_runner/dos.h"
#include "tests/harness/dos_runner/hooks.h"

extern "C" {
void install_hooks();
void remove_hooks();
}

namespace {

char case_text[16384];
uint16_t case_text_length;
char result_line[output_room * 2 + max_writes * 4 + 512];
uint16_t result_length;

struct case_line {
    char* program;
    char* input;
    char* output;
    char* fault;
    char* stack;
};

// The next word of the case text from at, ended with a zero byte in place.
char* next_word(uint16_t& at) {
    while (at < case_text_length && (case_text[at] == ' ' || case_text[at] == '\t')) ++at;
    char* word = &case_text[at];
    while (at < case_text_length && case_text[at] != ' ' && case_text[at] != '\t' &&
           case_text[at] != '\r' && case_text[at] != '\n')
        ++at;
    const bool line_end = at >= case_text_length || case_text[at] == '\r' || case_text[at] == '\n';
    if (at < case_text_length) case_text[at++] = 0;
    if (line_end)
        while (at < case_text_length && (case_text[at] == '\r' || case_text[at] == '\n')) ++at;
    return word;
}

bool same_text(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

bool starts_with(const char* text, const char* prefix) {
    while (*prefix != 0)
        if (*text++ != *prefix++) return false;
    return true;
}

uint16_t number(const char* text, uint16_t base) {
    uint16_t value = 0;
    for (; *text != 0; ++text) {
        const char c = *text;
        const uint16_t digit = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = static_cast<uint16_t>(value * base + digit);
    }
    return value;
}

void put(const char* text) {
    while (*text != 0) result_line[result_length++] = *text++;
}

void put_decimal(int32_t value) {
    if (value < 0) {
        result_line[result_length++] = '-';
        value = -value;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) result_line[result_length++] = digits[--count];
}

void put_hex_byte(uint8_t value) {
    const char* const digits = "0123456789ABCDEF";
    result_line[result_length++] = digits[value >> 4];
    result_line[result_length++] = digits[value & 15];
}

void put_hex_word(uint16_t value) {
    put_hex_byte(static_cast<uint8_t>(value >> 8));
    put_hex_byte(static_cast<uint8_t>(value));
}

uint16_t open_file(const char* name, uint8_t mode) {
    dos_result opened = service(static_cast<uint16_t>(0x3D00 | mode), 0, 0, offset_of(name));
    return opened.failed() ? 0xFFFF : opened.ax();
}

// Reads a whole file into buffer; its length, or -1 when it cannot be read.
int32_t read_file(const char* name, void* buffer, uint16_t room) {
    const uint16_t handle = open_file(name, 0);
    if (handle == 0xFFFF) return -1;
    dos_result got = service(0x3F00, handle, room, offset_of(buffer));
    service(0x3E00, handle);
    return got.failed() ? -1 : got.ax();
}

// Puts the file or device name on standard handle target (opened by 3Dh, or created by 3Ch).
bool redirect(uint16_t target, const char* name, bool create) {
    dos_result opened = create ? service(0x3C00, 0, 0, offset_of(name))
                               : service(0x3D00, 0, 0, offset_of(name));
    if (opened.failed()) return false;
    service(0x4600, opened.ax(), target);
    service(0x3E00, opened.ax());
    return true;
}

// Fills the start of the free memory, where DOS puts the program, with the stack pattern: the
// words that the program's stack never reaches keep it. DOS loads the image and builds the PSP
// there but leaves the rest of the block as it finds it; were the program put anywhere else, its
// stack would not hold the pattern and would count as used to its bottom, failing the test rather
// than passing it.
void fill_free_memory() {
    dos_result largest = service(0x4800, 0xFFFF);
    uint16_t paragraphs = largest.registers.bx;
    if (paragraphs > 0x2000) paragraphs = 0x2000;  // 128 KB: the program's image and 64 KB of data
    dos_result block = service(0x4800, paragraphs);
    if (block.failed()) return;
    for (uint16_t done = 0; done < paragraphs; done = static_cast<uint16_t>(done + 0x1000)) {
        const uint16_t part = paragraphs - done > 0x1000 ? 0x1000 : paragraphs - done;
        fill_far_words(static_cast<uint16_t>(block.ax() + done), part * 8u, stack_pattern);
    }
    dos_registers free_block{0x4900, 0, 0, 0, 0, 0, data_segment(), block.ax(), 0};
    dos_call(&free_block);
}

struct exec_parameters {
    uint16_t environment;  // 0: a copy of the runner's
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

const char empty_tail[2] = {0, '\r'};
const uint8_t empty_fcb[37] = {};

// Runs the program with 4B00h; its status word from 4Dh (AL the exit code, AH how it ended), or
// -1 when DOS could not start it. The call goes to DOS past the runner's hook, so the vectors that
// begin_case recorded are the program's starting ones (DOS sets only 22h, which is not saved).
int32_t run_program(const char* program) {
    const uint16_t segment = data_segment();
    exec_parameters parameters{0,       offset_of(empty_tail), segment, offset_of(empty_fcb),
                               segment, offset_of(empty_fcb),  segment};
    dos_registers exec{0x4B00, offset_of(&parameters), 0, offset_of(program), 0, 0, segment,
                       segment, 0};
    dos_call(&exec);
    if ((exec.flags & carry_flag) != 0) return -1;
    return service(0x4D00).ax();
}

void put_list_of_sizes() {
    put(" write_count=");
    put_decimal(record.writes);
    put(" writes=");
    if (record.writes == 0) put("-");
    for (uint16_t i = 0; i < record.writes && i < max_writes; ++i) {
        if (i != 0) put(",");
        put_decimal(record.write_sizes[i]);
    }
}

void put_byte_list(const char* key, const uint8_t* numbers, uint16_t count) {
    put(key);
    if (count == 0) put("-");
    for (uint16_t i = 0; i < count; ++i) {
        if (i != 0) put(",");
        put_hex_byte(numbers[i]);
    }
}

void write_result(uint16_t results, uint16_t index, int32_t status) {
    result_length = 0;
    put("case=");
    put_decimal(index);
    put(" status=");
    put_decimal(status < 0 ? -1 : status & 0xFF);
    put(" ending=");
    put_decimal(status < 0 ? -1 : status >> 8);
    put(" exit_call=");
    if (record.exit_seen) put_decimal(record.exit_code); else put("-");
    put_list_of_sizes();
    put_byte_list(" sets=", record.vector_sets, record.vector_set_count);
    put(" reports=");
    put_decimal(record.report_calls);
    put(" early_reports=");
    put_decimal(record.early_reports);
    uint8_t not_back[saved_vector_count];
    uint16_t not_back_count = 0;
    for (unsigned i = 0; i < saved_vector_count; ++i)
        if ((record.not_back_at_exit >> i & 1) != 0) not_back[not_back_count++] = saved_vectors[i];
    put_byte_list(" not_back=", not_back, not_back_count);
    put(" stack_touched=");
    if (record.stack_scanned) put_hex_word(record.stack_touched); else put("-");
    put(" fault_raised=");
    put_decimal(record.fault_raised);
    put(" ctrl_c_returned=");
    put_decimal(record.ctrl_c_returned);
    put(" critical_answer=");
    put_decimal(record.critical_answer);
    put_byte_list(" handler_calls=", record.handler_calls, record.handler_call_count);
    put(" device_information=");
    if (record.device_asked) put_hex_word(record.device_information); else put("-");
    put(" break_raised=");
    put_decimal(record.break_raised);
    put(" break_returned_intact=");
    put_decimal(record.break_returned_intact);
    put(" keys_untaken=");
    put_decimal(record.keys_untaken);
    put(" keys_past_end=");
    put_decimal(keys_past_end);
    put(" output_overflow=");
    put_decimal(record.output_overflow);
    put(" output=");
    if (record.output_length == 0) put("-");
    for (uint16_t i = 0; i < record.output_length; ++i) put_hex_byte(record.output[i]);
    put("\r\n");
    service(0x4000, results, result_length, offset_of(result_line));
}

// The bytes of a file as keys with scan code 0, each byte the character code.
bool read_key_bytes(const char* name) {
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(keys);
    const int32_t length = read_file(name, bytes, key_room);
    if (length < 0) return false;
    key_count = static_cast<uint16_t>(length);
    for (uint16_t i = key_count; i-- > 0;) keys[i] = bytes[i];  // from the end: no byte is lost
    return true;
}

bool read_key_words(const char* name) {
    const int32_t length = read_file(name, keys, key_room * 2);
    if (length < 0) return false;
    key_count = static_cast<uint16_t>(length / 2);
    return true;
}

// Sets up a case; false, and the case is not run, when its line asks for what the runner does
// not know (a runner older than its tests) or its files cannot be opened.
bool prepare_case(const case_line& line) {
    setup = case_setup{};
    if (starts_with(line.fault, "critical=")) {
        setup.to_raise = fault::critical_error;
        setup.critical_code = static_cast<uint8_t>(number(line.fault + 9, 10));
    } else if (same_text(line.fault, "ctrl-c")) {
        setup.to_raise = fault::ctrl_c;
    } else if (same_text(line.fault, "ctrl-c-write")) {
        setup.to_raise = fault::ctrl_c_at_write;
    } else if (starts_with(line.fault, "device=")) {
        setup.answer_device = true;
        setup.device_information = number(line.fault + 7, 16);
    } else if (same_text(line.fault, "report-kept")) {
        setup.keep_report = true;
    } else if (!same_text(line.fault, "-")) {
        return false;
    }
    if (!same_text(line.stack, "-")) {
        setup.scan_stack = true;
        setup.stack_low = number(line.stack, 16);
    }
    key_count = next_key = keys_past_end = 0;
    char* key_words = nullptr;
    for (char* c = line.input; *c != 0; ++c)
        if (*c == '#') {
            key_words = c + 1;
            *c = 0;
            break;
        }
    if (line.input[0] == '<') {
        if (!redirect(0, line.input + 1, false)) return false;
    } else if (line.input[0] == '@') {
        if (!read_key_bytes(line.input + 1)) return false;
    } else if (same_text(line.input, "-")) {
        service(0x3E00, 0);  // put back after the case, as after a redirection
    } else if (line.input[0] != 0 || key_words == nullptr) {  // #NAME alone: the console
        return false;
    }
    if (key_words != nullptr && !read_key_words(key_words)) return false;
    if (same_text(line.output, "-")) {
        service(0x3E00, 1);  // put back after the case, as after a redirection
        return true;
    }
    return line.output[0] == '>' && redirect(1, line.output + 1, true);
}

}  // namespace

extern "C" int runner_main() {
    const int32_t length = read_file("CASES.TXT", case_text, sizeof case_text - 1);
    if (length < 0) return 1;
    case_text_length = static_cast<uint16_t>(length);
    dos_result results = service(0x3C00, 0, 0, offset_of("RESULTS.TXT"));
    if (results.failed()) return 2;
    const uint16_t console_input = service(0x4500, 0).ax();
    const uint16_t console_output = service(0x4500, 1).ax();

    install_hooks();
    uint16_t at = 0;
    for (uint16_t index = 1; at < case_text_length; ++index) {
        case_line line;
        line.program = next_word(at);
        line.input = next_word(at);
        line.output = next_word(at);
        line.fault = next_word(at);
        line.stack = next_word(at);
        int32_t status = -1;
        const bool prepared = prepare_case(line);
        begin_case();
        if (prepared) {
            fill_free_memory();
            status = run_program(line.program);
        }
        service(0x4600, console_input, 0);
        service(0x4600, console_output, 1);
        write_result(results.ax(), index, status);
    }
    remove_hooks();
    service(0x3E00, results.ax());
    return 0;
}
