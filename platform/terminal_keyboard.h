#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

#include "platform/key_decoder.h"
#include "platform/key_input.h"

namespace ws {

class Clock;

// The keyboard as standard input: each byte a key, a terminal's escape sequences decoded
// into PC extended keys. A terminal is put in non-canonical mode without echo for the
// run (Ctrl-C stays a signal, the Ctrl-Break request) and put back on every way out.
class TerminalKeyboard final : public KeyInput {
 public:
  // `wake_fd` becomes readable when a signal arrives; -1 for none.
  TerminalKeyboard(int fd, Clock& clock, int wake_fd);
  ~TerminalKeyboard() override;
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  std::optional<KeyWord> Poll() override;
  void Wait(int timeout_ms) override;
  bool Ended() override { return ended_; }

  // How long an escape byte may wait for the rest of its sequence before it counts as
  // the Esc key on its own.
  static constexpr std::int64_t kSequenceQuietUs = 50'000;

 private:
  void ReadAvailable();

  int fd_;
  Clock& clock_;
  int wake_fd_;
  KeyDecoder decoder_;
  bool ended_ = false;
  std::int64_t last_byte_us_ = 0;
  std::optional<termios> original_;
};

}  // namespace ws
