#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ws {

// The run time's console: the keyboard with its PC key values, the text cursor whose
// output goes over the graphics screen once that runs, Ctrl-Break, and the program's end.

// Puts the console cursor in the top-left corner. The user's terminal is not the
// station's screen, so it is left as it is.
void ClearConsole();

// Whether a key value can be read at once (also while a Ctrl-Break waits to be acted on,
// as the PC keeps a key word for it in its buffer).
bool KeyWaiting();

// The next key value, waiting for one if need be. A key without a character gives 0 and
// its scan code at the next call.
std::uint8_t ReadConsoleKey();

// Reads a line with echo at the console cursor: printable characters up to 126,
// Backspace, Enter. The end of input ends the line as Enter would.
std::string ReadConsoleLine();

// Text at the console cursor followed by a line break.
void ConsoleWriteLine(std::string_view text);

// Ends the program with `exit_code`. It unwinds to main, so that the terminal, the port
// and the screenshot are put right on the way out.
[[noreturn]] void EndProgram(int exit_code);

struct ProgramEnd {
  int exit_code;
};

// Safe to call from a signal handler. A Ctrl-Break is acted upon at the next key read;
// a termination request (SIGTERM, SIGHUP) ends the program at the next wait with exit
// code 128 + the signal number.
void RequestBreak();
void RequestTermination(int signal_number);
void CheckTermination();

// Back to the state at program start: cursor home, no pending key or request.
void ResetConsole();

}  // namespace ws
