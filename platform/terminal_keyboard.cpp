/*
 * Reads bytes from a descriptor, feeds them to the decoder and hands out finished keys: Poll never
 * blocks, Wait sleeps in poll(). Both treat an open escape sequence specially, since only silence
 * tells the Esc key from the start of a longer one.
 */
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/signals.h"

namespace ws {

TerminalKeyboard::TerminalKeyboard(int fd, Clock& clock, int wake_fd)
    : fd_(fd), clock_(clock), wake_fd_(wake_fd) {
  termios original{};
  if (isatty(fd_) && tcgetattr(fd_, &original) == 0) {
    termios station = original;
    station.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    station.c_cc[VMIN] = 1;
    station.c_cc[VTIME] = 0;
    // Registered before the settings change, so a signal arriving in between already finds what to
    // restore.
    RegisterTerminal(fd_, original, station);
    if (tcsetattr(fd_, TCSANOW, &station) == 0)
      original_ = original;
  }
}

TerminalKeyboard::~TerminalKeyboard() {
  if (original_)
    tcsetattr(fd_, TCSANOW, &*original_);
  UnregisterTerminal();
}

void TerminalKeyboard::ReadAvailable() {
  if (ended_)
    return;
  pollfd input{fd_, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0)
    return;
  std::uint8_t buffer[64];
  const ssize_t got = read(fd_, buffer, sizeof buffer);
  if (got > 0) {
    for (ssize_t i = 0; i < got; ++i)
      decoder_.Feed(buffer[i]);
    last_byte_us_ = clock_.NowMicroseconds();
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;  // end of file, or an input that cannot be read any more
    decoder_.Flush();
  }
}

std::optional<KeyWord> TerminalKeyboard::Poll() {
  if (auto key = decoder_.Next())
    return key;
  ReadAvailable();
  // After a lone ESC read at 0 us, a Poll at 49,999 still holds it back; one at 50,000 releases
  // it.
  if (decoder_.Pending() && clock_.NowMicroseconds() - last_byte_us_ >= kSequenceQuietUs) {
    decoder_.Flush();
  }
  return decoder_.Next();
}

void TerminalKeyboard::Wait(int timeout_ms) {
  // poll() skips a negative descriptor; an input at its end would stay readable and make every
  // Wait return at once.
  pollfd waits[2] = {{wake_fd_, POLLIN, 0}, {ended_ ? -1 : fd_, POLLIN, 0}};
  // An open escape sequence is decided after its quiet time, not after the full timeout.
  if (decoder_.Pending())
    timeout_ms = static_cast<int>(kSequenceQuietUs / 1000);
  poll(waits, 2, timeout_ms);
  if (waits[0].revents & POLLIN)
    DrainSignalWake();
}

}  // namespace ws
