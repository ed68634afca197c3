#include "platform/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

namespace ws {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kAltO = 0x18;

// Modifier bits as xterm counts them: its parameter is 1 + the sum of the held ones.
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// The key tables read best as rows.
// clang-format off
// Each key's position in kScans.
enum Key : std::uint8_t {
  kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete, kBackTab,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
};

// PC scan codes of each key alone and with one modifier; the PC reports only one.
struct Scans {
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr Scans kScans[] = {
    {0x47, 0x47, 0x77, 0x97}, {0x48, 0x48, 0x8D, 0x98}, {0x49, 0x49, 0x84, 0x99},
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x50, 0x50, 0x91, 0xA0}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3}, {0x0F, 0x0F, 0x94, 0xA5},
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};
static_assert(std::size(kScans) == kF12 + 1);

// A final byte or a number that names a key, with the modifiers it implies.
struct Name {
  std::uint8_t name;
  Key key;
  unsigned modifiers = 0;
};
// rxvt sends Shift+cursor keys as CSI a to d and Ctrl+cursor keys as SS3 a to d.
constexpr Name kCsiFinals[] = {
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1}, {'Q', kF2}, {'R', kF3}, {'S', kF4}, {'Z', kBackTab},
    {'a', kUp, kShift}, {'b', kDown, kShift}, {'c', kRight, kShift}, {'d', kLeft, kShift},
};
constexpr Name kSs3Finals[] = {
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1}, {'Q', kF2}, {'R', kF3}, {'S', kF4},
    {'a', kUp, kCtrl}, {'b', kDown, kCtrl}, {'c', kRight, kCtrl}, {'d', kLeft, kCtrl},
};
constexpr Name kTildeNumbers[] = {
    {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd}, {5, kPageUp}, {6, kPageDown},
    {7, kHome}, {8, kEnd}, {11, kF1}, {12, kF2}, {13, kF3}, {14, kF4}, {15, kF5},
    {17, kF6}, {18, kF7}, {19, kF8}, {20, kF9}, {21, kF10}, {23, kF11}, {24, kF12},
    // The Linux console and rxvt send Shift+F3 to F10 as the VT220's F13 to F20.
    {25, kF3, kShift}, {26, kF4, kShift}, {28, kF5, kShift}, {29, kF6, kShift},
    {31, kF7, kShift}, {32, kF8, kShift}, {33, kF9, kShift}, {34, kF10, kShift},
};
// clang-format on

// rxvt ends a numbered key with '$', '^' or '@' instead of '~' to tell Shift, Ctrl or both.
constexpr std::optional<unsigned> NumberedKeyModifiers(std::uint8_t final_byte) {
  switch (final_byte) {
    case '~':
      return 0;
    case '$':
      return kShift;
    case '^':
      return kCtrl;
    case '@':
      return kCtrl | kShift;
    default:
      return std::nullopt;
  }
}

template <std::size_t n>
constexpr const Name* Find(const Name (&names)[n], unsigned name) {
  for (const Name& entry : names) {
    if (entry.name == name)
      return &entry;
  }
  return nullptr;
}

constexpr std::uint8_t ScanOf(Key key, unsigned modifiers) {
  const Scans& scans = kScans[key];
  if (modifiers & (kAlt | kMeta))
    return scans.alt;
  if (modifiers & kCtrl)
    return scans.ctrl;
  return modifiers & kShift ? scans.shift : scans.plain;
}

// Scan code of Alt with a letter, digit, '-' or '='; 0 for any other byte. Alt+letter
// codes run along the keyboard rows, Alt+digit codes along the top row from 1 to '='.
constexpr std::uint8_t AltScan(std::uint8_t byte) {
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890-="};
  constexpr std::uint8_t kRowStarts[] = {0x10, 0x1E, 0x2C, 0x78};
  if (byte >= 'A' && byte <= 'Z')
    byte += 'a' - 'A';
  for (int row = 0; row < 4; ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(byte));
    if (at != std::string_view::npos)
      return static_cast<std::uint8_t>(kRowStarts[row] + at);
  }
  return 0;
}

constexpr bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// The parameters "n;m" of a key sequence: `number` 0 and `modifier` 1 when left out.
struct Parameters {
  unsigned number = 0, modifier = 1;
};
std::optional<Parameters> ParseParameters(std::span<const std::uint8_t> bytes) {
  unsigned values[2] = {0, 0};
  std::size_t index = 0;
  for (std::uint8_t byte : bytes) {
    if (byte == ';' && index == 0) {
      index = 1;
    } else if (byte >= '0' && byte <= '9') {
      values[index] = std::min(values[index] * 10 + (byte - '0'), 1000u);  // no wrap-around
    } else {
      return std::nullopt;  // a private marker, an intermediate or a third parameter
    }
  }
  if (values[1] == 0)
    values[1] = 1;
  if (values[1] > 16)
    return std::nullopt;  // beyond every modifier xterm counts
  return Parameters{values[0], values[1]};
}

}  // namespace

void KeyDecoder::Feed(std::uint8_t byte) {
  const bool after_cr = last_was_cr_;
  last_was_cr_ = false;
  if (pending_length_ == 1) {
    if (byte == '[' || byte == 'O') {
      pending_[pending_length_++] = byte;
      return;
    }
    pending_length_ = 0;
    if (const std::uint8_t scan = AltScan(byte)) {
      Emit(0, scan);
      return;
    }
    Emit(kEsc);  // and the byte is a key of its own; a second ESC opens a new sequence
  } else if (pending_length_ > 1 && Continue(byte)) {
    return;
  }
  if (byte == kEsc) {
    pending_[0] = kEsc;
    pending_length_ = 1;
  } else if (byte == '\r' || byte == '\n') {
    if (byte == '\r' || !after_cr)
      Emit(kEnter);
    last_was_cr_ = byte == '\r';
  } else {
    Emit(byte == 0x7F ? 8 : byte);  // a terminal's Backspace sends DEL
  }
}

bool KeyDecoder::Continue(std::uint8_t byte) {
  if (pending_[1] == 'O') {
    pending_length_ = 0;
    if (!IsFinal(byte)) {
      Emit(0, kAltO);  // ESC O was Alt+O typed before another key
      return false;
    }
    if (const Name* name = Find(kSs3Finals, byte))
      Emit(0, ScanOf(name->key, name->modifiers));
    return true;
  }
  const bool console_prefix = pending_length_ == 2 && byte == '[';  // Linux console F1-F5
  const bool after_console_prefix = pending_length_ > 2 && pending_[2] == '[';
  if (!console_prefix && (byte < 0x20 || byte > 0x7E || (after_console_prefix && !IsFinal(byte)))) {
    pending_length_ = 0;  // no part of a sequence: what was pending is dropped
    return false;
  }
  const bool ends = !console_prefix && EndsSequence(byte);
  if (pending_length_ == kMaxSequence) {
    pending_length_ = 0;  // too long to be a key: dropped, with its final byte if this is it
    return ends;
  }
  pending_[pending_length_++] = byte;
  if (ends) {
    Decode();
    pending_length_ = 0;
  }
  return true;
}

bool KeyDecoder::EndsSequence(std::uint8_t byte) const {
  if (IsFinal(byte))
    return true;
  // rxvt ends Shift+editing keys with '$', an intermediate byte by the standard.
  return byte == '$' && std::all_of(pending_ + 2, pending_ + pending_length_,
                                    [](std::uint8_t b) { return b >= '0' && b <= '9'; });
}

void KeyDecoder::Decode() {
  const std::uint8_t final_byte = pending_[pending_length_ - 1];
  if (pending_[2] == '[') {
    if (final_byte >= 'A' && final_byte <= 'E') {
      Emit(0, ScanOf(static_cast<Key>(kF1 + final_byte - 'A'), 0));
    }
    return;
  }
  const auto parameters = ParseParameters(std::span(pending_ + 2, pending_ + pending_length_ - 1));
  if (!parameters)
    return;
  const unsigned modifiers = parameters->modifier - 1;
  if (const auto implied = NumberedKeyModifiers(final_byte)) {
    const Name* name = Find(kTildeNumbers, parameters->number);
    if (name)
      Emit(0, ScanOf(name->key, modifiers | name->modifiers | *implied));
  } else if (const Name* name = Find(kCsiFinals, final_byte)) {
    // xterm puts a 1 before the modifier of a key that has no number.
    if (parameters->number <= 1)
      Emit(0, ScanOf(name->key, modifiers | name->modifiers));
  }
}

void KeyDecoder::Flush() {
  if (pending_length_ == 1) {
    Emit(kEsc);
  } else if (pending_length_ == 2 && pending_[1] == '[') {
    Emit(kEsc);
    Emit('[');
  } else if (pending_length_ == 2) {
    Emit(0, kAltO);
  }
  pending_length_ = 0;  // a longer unfinished sequence is no key a user typed
}

std::optional<KeyWord> KeyDecoder::Next() {
  if (keys_.empty())
    return std::nullopt;
  const KeyWord key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace ws
