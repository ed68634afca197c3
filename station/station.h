#pragma once

#include <cstdint>
#include <string_view>

namespace ws {

// The graphics start's variables and the last key read; they live for the whole run.
extern std::int16_t DriverCode;
extern std::int16_t ModeCode;
extern std::int16_t StartStatus;
extern std::uint8_t LastKey;

// The directory the graphics kernel is told to look in for its driver (ten characters,
// the last a blank). The driver is built in, so nothing is ever loaded from it.
inline constexpr std::string_view DriverPath = "c:\\kx\\bgi ";

// The lower-case q, which ends the measurements.
inline constexpr std::uint8_t kQuitKey = 0x71;

// The program: start-up, the measurement cycle until q, the shutdown. It ends through
// EndProgram (exit code 0 after the exit prompt, 1 when the graphics screen cannot
// start, 255 after Ctrl-Break), never by returning.
[[noreturn]] void RunStation();

// Every program-wide variable back to zero and the kernel and console to their state at
// program start, as a new process finds them.
void ResetProgramState();

}  // namespace ws
