/*
 * Checks how vane codes are read, drawn and parsed. The reading test runs on scripted status
 * bytes, the table tests compare ArrowTable with compass geometry around the dial's centre at
 * (320, 240), and the drawing tests compare whole screens. DrawCyanDial sets the colour and text
 * style that DrawDial relies on, so it also restores them after an arrow has been drawn.
 */
#include "direction/vane.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "graphics/graph.h"
#include "station/dial.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::CountPixels;
using testing::TestMachine;
using Access = ScriptedPort::Access;

TEST(VaneTest, ReadsBitsThreeToSixOfOneStatusReadAfterSelectingTheVane) {
  struct Case {
    std::uint8_t status, code;
  };
  // 0x87 sets just the bits outside the code and must give 0, while 0x78 sets just the code's own
  // bits and gives 15.
  const Case cases[] = {{0x87, 0}, {0x78, 15}, {0xFF, 15}, {0x08, 1},
                        {0x10, 2}, {0x20, 4},  {0x40, 8},  {0x00, 0}};
  for (const Case& c : cases) {
    // The second status would yield code 15 if it were used in place of the first, and the access
    // list confirms a single read.
    TestMachine machine(ScriptedPort::Sequence({c.status, 0xFF}), {});
    EXPECT_EQ(ReadVaneCode(), c.code) << "status 0x" << std::hex << int{c.status};
    EXPECT_EQ(machine.port.accesses(),
              (std::vector<Access>{{Access::Kind::kWrite, 4, 1}, {Access::Kind::kReads, 0, 1}}));
  }
}

// As the station draws the dial: cyan, character size 0.
void DrawCyanDial() {
  SetColor(Color::kCyan);
  SetTextStyle(DefaultFont, HorizDir, 0);
  DrawDial();
}

TEST(VaneTest, NeighbouringPointsDifferInOneBitAllRoundTheCompass) {
  const char* clockwise[16] = {"N", "NNE", "NE", "NEE", "E", "SEE", "SE", "SSE",
                               "S", "SSW", "SW", "SWW", "W", "NWW", "NW", "NNW"};
  for (int p = 0; p < 16; ++p) {
    const std::uint8_t code = CodeAtPosition(p);
    EXPECT_EQ(ArrowTable[code].label, clockwise[p]);
    // N, NNE, NE and NEE have the codes 0, 1, 5 and 4, one bit apart at each step. The modulo also
    // compares NNW with N.
    EXPECT_EQ(std::popcount(unsigned(code ^ CodeAtPosition((p + 1) % 16))), 1) << p;
  }
}

TEST(VaneTest, EveryArrowSpansTheDialTowardsItsLabel) {
  for (int p = 0; p < 16; ++p) {
    const ArrowRow& row = ArrowTable[CodeAtPosition(p)];
    const double bearing = p * 22.5 * M_PI / 180;
    // With x first and y turned upwards, the angle is 0 at north and grows clockwise. The SE tip
    // (397, 317) is 77 right and 77 down, which gives 135 degrees, or 6 * 22.5.
    const double tip_bearing = std::atan2(row.tip.x - 320, 240 - row.tip.y);
    // atan2 returns west as -90 degrees where the bearing is 270; the remainder removes the full
    // turn between them.
    EXPECT_NEAR(std::remainder(tip_bearing - bearing, 2 * M_PI), 0, 0.1 * M_PI / 180) << p;
    // The tolerance absorbs whole-pixel coordinates: the SE tip lies 108.9 from the centre.
    EXPECT_NEAR(std::hypot(row.tip.x - 320, row.tip.y - 240), 110, 1.2) << p;
    EXPECT_NEAR(std::hypot(row.notch.x - 320, row.notch.y - 240), 55, 1.2) << p;
    for (const ScreenPoint& tail : {row.first_tail, row.second_tail}) {
      EXPECT_NEAR(std::hypot(tail.x - 320, tail.y - 240), 111, 1) << p;
    }
  }
  EXPECT_EQ(ArrowTable[15].tip.x, 397);
  EXPECT_EQ(ArrowTable[15].tip.y, 317);
}

// Show pass, erase pass and dial redraw, as the cycle does them, for every code.
TEST(VaneTest, ShowEraseAndDialRedrawLeaveTheScreenAsItWas) {
  TestMachine machine(testing::SteadyWind(0, 0), {});
  testing::StartGraphics();
  DrawCyanDial();
  const Framebuffer before = Screen();
  for (std::uint8_t code = 0; code < 16; ++code) {
    // DrawCyanDial left cyan and size 0 behind, so the arrow's style and colour are set again for
    // each code.
    SetTextStyle(DefaultFont, HorizDir, 3);
    SetColor(Color::kLightBlue);
    DrawArrow(code);
    const Framebuffer shown = Screen();
    // The label's letters at 24 x 24 from (530, 70), nothing of it beyond its cells.
    int label_pixels = 0;
    for (int y = 70; y < 94; ++y) {
      for (int x = 530; x < 602; ++x)
        label_pixels += shown.At(x, y) == 9;
    }
    EXPECT_GT(label_pixels, 0) << int{code};
    EXPECT_EQ(shown.At(ArrowTable[code].tip.x, ArrowTable[code].tip.y), 9);
    EXPECT_EQ(shown.At(ArrowTable[code].notch.x, ArrowTable[code].notch.y), 9);

    SetTextStyle(DefaultFont, HorizDir, 3);
    SetColor(Color::kBlack);
    DrawArrow(code);
    EXPECT_EQ(CountPixels(Screen(), 9), 0) << int{code};
    // The black strokes also cut through the dial where the arrow crossed it, so the dial has to
    // be redrawn before the screens can match.
    DrawCyanDial();
    // Stops at the first difference, since leftovers would spoil the comparison for the codes that
    // follow.
    ASSERT_EQ(Screen().pixels, before.pixels) << "code " << int{code};
  }
}

TEST(VaneTest, DialDrawnTwiceIsUnchanged) {
  TestMachine machine(testing::SteadyWind(0, 0), {});
  testing::StartGraphics();
  DrawCyanDial();
  const Framebuffer once = Screen();
  DrawDial();
  EXPECT_EQ(Screen().pixels, once.pixels);
  // Rim, hub, ticks and letters, all within the dial's square and its letters.
  EXPECT_EQ(once.At(400, 240), 3);
  // Seen from the centre, the points on this row are 80, 88 and 5 pixels out, and the two diagonal
  // ones about 89.
  EXPECT_EQ(once.At(408, 240), 3);
  EXPECT_EQ(once.At(325, 240), 3);
  EXPECT_EQ(once.At(383, 303), 3);
  EXPECT_EQ(once.At(257, 303), 3);
}

TEST(VaneTest, ParsesLabelsEnglishNamesAndCodes) {
  struct Case {
    const char* text;
    std::optional<std::uint8_t> code;
  };
  // Case is ignored, and both the dial's own NEE and the usual ENE mean code 4. A number must fill
  // the whole text and lie between 0 and 15, so 16, -1 and 3x give no code.
  const Case cases[] = {{"N", 0},
                        {"nne", 1},
                        {"NEE", 4},
                        {"ENE", 4},
                        {"wsw", 8},
                        {"SE", 15},
                        {"0", 0},
                        {"15", 15},
                        {"16", std::nullopt},
                        {"", std::nullopt},
                        {"NNNE", std::nullopt},
                        {"-1", std::nullopt},
                        {"3x", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(ParseDirection(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace ws
