// The two memory functions that the compiler may call for copies and clearing of whole objects.
#include <stddef.h>

extern "C" void* memset(void* to, int value, size_t count) {
    void* start = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return start;
}

extern "C" void* memcpy(void* to, const void* from, size_t count) {
    void* start = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return start;
}
