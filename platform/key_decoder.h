#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace ws {

// One key as the PC keyboard delivers it. An ordinary key carries its character code
// (scan is then 0); a key without a character (function, cursor and editing keys, Alt
// combinations) carries character 0 and its PC scan code.
struct KeyWord {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;

  bool operator==(const KeyWord&) const = default;
};

// Turns the bytes that a terminal (xterm and its relatives, the Linux console) sends into
// PC key words. Escape sequences become extended keys; everything else is one key per
// byte. A sequence that is still open when no further byte arrives is ended by Flush():
// the reader calls it after a short quiet time and at the end of input.
class KeyDecoder {
 public:
  void Feed(std::uint8_t byte);
  void Flush();

  // True while the bytes fed so far end inside an unfinished escape sequence.
  bool Pending() const { return pending_length_ > 0; }

  // The next complete key, oldest first.
  std::optional<KeyWord> Next();

 private:
  // Takes `byte` into the open sequence of two or more bytes; false when the byte ends it
  // without belonging to it and is then to be decoded as fresh input.
  bool Continue(std::uint8_t byte);
  bool EndsSequence(std::uint8_t byte) const;
  void Decode();  // turns the pending CSI sequence into a key once it is complete
  void Emit(std::uint8_t character, std::uint8_t scan = 0) { keys_.push_back({character, scan}); }

  static constexpr std::size_t kMaxSequence = 16;
  std::uint8_t pending_[kMaxSequence] = {};
  std::size_t pending_length_ = 0;
  bool last_was_cr_ = false;
  std::deque<KeyWord> keys_;
};

}  // namespace ws
