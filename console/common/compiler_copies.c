// The copies, fills and string lengths that the compiler emits calls to, for a program linked
// with no C library: GCC turns a loop that copies or fills bytes or counts a string's length,
// and a large record's copy or zeroing, into a call to memcpy, memset or strlen, whatever the
// program's own code calls. Byte loops are enough: the programs copy a stream buffer's worth at
// most. The build compiles this file with -fno-tree-loop-distribute-patterns, without which GCC
// would turn these loops back into calls to themselves.
#include <stddef.h>

void* memcpy(void* restrict to, const void* restrict from, size_t count) {
    unsigned char* out = to;
    const unsigned char* in = from;
    for (size_t i = 0; i < count; ++i) out[i] = in[i];
    return to;
}

void* memset(void* to, int value, size_t count) {
    unsigned char* out = to;
    for (size_t i = 0; i < count; ++i) out[i] = (unsigned char)value;
    return to;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}
