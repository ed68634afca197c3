#pragma once

#include <optional>

#include "platform/key_decoder.h"

namespace ws {

// A source of PC key words: the terminal, the window, or a script in tests.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // The next key that has arrived, without waiting.
  virtual std::optional<KeyWord> Poll() = 0;
  // Returns when a key may have arrived, a signal came in, or `timeout_ms` has passed.
  virtual void Wait(int timeout_ms) = 0;
  // True once no key will ever come again (the end of standard input).
  virtual bool Ended() = 0;
};

}  // namespace ws
