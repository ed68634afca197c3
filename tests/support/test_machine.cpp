/*
 * Lets tests run the station without hardware, terminal or real time. The TestMachine constructor
 * installs the scripted devices and resets the program's state, Run executes the station until it
 * throws ProgramEnd, and the destructor removes the installation again. Port script and keys share
 * one virtual clock, which moves on when the program waits.
 */
#include "tests/support/test_machine.h"

#include <cstdlib>
#include <filesystem>

#include "direction/vane.h"
#include "graphics/graph.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "speed/readouts.h"
#include "station/dial.h"
#include "station/station.h"

namespace ws::testing {

std::optional<KeyWord> ScriptedKeys::Poll() {
  // Everything due reaches the keyboard buffer in order; a Ctrl-Break empties it, as the
  // PC's keyboard handler does.
  for (; next_ < entries_.size() && entries_[next_].at_us <= clock_.NowMicroseconds(); ++next_) {
    if (entries_[next_].key) {
      buffer_.push_back(*entries_[next_].key);
    } else {
      buffer_.clear();
      RequestBreak();
    }
  }
  if (buffer_.empty())
    return std::nullopt;
  // One key is handed out per call, even when several were due; the others stay buffered in order.
  const KeyWord key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void ScriptedKeys::Wait(int timeout_ms) {
  // Moves by the full timeout even if a key falls due earlier, so the next Poll may find that key
  // late.
  clock_.Advance(std::int64_t{timeout_ms} * 1000);
}

std::vector<ScriptedKeys::Entry> Typed(std::string_view text, std::int64_t at_us) {
  std::vector<ScriptedKeys::Entry> entries;
  for (const char c : text)
    entries.push_back({at_us, KeyWord{static_cast<std::uint8_t>(c), 0}});
  return entries;
}

TestMachine::TestMachine(ScriptedPort::StatusScript status,
                         std::vector<ScriptedKeys::Entry> keys_script, bool keys_end)
    : port(clock, std::move(status)), keys(clock, std::move(keys_script), keys_end) {
  text_ = open_memstream(&text_buffer_, &text_size_);
  InstallMachine({.port = &port,
                  .clock = &clock,
                  .display = &display,
                  .keys = &keys,
                  .log = &log,
                  .text_out = text_});
  ResetProgramState();
}

TestMachine::~TestMachine() {
  // A machine installed later by someone else is left in place.
  if (CurrentMachine().port == &port)
    InstallMachine({});
  // Closing comes before freeing, because fclose still flushes into the buffer and updates its
  // pointer.
  std::fclose(text_);
  std::free(text_buffer_);
}

int TestMachine::Run() {
  try {
    RunStation();
  } catch (const ProgramEnd& end) {
    // If graphics never started, closed_with stays unset, which tests use to tell the two endings
    // apart.
    if (GraphicsRunning())
      display.Close(Screen());
    return end.exit_code;
  }
}

std::string TestMachine::Text() {
  // open_memstream brings the buffer pointer and size up to date only on a flush or close.
  std::fflush(text_);
  return std::string(text_buffer_, text_size_);
}

ScriptedPort::StatusScript SteadyWind(std::uint8_t code, std::int64_t period_us) {
  return [code, period_us](std::uint8_t control, std::int64_t now_us) -> std::uint8_t {
    const auto vane = static_cast<std::uint8_t>(code << kVaneShift);
    if (control & 0x04)
      return vane;
    // The test for a positive period comes first and prevents a modulo by zero. With 4000 µs the
    // line is low for 2000 µs, then high for 2000.
    const bool high = period_us > 0 && (now_us % period_us) >= period_us / 2;
    return static_cast<std::uint8_t>((vane & 0x70) | (high ? 0x08 : 0));
  };
}

void StartGraphics() {
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
}

Framebuffer FinalScreen(const std::string& speed_text, const std::string& average_text) {
  ResetGraphics();
  StartGraphics();
  SetColor(Color::kMagenta);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(20, 10, "** DIREZIONE E VELOCITA' DEL  VENTO **");
  SetColor(Color::kCyan);
  SetTextStyle(DefaultFont, HorizDir, 0);
  DrawDial();
  // ShowReadouts takes its texts from these globals, so they are set before it and keep the new
  // values afterwards.
  SpeedText = speed_text;
  AverageText = average_text;
  SetTextStyle(DefaultFont, HorizDir, 2);
  ShowReadouts();
  SetColor(Color::kRed);
  SetTextStyle(DefaultFont, HorizDir, 0);
  OutTextXY(228, 470, "Premi 'invio ' per uscire");
  return Screen();
}

TemporaryDirectory::TemporaryDirectory() {
  char pattern[] = "/tmp/windstation-test-XXXXXX";
  // mkdtemp fills in the X characters in place, so the pattern has to be a writable array.
  if (mkdtemp(pattern) == nullptr)
    std::abort();
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::filesystem::remove_all(path_);
}

int CountPixels(const Framebuffer& screen, std::uint8_t color) {
  int count = 0;
  for (const std::uint8_t pixel : screen.pixels)
    count += pixel == color;
  return count;
}

}  // namespace ws::testing
