// The start-up code: the process's entry calls the main body, which never returns.
#include "console/dos/console.h"

int main() { dos::main_body(); }
