#pragma once

#include <cstdio>

namespace ws {

class PortBackend;
class Clock;
class Display;
class KeyInput;
class CycleLog;

// What stands in for the DOS PC: the printer port, the timer, the screen and the keyboard.
// main chooses them once at start-up from its options; tests install scripted ones. The
// station's own code never learns which backend it runs on.
struct Machine {
  PortBackend* port = nullptr;
  Clock* clock = nullptr;
  Display* display = nullptr;
  KeyInput* keys = nullptr;
  CycleLog* log = nullptr;        // optional: where each cycle's figures are recorded
  std::FILE* text_out = nullptr;  // the console's text screen while graphics is off
};

void InstallMachine(const Machine& machine);
const Machine& CurrentMachine();

}  // namespace ws
