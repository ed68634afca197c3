/*
 * Feeds terminal byte sequences to a KeyDecoder and compares the keys that come out. Bytes go in
 * through Feed() and finished keys queue up for Next(), while Pending() tells whether a sequence
 * is still open. Flush() settles what is open when the input ends. The table tests run through
 * ExpectCases() and DecodeAll(), which use a new decoder for each case, while one test drives the
 * decoder by hand to see its state between bytes.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Googletest finds this by argument-dependent lookup, which does not search the unnamed namespace
// below, so it has to stay directly in ws.
void PrintTo(const KeyWord& key, std::ostream* out) {
  char text[16];
  std::snprintf(text, sizeof text, "{%02X,%02X}", key.character, key.scan);
  *out << text;
}

namespace {

using namespace std::string_literals;

// An ordinary key carries its character and scan 0. A zero byte therefore gives {0, 0}, the same
// value as Ext(0).
constexpr KeyWord Char(std::uint8_t character) {
  return {character, 0};
}
// An extended key is marked by character 0, and its scan code tells which key it is.
constexpr KeyWord Ext(std::uint8_t scan) {
  return {0, scan};
}
constexpr KeyWord kEscKey = Char(27);

// The bytes are a std::string because input may contain a zero byte. The literals need their s
// suffix for that, as a plain C string would end at the zero.
struct Case {
  std::string bytes;
  std::vector<KeyWord> keys;
};

// The bytes readable in a failure message: ESC as "^[", other unprintables in hex.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    // Where char is signed, 0xFF would be negative and print as FFFFFFFF without this cast.
    const auto byte = static_cast<std::uint8_t>(c);
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", byte);
    shown += byte == 27 ? "^[" : byte >= 0x20 && byte < 0x7F ? std::string(1, c) : hex;
  }
  return shown;
}

// Feeds `bytes` in one go and ends the input with Flush(), as the reader does at the end.
std::vector<KeyWord> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  for (const char c : bytes)
    decoder.Feed(static_cast<std::uint8_t>(c));
  // Must come before the keys are collected: a lone ESC stays open until here, since the next byte
  // could have made it a sequence.
  decoder.Flush();
  EXPECT_FALSE(decoder.Pending()) << Shown(bytes);
  std::vector<KeyWord> keys;
  // The loop ends on an empty optional, not on a zero key, so {0, 0} is collected like any other.
  while (const auto key = decoder.Next())
    keys.push_back(*key);
  return keys;
}

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << Shown(c.bytes);
}

// A line feed right after a carriage return belongs to the same Enter. Only one is absorbed, so
// "\r\n\n" gives two keys, and any byte in between, even ESC, makes the line feed a key again.
TEST(KeyDecoderTest, OrdinaryBytesAreOneKeyEach) {
  ExpectCases({
      {"a"s, {Char('a')}},
      {"\0"s, {Char(0)}},
      {"\x7f"s, {Char(8)}},  // a terminal's Backspace
      {"\b"s, {Char(8)}},
      {"\xff"s, {Char(0xFF)}},
      {"\x9b"s, {Char(0x9B)}},  // no 8-bit CSI: a character like any other
      {"\x01\x03\x1a"s, {Char(1), Char(3), Char(26)}},
      {"\r"s, {Char(13)}},
      {"\n"s, {Char(13)}},
      {"\r\n"s, {Char(13)}},
      {"\n\r"s, {Char(13), Char(13)}},
      {"\r\r"s, {Char(13), Char(13)}},
      {"\r\n\n"s, {Char(13), Char(13)}},
      {"\rx\n"s, {Char(13), Char('x'), Char(13)}},
      {"\r\033\n"s, {Char(13), kEscKey, Char(13)}},
  });
}

// ESC plus a byte that has an Alt code becomes one extended key, in either letter case. With any
// other byte, Escape and that byte come out as two keys. A sequence cut off by the end of input is
// dropped once it has gone beyond "ESC [".
TEST(KeyDecoderTest, EscapeOnItsOwnTwiceAndWithAlt) {
  // An octal escape takes at most three digits, so "\0331" is ESC followed by the character 1.
  ExpectCases({
      {"\033"s, {kEscKey}},
      {"\033\033"s, {kEscKey, kEscKey}},
      {"\033\033q"s, {kEscKey, Ext(0x10)}},
      {"\033\033[A"s, {kEscKey, Ext(0x48)}},
      {"\033q"s, {Ext(0x10)}},
      {"\033p"s, {Ext(0x19)}},
      {"\033a"s, {Ext(0x1E)}},
      {"\033l"s, {Ext(0x26)}},
      {"\033z"s, {Ext(0x2C)}},
      {"\033m"s, {Ext(0x32)}},
      {"\033Q"s, {Ext(0x10)}},
      {"\033M"s, {Ext(0x32)}},
      {"\033o"s, {Ext(0x18)}},
      {"\033O"s, {Ext(0x18)}},  // Alt+Shift+O, had no SS3 key followed
      {"\0331"s, {Ext(0x78)}},
      {"\0339"s, {Ext(0x80)}},
      {"\0330"s, {Ext(0x81)}},
      {"\033-"s, {Ext(0x82)}},
      {"\033="s, {Ext(0x83)}},
      {"\033["s, {kEscKey, Char('[')}},
      {"\033\r\n"s, {kEscKey, Char(13)}},
      {"\033\x7f"s, {kEscKey, Char(8)}},
      {"\033 "s, {kEscKey, Char(' ')}},
      {"\033\xff"s, {kEscKey, Char(0xFF)}},
      {"\033O\r"s, {Ext(0x18), Char(13)}},
      {"\033O1"s, {Ext(0x18), Char('1')}},
      {"\033[1"s, {}},
      {"\033[1;5"s, {}},
      {"\033[["s, {}},
  });
}

// xterm's forms: the plain key, then "prefix m suffix" with m = 2 Shift, 5 Ctrl, 3 Alt.
TEST(KeyDecoderTest, FunctionAndCursorKeysAloneAndWithEachModifier) {
  struct Row {
    const char* plain;
    const char* prefix;
    const char* suffix;
    std::uint8_t scans[4];  // plain, Shift, Ctrl, Alt
  };
  // Shift gives the function keys a code of their own, but the cursor and editing keys repeat
  // their plain code in the second column.
  const Row rows[] = {
      {"\033OP", "\033[1;", "P", {0x3B, 0x54, 0x5E, 0x68}},
      {"\033OQ", "\033[1;", "Q", {0x3C, 0x55, 0x5F, 0x69}},
      {"\033OR", "\033[1;", "R", {0x3D, 0x56, 0x60, 0x6A}},
      {"\033OS", "\033[1;", "S", {0x3E, 0x57, 0x61, 0x6B}},
      {"\033[15~", "\033[15;", "~", {0x3F, 0x58, 0x62, 0x6C}},
      {"\033[17~", "\033[17;", "~", {0x40, 0x59, 0x63, 0x6D}},
      {"\033[18~", "\033[18;", "~", {0x41, 0x5A, 0x64, 0x6E}},
      {"\033[19~", "\033[19;", "~", {0x42, 0x5B, 0x65, 0x6F}},
      {"\033[20~", "\033[20;", "~", {0x43, 0x5C, 0x66, 0x70}},
      {"\033[21~", "\033[21;", "~", {0x44, 0x5D, 0x67, 0x71}},
      {"\033[23~", "\033[23;", "~", {0x85, 0x87, 0x89, 0x8B}},
      {"\033[24~", "\033[24;", "~", {0x86, 0x88, 0x8A, 0x8C}},
      {"\033[H", "\033[1;", "H", {0x47, 0x47, 0x77, 0x97}},
      {"\033[A", "\033[1;", "A", {0x48, 0x48, 0x8D, 0x98}},
      {"\033[5~", "\033[5;", "~", {0x49, 0x49, 0x84, 0x99}},
      {"\033[D", "\033[1;", "D", {0x4B, 0x4B, 0x73, 0x9B}},
      {"\033[C", "\033[1;", "C", {0x4D, 0x4D, 0x74, 0x9D}},
      {"\033[F", "\033[1;", "F", {0x4F, 0x4F, 0x75, 0x9F}},
      {"\033[B", "\033[1;", "B", {0x50, 0x50, 0x91, 0xA0}},
      {"\033[6~", "\033[6;", "~", {0x51, 0x51, 0x76, 0xA1}},
      {"\033[2~", "\033[2;", "~", {0x52, 0x52, 0x92, 0xA2}},
      {"\033[3~", "\033[3;", "~", {0x53, 0x53, 0x93, 0xA3}},
  };
  for (const Row& row : rows) {
    std::vector<Case> cases = {{row.plain, {Ext(row.scans[0])}}};
    // This order must match scans[1] to scans[3]. For the Up row, i = 1 builds "\033[1;5A" and
    // expects scans[2], 0x8D.
    const char modifiers[] = {'2', '5', '3'};
    for (int i = 0; i < 3; ++i) {
      cases.push_back(
          {row.prefix + std::string(1, modifiers[i]) + row.suffix, {Ext(row.scans[i + 1])}});
    }
    ExpectCases(cases);
  }
}

// The parameter is one more than a sum of bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. 14 means 13 = 8 +
// 4 + 1, and as Meta counts as Alt, F10 gives its Alt code 0x71. 6 means 5 = 4 + 1, where Ctrl
// wins over Shift.
TEST(KeyDecoderTest, SeveralModifiersGiveAltThenCtrlThenShift) {
  ExpectCases({
      {"\033[21;3~"s, {Ext(0x71)}},   // Alt+F10
      {"\033[1;6P"s, {Ext(0x5E)}},    // Ctrl+Shift
      {"\033[1;4P"s, {Ext(0x68)}},    // Alt+Shift
      {"\033[1;7A"s, {Ext(0x98)}},    // Ctrl+Alt
      {"\033[1;8A"s, {Ext(0x98)}},    // all three
      {"\033[1;9A"s, {Ext(0x98)}},    // Meta
      {"\033[21;14~"s, {Ext(0x71)}},  // Meta+Ctrl+Shift
      {"\033[24;6~"s, {Ext(0x8A)}},
      {"\033[3;2~"s, {Ext(0x53)}},  // Shift makes no other grey key
  });
}

// The same final letter can mean different keys: "\033[A" is Up, but "\033[[A" is F1. In the rxvt
// forms a closing ^ stands for Ctrl, $ for Shift and @ for both.
TEST(KeyDecoderTest, OtherTerminalsFormsOfTheSameKeys) {
  ExpectCases({
      {"\033OA\033OB\033OC\033OD"s, {Ext(0x48), Ext(0x50), Ext(0x4D), Ext(0x4B)}},
      {"\033OH\033OF"s, {Ext(0x47), Ext(0x4F)}},
      {"\033[1~\033[7~\033[4~\033[8~"s, {Ext(0x47), Ext(0x47), Ext(0x4F), Ext(0x4F)}},
      {"\033[11~\033[12~\033[13~\033[14~"s, {Ext(0x3B), Ext(0x3C), Ext(0x3D), Ext(0x3E)}},
      {"\033[[A\033[[B\033[[C\033[[D\033[[E"s,
       {Ext(0x3B), Ext(0x3C), Ext(0x3D), Ext(0x3E), Ext(0x3F)}},
      {"\033[Z"s, {Ext(0x0F)}},
      // rxvt: Ctrl+Up, Shift+Left, Ctrl+Ins, Shift+Del, Ctrl+Shift+F3.
      {"\033Oa\033[d\033[2^\033[3$\033[13@"s,
       {Ext(0x8D), Ext(0x4B), Ext(0x92), Ext(0x53), Ext(0x60)}},
      // The Linux console and rxvt: Shift+F3, Shift+F10, Shift+F11 (rxvt).
      {"\033[25~\033[34~\033[23$"s, {Ext(0x56), Ext(0x5D), Ext(0x87)}},
  });
}

// The trailing x or y is a probe: it comes out alone only if the decoder swallowed exactly the
// sequence before it. In "\033[1;2xy" the x is itself the final byte, so y is the probe.
TEST(KeyDecoderTest, UnknownAndBrokenSequencesAreDroppedAndTheNextKeyStillCounts) {
  // In the long cases ESC and [ take two bytes. With 13 semicolons the A is byte 16, and with 14
  // it is byte 17 and still closes the sequence. With 15, byte 17 is a semicolon, which becomes a
  // key of its own. The 2^32 + 1 case would turn into 1, the Home key, if the number wrapped at 32
  // bits.
  ExpectCases({
      {"\033[99~x"s, {Char('x')}},
      {"\033[<0;10;20Mx"s, {Char('x')}},  // mouse report
      {"\033[Ix"s, {Char('x')}},          // focus report
      {"\033[?1;2cx"s, {Char('x')}},
      {"\033[1;2xy"s, {Char('y')}},
      {"\033Oxy"s, {Char('y')}},
      {"\033[2Ax"s, {Char('x')}},
      {"\033[1;17Ax"s, {Char('x')}},
      {"\033[1;2;3Ax"s, {Char('x')}},
      {"\033[1 ~x"s, {Char('x')}},
      {"\033[[Fx"s, {Char('x')}},
      {"\033[4294967297~x"s, {Char('x')}},  // 2^32 + 1, no Home
      // A byte that cannot be in a sequence ends it and is a key of its own.
      {"\033[1\r"s, {Char(13)}},
      {"\033[\x01"s, {Char(1)}},
      {"\033[1\x7f"s, {Char(8)}},
      {"\033[1\xff"s, {Char(0xFF)}},
      {"\033[[1"s, {Char('1')}},
      {"\033[1\033[A"s, {Ext(0x48)}},
      // Sixteen bytes fill the buffer; the seventeenth byte is fresh input unless it ends
      // the over-long sequence.
      {"\033[" + std::string(13, ';') + "Ax", {Char('x')}},
      {"\033[" + std::string(14, ';') + "Ax", {Char('x')}},
      {"\033[" + std::string(15, ';') + "x", {Char(';'), Char('x')}},
  });
}

// Flush() is not called here, so the last byte alone has to complete the key.
TEST(KeyDecoderTest, SequenceFedByteByByteIsPendingUntilItsLastByte) {
  const Case cases[] = {
      {"\033[21;3~", {Ext(0x71)}}, {"\033OP", {Ext(0x3B)}},  {"\033[[E", {Ext(0x3F)}},
      {"\033[A", {Ext(0x48)}},     {"\033[2$", {Ext(0x52)}}, {"\033x", {Ext(0x2D)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    // Stops one short of the end, as the last byte is fed after the loop. Even the first ESC must
    // leave the decoder pending with no key to fetch.
    for (std::size_t i = 0; i + 1 < c.bytes.size(); ++i) {
      decoder.Feed(static_cast<std::uint8_t>(c.bytes[i]));
      EXPECT_TRUE(decoder.Pending()) << Shown(c.bytes) << " byte " << i;
      EXPECT_EQ(decoder.Next(), std::nullopt) << Shown(c.bytes) << " byte " << i;
    }
    decoder.Feed(static_cast<std::uint8_t>(c.bytes.back()));
    EXPECT_FALSE(decoder.Pending()) << Shown(c.bytes);
    EXPECT_EQ(decoder.Next(), c.keys[0]) << Shown(c.bytes);
    EXPECT_EQ(decoder.Next(), std::nullopt) << Shown(c.bytes);
  }
}

// State left over from one key must not leak into the next. The doubled ESC gives Escape and then
// Page Down, and "\r\n" gives a single Enter in the middle of the stream.
TEST(KeyDecoderTest, KeysOfOneBufferComeOutInOrder) {
  ExpectCases({{"a\033[A\033OPb\r\n\033x\033\033[6~\0337\x7f"s,
                {Char('a'), Ext(0x48), Ext(0x3B), Char('b'), Char(13), Ext(0x2D), kEscKey,
                 Ext(0x51), Ext(0x7E), Char(8)}}});
}

// Two keys are the most that may come out, as when "\033O1" gives Alt+O and 1. DecodeAll() also
// checks for each input that nothing is left pending.
TEST(KeyDecoderTest, AnyByteAfterAnOpenSequenceGivesFewKeysAndNothingPending) {
  const std::string prefixes[] = {"\033", "\033[", "\033O", "\033[[", "\033[1;"};
  for (const std::string& prefix : prefixes) {
    for (int byte = 0; byte < 256; ++byte) {
      // Appending a char rather than a C string lets byte 0 be tested too.
      const std::string bytes = prefix + static_cast<char>(byte);
      EXPECT_LE(DecodeAll(bytes).size(), 2u) << Shown(bytes);
    }
  }
}

}  // namespace
}  // namespace ws
