#pragma once

#include <termios.h>

namespace ws {

// SIGINT is the Ctrl-Break request; SIGTERM and SIGHUP end the program at the next wait;
// SIGPIPE is ignored (a closed log reader is a write error, not a death). Every handler
// also makes SignalWakeFd() readable, so a blocking wait for a key wakes up. A crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and a stop (Ctrl-Z) first put back the
// terminal registered below.
void InstallSignalHandlers();

int SignalWakeFd();
void DrainSignalWake();

// The terminal's settings before the station changed them, and the station's own, for
// the handlers to put back and to take up again after a stop.
void RegisterTerminal(int fd, const termios& original, const termios& station);
void UnregisterTerminal();

}  // namespace ws
