// dos_error_map: the DOS error numbers that the DOS-style layer's Windows host gives the Windows
// error codes read from standard input (decimal, between blanks), one line each: the code, a
// failed read's number and a failed write's ("19 150 150"). Linked with the host's own mapping,
// for the codes whose failures Wine cannot make (a write-protected medium, a drive not ready).
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include "console/dos/host/windows_errors.h"

int main() {
    _setmode(_fileno(stdout), _O_BINARY);  // its lines end with LF alone
    unsigned long code = 0;
    while (scanf("%lu", &code) == 1) {
        printf("%lu %u %u\n", code, dos::host::read_error(static_cast<uint32_t>(code)),
               dos::host::write_error(static_cast<uint32_t>(code)));
    }
    return 0;
}
