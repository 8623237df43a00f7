// The copies and fills that the compiler emits as calls (a large record copied or cleared), for
// the release programs, which link no C library. Byte by byte: they copy a few records, rarely.
// Built with -fno-tree-loop-distribute-patterns, so that the compiler does not turn these loops
// back into calls of themselves.
#include <stddef.h>

void* memcpy(void* to, const void* from, size_t size) {
    unsigned char* out = to;
    const unsigned char* in = from;
    while (size-- != 0) *out++ = *in++;
    return to;
}

void* memmove(void* to, const void* from, size_t size) {
    unsigned char* out = to;
    const unsigned char* in = from;
    if (out <= in) return memcpy(to, from, size);
    while (size-- != 0) out[size] = in[size];
    return to;
}

void* memset(void* to, int byte, size_t size) {
    unsigned char* out = to;
    while (size-- != 0) *out++ = (unsigned char)byte;
    return to;
}
