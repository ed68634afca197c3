/*
 * Runs the complete station on a TestMachine and checks how it ends, what it reads from the port,
 * which keys it takes and what it leaves on the screen. A cycle lasts exactly 2 s of virtual time,
 * so the time given to a scripted key decides which cycle's poll finds it and therefore how many
 * cycles run. Results come from the recorded cycles, the port's access list, the final pixels and
 * program-wide variables such as LastKey and SpeedText.
 */
#include "station/station.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direction/vane.h"
#include "graphics/graph.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "speed/readouts.h"
#include "station/dial.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::CountPixels;
using testing::ScriptedKeys;
using testing::TestMachine;
using testing::Typed;
using Access = ScriptedPort::Access;

constexpr std::int64_t kCycleUs = 2'000'000;  // on the virtual clock only the waits take time

TEST(StationTest, QThenEnterLeavesTheLastPictureWithTheExitPrompt) {
  // Vane at NE, 500 edges a window: 71 km/h.
  TestMachine machine(testing::SteadyWind(5, 4'000), Typed("q\r", kCycleUs / 2));
  // Both keys arrive halfway through the first window and wait for the poll at its end, so exactly
  // one cycle is recorded. A 4 ms period gives 500 rising edges in 2 s, and 500 * 0.142 is 71.
  EXPECT_EQ(machine.Run(), 0);
  ASSERT_TRUE(machine.display.closed_with);
  ASSERT_EQ(machine.log.records.size(), 1u);
  EXPECT_EQ(machine.log.records[0].edges, 500);
  EXPECT_EQ(machine.log.records[0].code, 5);
  EXPECT_EQ(SpeedText, " 71");
  EXPECT_EQ(AverageText, " 71");
  // Taken before FinalScreen runs, because that call draws on the shared screen and overwrites
  // both readout texts.
  const auto final_pixels = *machine.display.closed_with;
  EXPECT_EQ(final_pixels, testing::FinalScreen(" 71", " 71").pixels);
}

TEST(StationTest, EachCycleSelectsTheVaneReadsOnceThenSamplesTheAnemometer) {
  // The keys fall due 1 µs before the third cycle ends: the polls after the first two cycles find
  // nothing, and the third finds q.
  TestMachine machine(testing::SteadyWind(0, 20'000), Typed("q\r", 3 * kCycleUs - 1));
  EXPECT_EQ(machine.Run(), 0);
  std::vector<Access> expected;
  for (int cycle = 0; cycle < 3; ++cycle) {
    // An entry holds the kind, the value written and a repeat count. The 2000 samples in a row
    // form one entry, and its value stays 0 although the line moves.
    expected.insert(expected.end(), {{Access::Kind::kWrite, 4, 1},
                                     {Access::Kind::kReads, 0, 1},
                                     {Access::Kind::kWrite, 0, 1},
                                     {Access::Kind::kReads, 0, 2000}});
  }
  EXPECT_EQ(machine.port.accesses(), expected);
}

// Records LastKey as each cycle sees it when its speed is ready (after the previous poll).
class KeyLog final : public CycleLog {
 public:
  void Record(const CycleRecord&) override { keys.push_back(LastKey); }
  std::vector<std::uint8_t> keys;
};

std::vector<std::uint8_t> KeysSeenByEachCycle(std::vector<ScriptedKeys::Entry> script,
                                              int& exit_code) {
  // The input stays open after the last entry, so a run has to end through the keys themselves.
  TestMachine machine(testing::SteadyWind(0, 0), std::move(script), false);
  KeyLog key_log;
  // Only the log is exchanged in a copy of the installed machine. The port stays the same, which
  // is how the TestMachine destructor recognises its own installation.
  Machine installed = CurrentMachine();
  installed.log = &key_log;
  InstallMachine(installed);
  exit_code = machine.Run();
  // No cycle follows the last poll to record its key, so it is added here. The result has one
  // entry more than there were cycles.
  key_log.keys.push_back(LastKey);
  return key_log.keys;
}

TEST(StationTest, KeyboardIsPolledOncePerCycleAndOnlyLowerCaseQEnds) {
  using Keys = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    std::vector<ScriptedKeys::Entry> script;
    Keys seen;  // LastKey after each cycle's poll, starting with 0 before the first
  };
  auto typed = [](std::string_view text, std::int64_t at_us = 0) { return Typed(text, at_us); };
  auto join = [](std::vector<ScriptedKeys::Entry> a, const std::vector<ScriptedKeys::Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // An extended key is read as 0 first and as its scan code at the next poll. The scan code of
  // Alt+F10, 0x71, equals the character code of a lower-case q, so its second half ends the
  // measurement.
  const Case cases[] = {
      {"q at once", typed("q\r"), {0, 'q'}},
      {"several keys, one per cycle", typed("Qxq\r"), {0, 'Q', 'x', 'q'}},
      {"no key leaves LastKey alone",
       join(typed("Q"), typed("q\r", 3 * kCycleUs - 1)),
       {0, 'Q', 'Q', 'q'}},
      {"Alt+F10 takes two cycles and ends",
       {{0, KeyWord{0, 0x71}}, {0, KeyWord{'\r', 0}}},
       {0, 0, 0x71}},
      {"F1 gives 0 then its scan code",
       join({{0, KeyWord{0, 0x3B}}}, typed("q\r")),
       {0, 0, 0x3B, 'q'}},
  };
  for (const Case& c : cases) {
    int exit_code = -1;
    EXPECT_EQ(KeysSeenByEachCycle(c.script, exit_code), c.seen) << c.what;
    EXPECT_EQ(exit_code, 0) << c.what;
  }
}

TEST(StationTest, KeysTypedAfterQGoToTheLineRead) {
  // The poll takes q, the line read takes a, b and Enter, and zz is left over. With the input kept
  // open, Enter has to be what ends the line.
  TestMachine machine(testing::SteadyWind(0, 0), Typed("qab\rzz"), false);
  EXPECT_EQ(machine.Run(), 0);
  EXPECT_EQ(machine.log.records.size(), 1u);
  // "ab" echoed in the console's light grey from the top-left corner, over the picture.
  const Framebuffer& screen = Screen();
  int echoed = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x)
      echoed += screen.At(x, y) == 7;
  }
  EXPECT_GT(echoed, 0);
  // The two echoed characters fill 16 x 8 pixels. Equal counts prove that no light grey lies
  // elsewhere, so neither q nor zz was echoed.
  EXPECT_EQ(CountPixels(screen, 7), echoed);
}

TEST(StationTest, EndOfInputEndsTheLineReadAsEnter) {
  // Once q is taken the script is used up and Ended becomes true, which must finish the line read
  // without an Enter.
  TestMachine machine(testing::SteadyWind(0, 0), Typed("q"), true);
  EXPECT_EQ(machine.Run(), 0);
}

TEST(StationTest, CtrlBreakEndsAtTheNextKeyReadWith255AndTheNotice) {
  struct Case {
    const char* what;
    std::vector<ScriptedKeys::Entry> script;
    std::size_t cycles;
  };
  // A press just after 2 s falls into the second window and is noticed at that cycle's key read,
  // hence two records. In the second case q and the press are both due at the first poll, and the
  // press discards q. In the third, q has already ended the measurement and the waits of the line
  // read carry the clock to 6 s.
  const Case cases[] = {
      {"during the measurement", {{kCycleUs + 1, std::nullopt}}, 2},
      {"with a key typed before it", {{0, KeyWord{'q', 0}}, {kCycleUs / 2, std::nullopt}}, 1},
      {"during the line read", {{0, KeyWord{'q', 0}}, {3 * kCycleUs, std::nullopt}}, 1},
  };
  for (const Case& c : cases) {
    TestMachine machine(testing::SteadyWind(0, 0), c.script, false);
    EXPECT_EQ(machine.Run(), 255) << c.what;
    EXPECT_EQ(machine.log.records.size(), c.cycles) << c.what;
    // "^C" in the top-left corner, drawn in the console's colour over the picture.
    int notice = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x)
        notice += Screen().At(x, y) == 7;
    }
    EXPECT_GT(notice, 0) << c.what;
    EXPECT_FALSE(KeyWaiting()) << "the keyboard buffer was emptied";
  }
}

TEST(StationTest, FailedGraphicsStartEndsWithTheKernelErrorAndDrawsNothing) {
  TestMachine machine(testing::SteadyWind(0, 0), Typed("q\r"));
  // Must be set between construction and Run, since the station opens the display during Run.
  machine.display.opens = false;
  EXPECT_EQ(machine.Run(), 1);
  EXPECT_EQ(machine.Text(), "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_EQ(CountPixels(Screen(), 0), kScreenWidth * kScreenHeight);
  EXPECT_TRUE(machine.port.accesses().empty());
  // TestMachine::Run hands over a picture only while graphics is running, so nothing is stored
  // here.
  EXPECT_FALSE(machine.display.closed_with);
}

TEST(StationTest, TerminationRequestEndsInTheMiddleOfTheSampling) {
  TestMachine machine(
      [](std::uint8_t, std::int64_t now_us) -> std::uint8_t {
        // Samples fall on whole milliseconds, so the comparison with 1,000,000 µs is met exactly,
        // in the middle of the window.
        if (now_us == kCycleUs / 2)
          RequestTermination(15);
        return 0;
      },
      {}, false);
  EXPECT_EQ(machine.Run(), 128 + 15);
  // An unmoved clock shows that the station stopped before the wait after this sample took effect.
  EXPECT_EQ(machine.clock.NowMicroseconds(), kCycleUs / 2);
  EXPECT_TRUE(machine.display.closed_with);
}

TEST(StationTest, ArrowIsErasedWithTheCodeItWasDrawnWithWhenTheVaneMoves) {
  // The vane turns every 700 ms, so it has moved by the time each arrow is erased.
  TestMachine machine(
      [](std::uint8_t control, std::int64_t now_us) -> std::uint8_t {
        const auto code = static_cast<std::uint8_t>((now_us / 700'000) % 16);
        // The full code appears only with the vane selected. Otherwise bit 3 is the anemometer
        // line, held low here, so no edges are counted.
        return static_cast<std::uint8_t>(control & 4 ? code << 3 : (code << 3) & 0x70);
      },
      Typed("q\r", 5 * kCycleUs - 1));
  EXPECT_EQ(machine.Run(), 0);
  std::vector<int> codes;
  for (const CycleRecord& record : machine.log.records)
    codes.push_back(record.code);
  // The vane is read at 0, 2, 4, 6 and 8 s; for example 2,000,000 / 700,000 is 2 and 8,000,000 /
  // 700,000 is 11.
  EXPECT_EQ(codes, (std::vector<int>{0, 2, 5, 8, 11}));
  // Erasing with a newly read code would blacken a different arrow and leave light blue pixels of
  // the old one.
  EXPECT_EQ(CountPixels(Screen(), 9), 0);
}

// Well past the 32,767 cycles of a 16-bit counter the average is still the exact mean of
// the speeds shown, checked in integer arithmetic on the edge counts.
TEST(StationTest, AverageStaysExactBeyond32767Cycles) {
  constexpr std::int64_t kCycles = 33'000;
  // A different wind every cycle: square waves of 0 to 1000 edges a window.
  TestMachine machine(
      [](std::uint8_t control, std::int64_t now_us) -> std::uint8_t {
        if (control & 4)
          return 0;
        const std::int64_t cycle = now_us / kCycleUs;
        // Periods run from 2 ms to 1994 ms. Cycle 0 gets 2 ms and 1000 edges; cycle 1 gets 7919 %
        // 997 = 940, so 1882 ms and a single edge.
        const std::int64_t period_us = 2'000 * (1 + (cycle * 7919) % 997);
        const std::int64_t into = now_us % kCycleUs;
        return (into % period_us) >= period_us / 2 ? 0x08 : 0x00;
      },
      Typed("q\r", kCycles * kCycleUs - 1));
  EXPECT_EQ(machine.Run(), 0);
  ASSERT_EQ(machine.log.records.size(), static_cast<std::size_t>(kCycles));
  std::int64_t edge_sum = 0;
  int mismatches = 0;
  for (std::int64_t n = 1; n <= kCycles; ++n) {
    const CycleRecord& record = machine.log.records[n - 1];
    edge_sum += record.edges;
    // Nearest whole number to 0.142 * edge_sum / n, halves rounded up.
    const std::int64_t exact = (2 * 142 * edge_sum + 1000 * n) / (2000 * n);
    // Exact halves may round either way.
    const bool halfway = (284 * edge_sum) % (1000 * n) == 0 && (284 * edge_sum / (1000 * n)) % 2;
    // 284 * edge_sum / (1000 * n) is twice the mean, so an odd whole result means a mean ending in
    // .5. With n = 1 and 250 edges it is 71: the mean is 35.5, exact is 36, and 35 would be just
    // as valid.
    if (!halfway) {
      mismatches += FormatSpeed(record.average_kmh) != FormatSpeed(static_cast<double>(exact));
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The counter starts at 1 and moves on after each cycle, so it ends one above the number of
  // cycles run.
  EXPECT_EQ(CycleCount, kCycles + 1);
}

}  // namespace
}  // namespace ws
