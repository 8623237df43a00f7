// The process's entry: it calls the main body, which never returns.
#include "console/win32/console.h"

int main() { win32::main_body(); }
