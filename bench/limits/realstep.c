// realstep's limit: the DOS-style start, and nothing read or written.
#include "bench/limits/limit.h"

void limit_main(void) {
    dos_style_start();
    exit_group(0);
}
