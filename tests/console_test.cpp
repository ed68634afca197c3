/*
 * Checks how the console reads lines and keys, what it echoes, and how a break or termination
 * request ends the program by throwing ProgramEnd. The tests script their keys on a TestMachine
 * and then compare returned values, exit codes or the echo, which EchoedRow recognises from the
 * screen's pixels. All but the last run with graphics started.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/font8x8.h"
#include "graphics/graph.h"
#include "platform/clock.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::ScriptedKeys;
using testing::TestMachine;
using testing::Typed;

constexpr KeyWord kBackspace{8, 0};
constexpr KeyWord kEnter{13, 0};

std::vector<ScriptedKeys::Entry> Keys(std::vector<KeyWord> words) {
  std::vector<ScriptedKeys::Entry> entries;
  for (const KeyWord& word : words)
    entries.push_back({0, word});
  return entries;
}

// The characters shown in the console's first row, read back from the screen.
std::string EchoedRow(int length) {
  std::string shown;
  for (int column = 0; column < length; ++column) {
    // The codes are tried from 0x20 up to 0xFF and then from 0x00, and the first match wins. A
    // cell that matches none adds nothing, so the string comes out short and the caller's
    // comparison fails.
    for (int i = 0; i < 256; ++i) {
      const int c = (i + 0x20) & 0xFF;  // a blank cell reads as the space
      bool same = true;
      for (int y = 0; y < 8 && same; ++y) {
        for (int x = 0; x < 8 && same; ++x) {
          // Bit 0x80 is the leftmost pixel. Only colour 7 counts as set.
          const bool set = kFont8x8[c][y] & (0x80 >> x);
          same = (Screen().At(column * 8 + x, y) == 7) == set;
        }
      }
      if (same) {
        shown.push_back(static_cast<char>(c));
        break;
      }
    }
  }
  return shown;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void Start(std::vector<ScriptedKeys::Entry> keys, bool keys_end = true) {
    machine = std::make_unique<TestMachine>(testing::SteadyWind(0, 0), std::move(keys), keys_end);
    testing::StartGraphics();
  }
  std::unique_ptr<TestMachine> machine;
};

TEST_F(ConsoleTest, LineReadEditsAndEchoesAtTheCursor) {
  struct Case {
    const char* what;
    std::vector<KeyWord> keys;
    std::string line;
  };
  const Case cases[] = {
      {"plain", {{'a', 0}, {'b', 0}, kEnter}, "ab"},
      {"backspace", {{'a', 0}, {'b', 0}, kBackspace, {'c', 0}, kEnter}, "ac"},
      {"backspace on nothing", {kBackspace, kBackspace, {'x', 0}, kEnter}, "x"},
      {"extended and control keys are not characters",
       {{0, 0x3B}, {'a', 0}, {0, 0x48}, {3, 0}, {27, 0}, {9, 0}, kEnter},
       "a"},
      {"code page 437 letters", {{0x85, 0}, {0x8A, 0}, kEnter}, "\x85\x8A"},
      {"end of input is Enter", {{'z', 0}}, "z"},
  };
  for (const Case& c : cases) {
    Start(Keys(c.keys));
    ClearConsole();
    EXPECT_EQ(ReadConsoleLine(), c.line) << c.what;
    // One cell past the line is read too and must be blank, so a character left behind by a
    // backspace would show.
    EXPECT_EQ(EchoedRow(static_cast<int>(c.line.size()) + 1), c.line + " ") << c.what;
  }
}

TEST_F(ConsoleTest, LineKeepsAtMost126Characters) {
  // Of the 200 w's 126 are kept; the backspace removes one of those, leaving 125, and the e takes
  // the last place.
  std::vector<KeyWord> keys(200, KeyWord{'w', 0});
  keys.push_back(kBackspace);
  keys.push_back({'e', 0});
  keys.push_back(kEnter);
  Start(Keys(keys));
  EXPECT_EQ(ReadConsoleLine(), std::string(125, 'w') + "e");
  // The echo wraps at the end of the 80-column row.
  EXPECT_EQ(EchoedRow(80), std::string(80, 'w'));
}

TEST_F(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCodeAndStaysWaiting) {
  // 0x71 is also the code of q, so only the 0 read before it tells this extended key from the
  // letter.
  Start(Keys({{0, 0x71}, {'x', 0}}));
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadConsoleKey(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadConsoleKey(), 0x71);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadConsoleKey(), 'x');
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(ConsoleTest, NoKeyIsEverWaitingAfterTheEndOfInput) {
  Start({});
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(KeyWaiting());
}

TEST_F(ConsoleTest, CtrlBreakIsAWaitingKeyAndEndsTheProgramWhenRead) {
  Start(Keys({{'a', 0}, {'b', 0}}), false);
  RequestBreak();
  EXPECT_TRUE(KeyWaiting());
  try {
    // This has to throw: FAIL returns from the test, so the checks after the catch run only once
    // the break has ended the program.
    ReadConsoleKey();
    FAIL() << "the break was not acted upon";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 255);
  }
  EXPECT_EQ(EchoedRow(3), "^C ");
  EXPECT_FALSE(KeyWaiting()) << "the keys before the break were thrown away";
}

TEST_F(ConsoleTest, TerminationRequestEndsTheProgramAtTheNextWait) {
  Start({});
  RequestTermination(1);
  try {
    WaitMilliseconds(1);
    FAIL() << "the wait returned";
  } catch (const ProgramEnd& end) {
    // 128 plus the signal number, here 1.
    EXPECT_EQ(end.exit_code, 129);
  }
  // The machine's clock has not moved, so the request was acted on before any of the wait had
  // passed.
  EXPECT_EQ(machine->clock.NowMicroseconds(), 0);
}

TEST_F(ConsoleTest, TextGoesToTheTextScreenUntilGraphicsRuns) {
  // The machine is built directly because Start would also start graphics, and the text would then
  // not go to the text screen.
  machine = std::make_unique<TestMachine>(testing::SteadyWind(0, 0), Typed("ok"));
  ConsoleWriteLine("before");
  EXPECT_EQ(ReadConsoleLine(), "ok");
  EXPECT_EQ(machine->Text(), "before\nok\n");
}

}  // namespace
}  // namespace ws
