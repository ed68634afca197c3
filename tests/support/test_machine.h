#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/framebuffer.h"
#include "platform/clock.h"
#include "platform/cycle_log.h"
#include "platform/display.h"
#include "platform/key_input.h"
#include "port/scripted_port.h"

namespace ws::testing {

// Keys that arrive at given times on the virtual clock, and Ctrl-Break presses. Waiting
// moves the clock on. After the last entry the input ends, unless told to stay open.
class ScriptedKeys final : public KeyInput {
 public:
  struct Entry {
    std::int64_t at_us;
    std::optional<KeyWord> key;  // unset: a Ctrl-Break press
  };
  ScriptedKeys(VirtualClock& clock, std::vector<Entry> entries, bool ends = true)
      : clock_(clock), entries_(std::move(entries)), ends_(ends) {}

  std::optional<KeyWord> Poll() override;
  void Wait(int timeout_ms) override;
  bool Ended() override { return ends_ && next_ == entries_.size() && buffer_.empty(); }

 private:
  VirtualClock& clock_;
  std::vector<Entry> entries_;
  bool ends_;
  std::size_t next_ = 0;
  std::deque<KeyWord> buffer_;
};

// Entries for ordinary keys typed all at `at_us`.
std::vector<ScriptedKeys::Entry> Typed(std::string_view text, std::int64_t at_us = 0);

class MemoryDisplay final : public Display {
 public:
  bool Open() override { return opens; }
  void Refresh(const Framebuffer&) override {}
  void Close(const Framebuffer& screen) override { closed_with = screen.pixels; }

  bool opens = true;
  std::optional<decltype(Framebuffer::pixels)> closed_with;
};

class RecordingLog final : public CycleLog {
 public:
  void Record(const CycleRecord& record) override { records.push_back(record); }
  std::vector<CycleRecord> records;
};

// The station's whole machine on a virtual clock: a scripted port, scripted keys, a
// memory display, a recording log and a captured text screen. Installs itself and resets
// every program-wide variable.
class TestMachine {
 public:
  TestMachine(ScriptedPort::StatusScript status, std::vector<ScriptedKeys::Entry> keys,
              bool keys_end = true);
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // Runs the station until it ends; its exit code.
  int Run();
  // What the console wrote while graphics was off.
  std::string Text();

  VirtualClock clock;
  ScriptedPort port;
  ScriptedKeys keys;
  MemoryDisplay display;
  RecordingLog log;

 private:
  char* text_buffer_ = nullptr;
  std::size_t text_size_ = 0;
  std::FILE* text_ = nullptr;
};

// Status bytes for a steady vane code and a square wave on the anemometer line with the
// given period (0: a line that never moves), low in the first half of each period from
// time 0 on the virtual clock.
ScriptedPort::StatusScript SteadyWind(std::uint8_t code, std::int64_t period_us);

// Starts the graphics screen as the station does, with detection.
void StartGraphics();

// The picture the station must leave after q and Enter, drawn afresh: title, dial, the
// readouts with these texts, and the exit prompt, each once on a black screen.
Framebuffer FinalScreen(const std::string& speed_text, const std::string& average_text);

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every pixel of `color` in the framebuffer.
int CountPixels(const Framebuffer& screen, std::uint8_t color);

}  // namespace ws::testing
