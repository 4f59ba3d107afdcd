// Ending the program on SIGTERM, SIGINT and SIGHUP the ordinary way, so what
// is only in memory (the diary's colours) is written as at every close.
//
// The handler only writes the signal's number to a pipe; the message loop
// watches the pipe and posts the quit message, which ends every modal loop,
// so the main window is destroyed (and saves) as when the user closes it.
#pragma once

class Backend;

// False when the pipe or a handler could not be set up (the program then
// ends on these signals as the system's default does).
bool InstallEndSignals(Backend* backend);

// The signal that ended the run, 0 when none came.
int EndSignalReceived();
