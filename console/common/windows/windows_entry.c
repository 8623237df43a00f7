// The Windows entry: the process's first code, where the system starts the program (the link
// names it the image's entry point, and no C run-time comes before it). It calls the layer's
// entry, main, whose main body never returns: the exit path ends the process with ExitProcess.
// Nothing else needs doing first: the programs read neither the command line nor the
// environment, the system hands over their globals already zero, the layer's start-up installs
// the control handler and the unhandled-exception filter, and the programs have no floating
// point whose control word a run-time would set.
#include <windows.h>

int main(void);

// GCC starts every Windows main with a call to __main, the C run-time's runner of static
// constructors. The programs and layers have none (the Wine tests hold every program's
// constructor list empty), so there is nothing to run.
void __main(void) {}

void windows_entry(void) { ExitProcess((UINT)main()); }
