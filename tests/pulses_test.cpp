/*
 * Checks how wind pulses are counted, first on prepared sample arrays and then by sampling a
 * simulated port on a virtual clock. CountRisingEdges() compares neighbouring samples, and
 * CountPulses() collects the samples and also blanks the old readouts. Since that blanking draws,
 * these tests start the graphics before they count.
 */
#include "speed/pulses.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics/graph.h"
#include "speed/readouts.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::TestMachine;
using Access = ScriptedPort::Access;

// The pattern functions number samples from 1, the array from 0.
std::uint16_t CountOf(const std::function<std::uint8_t(int)>& sample_at) {
  std::uint8_t samples[SampleCount];
  for (int k = 0; k < SampleCount; ++k)
    samples[k] = sample_at(k + 1);  // samples 1 to 2000
  return CountRisingEdges(samples);
}

TEST(PulsesTest, CountsRisingEdgesOfBitThreeOnly) {
  struct Case {
    const char* what;
    std::function<std::uint8_t(int)> sample_at;
    std::uint16_t edges;
  };
  // 2000 samples form 1999 neighbouring pairs. Starting low, the line rises at samples 2, 4 to
  // 2000, which is 1000 edges. Starting high, it rises at 3, 5 to 1999, only 999, because a first
  // sample that is already high is no rise. 0xF7 is every bit except the counted one.
  const Case cases[] = {
      {"low throughout", [](int) { return 0x00; }, 0},
      {"high throughout", [](int) { return 0x08; }, 0},
      {"high, low, then high", [](int k) { return k == 2 ? 0x00 : 0x08; }, 1},
      {"rise at the last pair", [](int k) { return k == 2000 ? 0x08 : 0x00; }, 1},
      {"one falling edge", [](int k) { return k == 1 ? 0x08 : 0x00; }, 0},
      {"alternating from low", [](int k) { return k % 2 ? 0x00 : 0x08; }, 1000},
      {"alternating from high", [](int k) { return k % 2 ? 0x08 : 0x00; }, 999},
      {"other bits all set", [](int k) { return k % 2 ? 0xF7 : 0xFF; }, 1000},
      {"direction bits moving", [](int k) { return (k * 0x10 & 0x70) | (k % 2 ? 0 : 0x08); }, 1000},
      {"other bits moving, line low", [](int k) { return k & 0xF7; }, 0},
      {"one-sample glitch", [](int k) { return k == 1000 ? 0x08 : 0x00; }, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountOf(c.sample_at), c.edges) << c.what;
}

TEST(PulsesTest, SelectsTheAnemometerThenReadsTwoThousandTimesOneMillisecondApart) {
  TestMachine machine(ScriptedPort::Sequence({0x08, 0x00}), {});
  testing::StartGraphics();
  EXPECT_EQ(CountPulses(), 0);
  // The list must match exactly: one write, then a single entry for all 2000 reads.
  EXPECT_EQ(machine.port.accesses(),
            (std::vector<Access>{{Access::Kind::kWrite, 0, 1}, {Access::Kind::kReads, 0, 2000}}));
  EXPECT_EQ(machine.clock.NowMicroseconds(), 2'000'000);  // every sample, the last too, waits
}

TEST(PulsesTest, SquareWaveGivesTwoEdgesPerPulseAndSecond) {
  struct Case {
    std::int64_t period_us;
    std::uint16_t edges;
  };
  // The window spans 1999 ms from the first sample to the last.
  const Case cases[] = {{0, 0}, {2'000, 1000}, {4'000, 500}, {20'000, 100}, {1'000'000, 2}};
  for (const Case& c : cases) {
    TestMachine machine(testing::SteadyWind(0, c.period_us), {});
    testing::StartGraphics();
    EXPECT_EQ(CountPulses(), c.edges) << c.period_us;
  }
}

TEST(PulsesTest, PulsesBetweenSamplesOrBetweenWindowsAreNotCounted) {
  // High for 400 us in every millisecond, between the samples taken on the millisecond.
  TestMachine between(
      [](std::uint8_t, std::int64_t now_us) -> std::uint8_t {
        // The line is already low again at each whole millisecond, where the samples fall.
        return (now_us % 1000) >= 300 && (now_us % 1000) < 700 ? 0x08 : 0x00;
      },
      {});
  testing::StartGraphics();
  EXPECT_EQ(CountPulses(), 0);

  // A rise after one window and before the next is seen by neither.
  TestMachine outside(
      [](std::uint8_t, std::int64_t now_us) -> std::uint8_t {
        return now_us >= 2'000'000 ? 0x08 : 0x00;
      },
      {});
  testing::StartGraphics();
  EXPECT_EQ(CountPulses(), 0);
  // The first window ends at 2'000'000 us, just as the line goes high. The second therefore starts
  // with a high sample and sees no change.
  outside.clock.Advance(500);
  EXPECT_EQ(CountPulses(), 0);
}

TEST(PulsesTest, ErasesThePreviousReadoutsOnceTheCountIsKnown) {
  TestMachine machine(testing::SteadyWind(0, 20'000), {});
  testing::StartGraphics();
  CycleCount = 1;
  UpdateSpeeds(704);  // 100 km/h, drawn over the captions' colons
  SetTextStyle(DefaultFont, HorizDir, 2);
  ShowReadouts();
  // A copy, so that the erasing that follows can be compared with the picture before it.
  const Framebuffer shown = Screen();
  EXPECT_EQ(CountPulses(), 100);
  // Only the value cells changed, and only from green to black.
  int erased = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (Screen().At(x, y) == shown.At(x, y))
        continue;
      ++erased;
      EXPECT_EQ(Screen().At(x, y), 0);
      // Each box is 48 by 16 pixels, three characters at text size 2.
      const bool in_values = (y >= 380 && y < 396 && x >= 435 && x < 483) ||
                             (y >= 400 && y < 416 && x >= 355 && x < 403);
      EXPECT_TRUE(in_values) << x << "," << y;
    }
  }
  // Without this the loop would also pass if nothing had been erased.
  EXPECT_GT(erased, 0);
}

}  // namespace
}  // namespace ws
