#include "platform/console.h"

#include <atomic>
#include <cstdio>
#include <optional>

#include "graphics/graph.h"
#include "platform/key_input.h"
#include "platform/machine.h"

namespace ws {
namespace {

constexpr int kColumns = kScreenWidth / kConsoleCellSize;
constexpr int kRows = kScreenHeight / kConsoleCellSize;
constexpr std::size_t kMaxLineLength = 126;
constexpr int kWaitSliceMs = 50;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;

// The console's text colours: those of an untouched PC text screen.
constexpr Color kTextColor = Color::kLightGray;
constexpr Color kTextBackground = Color::kBlack;

struct ConsoleState {
  int column = 0;
  int row = 0;
  std::optional<std::uint8_t> pending_scan;  // second half of an extended key
  std::optional<KeyWord> ahead;              // a key seen by KeyWaiting, not yet read
};

ConsoleState console;
std::atomic<bool> break_requested{false};
std::atomic<int> termination_signal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handlers set these");

void NewLine() {
  console.column = 0;
  if (console.row < kRows - 1)
    ++console.row;
}

// One character at the cursor: drawn over the graphics screen when it runs, otherwise
// written to the text screen.
void PutCharacter(std::uint8_t character) {
  if (!GraphicsRunning()) {
    std::fputc(character, CurrentMachine().text_out);
    return;
  }
  PutConsoleCell(console.column, console.row, character, kTextColor, kTextBackground);
  if (++console.column == kColumns)
    NewLine();
}

void EraseLastCharacter() {
  if (!GraphicsRunning()) {
    std::fputs("\b \b", CurrentMachine().text_out);
    return;
  }
  if (console.column == 0) {
    if (console.row == 0)
      return;
    --console.row;
    console.column = kColumns;
  }
  --console.column;
  PutConsoleCell(console.column, console.row, ' ', kTextColor, kTextBackground);
}

void EndTextLine() {
  if (GraphicsRunning()) {
    NewLine();
  } else {
    std::fputc('\n', CurrentMachine().text_out);
    std::fflush(CurrentMachine().text_out);
  }
}

// Ctrl-Break: the keyboard buffer is emptied, the notice shown, the program ended.
[[noreturn]] void ActOnBreak() {
  KeyInput* keys = CurrentMachine().keys;
  console.ahead.reset();
  console.pending_scan.reset();
  while (keys->Poll()) {
  }
  break_requested = false;
  ConsoleWriteLine("^C");
  EndProgram(255);
}

// The next key word, waiting if need be; nullopt at the end of input when the caller
// wants to know. Breaks and termination requests are acted upon while waiting.
std::optional<KeyWord> NextKey(bool return_at_end) {
  KeyInput* keys = CurrentMachine().keys;
  for (;;) {
    CheckTermination();
    if (break_requested)
      ActOnBreak();
    if (console.ahead) {
      const KeyWord key = *console.ahead;
      console.ahead.reset();
      return key;
    }
    if (auto key = keys->Poll())
      return key;
    if (return_at_end && keys->Ended())
      return std::nullopt;
    RefreshDisplay();
    keys->Wait(kWaitSliceMs);
  }
}

}  // namespace

void ClearConsole() {
  console.column = 0;
  console.row = 0;
}

bool KeyWaiting() {
  if (!console.pending_scan && !console.ahead)
    console.ahead = CurrentMachine().keys->Poll();
  return break_requested || console.pending_scan || console.ahead;
}

std::uint8_t ReadConsoleKey() {
  if (break_requested)
    ActOnBreak();
  if (console.pending_scan) {
    const std::uint8_t scan = *console.pending_scan;
    console.pending_scan.reset();
    return scan;
  }
  const KeyWord key = *NextKey(false);
  if (key.character == 0)
    console.pending_scan = key.scan;
  return key.character;
}

std::string ReadConsoleLine() {
  std::string line;
  console.pending_scan.reset();  // the rest of an extended key is no character
  for (;;) {
    const std::optional<KeyWord> key = NextKey(true);
    if (!key || key->character == kEnter)
      break;
    if (key->character == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastCharacter();
      }
    } else if (key->character >= 0x20 && key->character != 0x7F && line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(key->character));
      PutCharacter(key->character);
    }
  }
  EndTextLine();
  return line;
}

void ConsoleWriteLine(std::string_view text) {
  for (const char c : text)
    PutCharacter(static_cast<std::uint8_t>(c));
  EndTextLine();
}

void EndProgram(int exit_code) {
  throw ProgramEnd{exit_code};
}

void RequestBreak() {
  break_requested = true;
}

void RequestTermination(int signal_number) {
  termination_signal = signal_number;
}

void CheckTermination() {
  if (const int signal_number = termination_signal.load(); signal_number != 0) {
    termination_signal = 0;
    EndProgram(128 + signal_number);
  }
}

void ResetConsole() {
  console = ConsoleState{};
  break_requested = false;
  termination_signal = 0;
}

}  // namespace ws
