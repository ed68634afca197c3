// The files the station writes for its users: the screenshot and the cycle log.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/cycle_log.h"
#include "platform/headless_display.h"
#include "platform/png_writer.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

namespace fs = std::filesystem;
using testing::PaletteIndexOf;
using testing::ReadPng;

// Gives each test a directory of its own. The temporary directory must be declared before the
// path, since members are initialized in that order and the path is read from it.
class OutputFilesTest : public ::testing::Test {
 protected:
  std::size_t FilesInDirectory() const {
    // The empty braces become a default directory_iterator, which is the end position.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), {}));
  }
  testing::TemporaryDirectory temporary;
  const std::string directory = temporary.path();
};

TEST_F(OutputFilesTest, PngShowsEveryPaletteColourAsItsRgbAndLeavesNoTemporaryFile) {
  Framebuffer screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Each row holds all sixteen colours in bands of 40 pixels, shifted by one from row to row:
      // x = 600, y = 2 gives (15 + 2) % 16 = 1. A swapped row, column or colour therefore shows
      // up.
      screen.pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>((x / 40 + y) % 16);
    }
  }
  const std::string path = directory + "/screen.png";
  // An empty string is success; anything else is the error text.
  ASSERT_EQ(WritePng(path, screen), "");
  ASSERT_EQ(WritePng(path, screen), "");  // replacing an existing picture
  const auto image = ReadPng(path);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 480);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(PaletteIndexOf(image->At(x, y)), screen.At(x, y)) << x << "," << y;
    }
  }
  // Two writes leave a single file, so the second replaced the first and neither left anything
  // beside it.
  EXPECT_EQ(FilesInDirectory(), 1u);
}

TEST_F(OutputFilesTest, UnwritablePlacesAreReportedNotIgnored) {
  EXPECT_EQ(CheckWritable(directory + "/screen.png"), "");
  EXPECT_NE(CheckWritable(directory + "/missing/screen.png").find("No such file"),
            std::string::npos);
  EXPECT_NE(CheckWritable(directory).find("is a directory"), std::string::npos);
  EXPECT_NE(CheckWritable("").find("empty"), std::string::npos);
  EXPECT_NE(WritePng(directory + "/missing/screen.png", Framebuffer{}), "");
  // The check at the top accepted a usable path without leaving a file there.
  EXPECT_EQ(FilesInDirectory(), 0u);
}

TEST_F(OutputFilesTest, LogHasTheHeaderThenOneFlushedLinePerCycle) {
  const std::string path = directory + "/cycles.csv";
  // The start time is in milliseconds, whereas Advance() below takes microseconds. 31.123 s plus
  // 2.0015 s is 33.1245 s, and the log cuts it to 33.124 rather than rounding up.
  VirtualClock clock(1'766'406'811'123);  // 2025-12-22T12:33:31.123Z
  std::FILE* file = std::fopen(path.c_str(), "w");
  CsvCycleLog log(file, true, true, clock);
  log.Record({.cycle = 1, .code = 5, .edges = 90, .speed_kmh = 12.78, .average_kmh = 12.78});
  clock.Advance(2'001'500);
  log.Record({.cycle = 2, .code = 2, .edges = 704, .speed_kmh = 99.968, .average_kmh = 56.374});
  // Read while the log is still open: every line is already on disk.
  std::ifstream in(path);
  std::string header, first, second;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(header, "time,cycle,code,point,edges,speed_kmh,average_kmh");
  EXPECT_EQ(first, "2025-12-22T12:33:31.123Z,1,5,NE,90,12.780,12.780");
  EXPECT_EQ(second, "2025-12-22T12:33:33.124Z,2,2,NNW,704,99.968,56.374");
}

TEST_F(OutputFilesTest, HeadlessScreenshotFollowsThePictureAndEndsWithTheLastOne) {
  const std::string path = directory + "/screen.png";
  // A real clock, because the display writes its file from a thread of its own.
  MonotonicClock clock;
  Framebuffer screen;
  {
    HeadlessDisplay display(clock, path);
    ASSERT_TRUE(display.Open());
    screen.pixels[0] = 4;
    // The pixels are written directly into the buffer, so the test raises the version itself
    // before each Refresh().
    ++screen.version;
    display.Refresh(screen);
    // The writer thread writes the first picture soon after.
    for (int i = 0; i < 200 && !fs::exists(path); ++i) {
      // Polls for about a second at most, 200 waits of 5 ms, and stops as soon as the file
      // appears.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(path));
    screen.pixels[1] = 2;
    ++screen.version;
    display.Refresh(screen);  // within the minimum interval: not written yet
    // Pixel 1 was coloured after the first write, so finding it in the file below shows that
    // closing saves the final picture.
    display.Close(screen);
  }
  const auto image = ReadPng(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(PaletteIndexOf(image->At(0, 0)), 4);
  EXPECT_EQ(PaletteIndexOf(image->At(1, 0)), 2);
  EXPECT_EQ(FilesInDirectory(), 1u);
}

}  // namespace
}  // namespace ws
