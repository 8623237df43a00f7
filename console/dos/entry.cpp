// The process's entry: it calls the main body, which never returns.
#include "console/dos/console.h"

int main() { dos::main_body(); }
