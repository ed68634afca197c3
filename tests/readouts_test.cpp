#include "speed/readouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graph.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::TestMachine;

TEST(ReadoutsTest, FormatsTheNearestWholeNumberInThreeCharacters) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0, "  0"},      {0.142, "  0"}, {0.426, "  0"},
                        {0.568, "  1"},  {12.78, " 13"}, {49.984, " 50"},
                        {99.968, "100"}, {142, "142"},   {1234.4, "1234"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatSpeed(c.value), c.text) << c.value;
}

TEST(ReadoutsTest, SpeedsAndRunningAverageOverCycles) {
  struct Case {
    std::vector<std::uint16_t> counts;
    std::vector<const char*> speeds, averages;
  };
  const Case cases[] = {
      {{90}, {" 13"}, {" 13"}},
      {{0}, {"  0"}, {"  0"}},
      {{1}, {"  0"}, {"  0"}},
      {{3}, {"  0"}, {"  0"}},
      {{4}, {"  1"}, {"  1"}},
      {{10}, {"  1"}, {"  1"}},
      {{11}, {"  2"}, {"  2"}},
      {{704}, {"100"}, {"100"}},
      {{1000}, {"142"}, {"142"}},
      {{100, 200, 300}, {" 14", " 28", " 43"}, {" 14", " 21", " 28"}},
      {{1000, 0, 0}, {"142", "  0", "  0"}, {"142", " 71", " 47"}},
      {{90, 90, 90, 3}, {" 13", " 13", " 13", "  0"}, {" 13", " 13", " 13", " 10"}},
  };
  for (const Case& c : cases) {
    TestMachine machine(testing::SteadyWind(0, 0), {});
    CycleCount = 1;
    SpeedSum = 0;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      UpdateSpeeds(c.counts[i]);
      EXPECT_EQ(SpeedText, c.speeds[i]) << "count " << c.counts[i] << ", cycle " << i + 1;
      EXPECT_EQ(AverageText, c.averages[i]) << "count " << c.counts[i] << ", cycle " << i + 1;
      EXPECT_DOUBLE_EQ(InstantSpeed, c.counts[i] * 0.142);
      EXPECT_EQ(CycleCount, static_cast<std::int64_t>(i) + 2);
    }
  }
}

// The six texts at size 2 in green: captions with their colons, values, units.
TEST(ReadoutsTest, ReadoutsSitOnTheirLinesAndErasingThemKeepsTheColonsWhole) {
  TestMachine machine(testing::SteadyWind(0, 0), {});
  testing::StartGraphics();
  CycleCount = 1;
  SpeedSum = 0;

  // The first erase of a run draws two empty texts: nothing changes.
  EraseReadouts();
  EXPECT_EQ(testing::CountPixels(Screen(), 0), kScreenWidth * kScreenHeight);

  UpdateSpeeds(10);  // "  1": the colons show
  ShowReadouts();
  const Framebuffer small = Screen();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (small.At(x, y) == 0)
        continue;
      ASSERT_EQ(small.At(x, y), 2);
      const bool speed_line = y >= 380 && y < 396 && x >= 50 && x < 554;
      const bool average_line = y >= 400 && y < 416 && x >= 50 && x < 474;
      ASSERT_TRUE(speed_line || average_line) << x << "," << y;
    }
  }

  // A value of 100 or more is drawn over the colon; the next cycle puts the colon back.
  EraseReadouts();
  UpdateSpeeds(1000);
  SetTextStyle(DefaultFont, HorizDir, 2);
  ShowReadouts();
  EraseReadouts();
  UpdateSpeeds(10);
  ShowReadouts();
  EraseReadouts();
  UpdateSpeeds(10);
  ShowReadouts();
  // The average is now (1.42 + 142 + 1.42 + 1.42) / 4 = 36.6: the speed line is as at
  // the first cycle, colon included.
  for (int y = 380; y < 396; ++y) {
    for (int x = 50; x < 554; ++x)
      ASSERT_EQ(Screen().At(x, y), small.At(x, y)) << x << "," << y;
  }
  // The average's colon cell (" 37" now, "  1" then) is whole again too.
  for (int y = 400; y < 416; ++y) {
    for (int x = 354; x < 370; ++x)
      ASSERT_EQ(Screen().At(x, y), small.At(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace ws
