/*
 * Exercises the drawing calls by reading back the pixels they leave on Screen(), compared with the
 * font table or with plain geometry. Each test runs on its own TestMachine, whose display and
 * console text it can steer or inspect. Graphics must be started before anything is drawn, and the
 * drawing colour and text style set by one call apply to the calls after it. Loops that need a
 * blank screen reset and start the graphics again on each pass.
 */
#include "graphics/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/font8x8.h"
#include "platform/console.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

using testing::CountPixels;
using testing::TestMachine;

class GraphTest : public ::testing::Test {
 protected:
  // The ASSERT leaves only this helper, not the calling test. Reading GraphResult() also clears
  // it, so the test body begins with grOk.
  void Start() {
    testing::StartGraphics();
    ASSERT_EQ(GraphResult(), grOk);
  }
  TestMachine machine{testing::SteadyWind(0, 0), {}};
};

TEST_F(GraphTest, DetectionWritesBackTheVgaAndItsHighMode) {
  std::int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "c:\\kx\\bgi ");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_TRUE(GraphicsRunning());
}

TEST_F(GraphTest, FailedStartIsReportedOnceThroughGraphResult) {
  // Set before the start, because the display is opened during it.
  machine.display.opens = false;
  testing::StartGraphics();
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_EQ(GraphResult(), grOk);  // reading it resets it
  EXPECT_FALSE(GraphicsRunning());
}

TEST_F(GraphTest, EveryDrawingCallBeforeTheStartEndsTheProgram) {
  // Each call is caught separately, so the first one to end the program does not hide the other
  // four, and the error text must appear once per call.
  const std::vector<std::function<void()>> calls = {
      [] { SetColor(Color::kRed); }, [] { SetTextStyle(DefaultFont, HorizDir, 2); },
      [] { OutTextXY(0, 0, "A"); }, [] { Line(0, 0, 5, 5); }, [] { Circle(50, 50, 5); }};
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "the call returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_code, 1);
    }
  }
  EXPECT_EQ(machine.Text(),
            "BGI Error: Graphics not initialized (use InitGraph)\n"
            "BGI Error: Graphics not initialized (use InitGraph)\n"
            "BGI Error: Graphics not initialized (use InitGraph)\n"
            "BGI Error: Graphics not initialized (use InitGraph)\n"
            "BGI Error: Graphics not initialized (use InitGraph)\n");
  // All pixels are still colour 0, so no call drew anything before it ended.
  EXPECT_EQ(CountPixels(Screen(), 0), kScreenWidth * kScreenHeight);
}

TEST_F(GraphTest, DefaultsAreWhiteAtSizeOne) {
  Start();
  OutTextXY(0, 0, "A");
  const Glyph8x8& a = kFont8x8['A'];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a font row is its leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      EXPECT_EQ(Screen().At(x, y), (a[y] & (0x80 >> x)) ? 15 : 0) << x << "," << y;
    }
  }
}

TEST_F(GraphTest, CharacterSizeScalesEachFontPixelToABlock) {
  for (const int size : {0, 1, 2, 3}) {
    ResetGraphics();
    Start();
    SetColor(Color::kGreen);
    SetTextStyle(DefaultFont, HorizDir, size);
    // Size 0 must draw exactly like size 1.
    const int n = size == 0 ? 1 : size;
    OutTextXY(100, 100, "\x85\x8A");  // the two accented letters of the readouts
    for (int i = 0; i < 2; ++i) {
      const Glyph8x8& glyph = kFont8x8[i == 0 ? 0x85 : 0x8A];
      for (int y = 0; y < 8 * n; ++y) {
        for (int x = 0; x < 8 * n; ++x) {
          // Dividing by n maps a screen pixel back to its font pixel: at size 3, x = 7 falls in
          // font column 2, mask 0x20.
          const bool set = glyph[y / n] & (0x80 >> (x / n));
          ASSERT_EQ(Screen().At(100 + 8 * n * i + x, 100 + y), set ? 2 : 0)
              << "size " << size << " at " << x << "," << y;
        }
      }
    }
    // The loop above looks only inside the two cells. The total, n * n pixels for each set font
    // bit, also catches green pixels drawn outside them.
    int set_bits = 0;
    for (const int c : {0x85, 0x8A}) {
      for (const std::uint8_t row : kFont8x8[c])
        set_bits += __builtin_popcount(row);
    }
    EXPECT_EQ(CountPixels(Screen(), 2), set_bits * n * n);
  }
}

TEST_F(GraphTest, TextSetsOnlyGlyphPixelsAndKeepsTheRestOfTheCell) {
  Start();
  SetColor(Color::kRed);
  Line(0, 3, 7, 3);  // a red row through the cell
  SetColor(Color::kBlue);
  OutTextXY(0, 0, " ");  // a blank sets nothing
  EXPECT_EQ(CountPixels(Screen(), 4), 8);
  OutTextXY(0, 0, "I");
  // Red pixels that the letter does not cover must survive, while the letter itself adds blue
  // ones.
  EXPECT_GT(CountPixels(Screen(), 4), 0);
  EXPECT_GT(CountPixels(Screen(), 1), 0);
}

TEST_F(GraphTest, FontHasEveryCharacterTheStationDraws) {
  // Starts after the space, which is checked separately below because it has to be blank. The
  // counter holds non-empty rows, not single pixels.
  for (int c = 0x21; c <= 0x7E; ++c) {
    int bits = 0;
    for (const std::uint8_t row : kFont8x8[c])
      bits += row != 0;
    EXPECT_GT(bits, 0) << "byte " << c;
  }
  EXPECT_NE(kFont8x8[0x85], kFont8x8['a']);
  EXPECT_NE(kFont8x8[0x8A], kFont8x8['e']);
  EXPECT_EQ(kFont8x8[' '], Glyph8x8{});
}

TEST_F(GraphTest, LinesHitBothEndsAndAreTheSameEachTime) {
  Start();
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  // The pixel count is the longer axis distance plus one, as both ends are drawn: the steep line
  // spans 340 - 130 = 210, so 211.
  const Case cases[] = {
      {320, 152, 320, 160, 9},    // vertical
      {232, 240, 240, 240, 9},    // horizontal
      {263, 183, 258, 178, 6},    // diagonal
      {270, 340, 320, 130, 211},  // steep, longer along y
      {5, 5, 5, 5, 1},            // a point
  };
  for (const Case& c : cases) {
    ResetGraphics();
    Start();
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Screen().At(c.x1, c.y1), 15);
    EXPECT_EQ(Screen().At(c.x2, c.y2), 15);
    EXPECT_EQ(CountPixels(Screen(), 15), c.pixels) << c.x1 << "," << c.y1;
    // Redrawing in black must hit the very same pixels, or a white one would remain.
    SetColor(Color::kBlack);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(CountPixels(Screen(), 0), kScreenWidth * kScreenHeight);
  }
}

TEST_F(GraphTest, CircleIsRoundOnSquarePixels) {
  Start();
  Circle(320, 240, 80);
  // Naming std::pair once gives the bare braces after it their type.
  for (const auto& [x, y] : {std::pair{400, 240}, {240, 240}, {320, 160}, {320, 320}}) {
    EXPECT_EQ(Screen().At(x, y), 15);
  }
  // Black at the centre and on both sides of x = 400 shows an unfilled outline, one pixel thick at
  // that point.
  EXPECT_EQ(Screen().At(320, 240), 0);
  EXPECT_EQ(Screen().At(401, 240), 0);
  EXPECT_EQ(Screen().At(399, 240), 0);
  // Every pixel set lies within half a pixel's rounding of the radius.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (Screen().At(x, y) != 15)
        continue;
      const double distance = std::hypot(x - 320, y - 240);
      EXPECT_NEAR(distance, 80, 0.75) << x << "," << y;
    }
  }
}

TEST_F(GraphTest, DrawingIsClippedAtTheScreenEdges) {
  Start();
  // At size 3 a character is 24 pixels wide and high, so only 10 columns and rows of the first
  // letter at 630, 470 are on screen.
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(630, 470, "WW");  // mostly off the bottom-right corner
  OutTextXY(-20, -20, "WW");  // mostly off the top-left corner
  Line(-100, 10, 700, 10);    // across the whole width
  Line(-10, -10, -1, -1);     // wholly outside
  Circle(0, 0, 30);           // a quarter on screen
  Circle(5000, 5000, 10);     // nowhere near
  EXPECT_EQ(Screen().At(0, 10), 15);
  EXPECT_EQ(Screen().At(639, 10), 15);
  EXPECT_EQ(Screen().At(30, 0), 15);
  EXPECT_EQ(Screen().At(0, 30), 15);
  // The clipped line alone gives 640 white pixels, so the total must include some from the text or
  // the circle.
  EXPECT_GT(CountPixels(Screen(), 15), 640);
}

}  // namespace
}  // namespace ws
