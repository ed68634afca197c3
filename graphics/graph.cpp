/*
 * Keeps a picture in memory and draws text, lines and circles into it by setting palette indexes.
 * InitGraph must succeed first, because the public drawing calls end the program otherwise. They
 * take colour and text size from the shared kernel state, clip to the screen, and raise the
 * picture's version. RefreshDisplay then passes the picture to the machine's display, while
 * console cells are drawn by a separate path that ignores the kernel's colour and size.
 */
#include "graphics/graph.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/font8x8.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace ws {
namespace {

struct KernelState {
  bool running = false;
  // Holds the latest failure until GraphResult reads it or a successful start replaces the whole
  // state.
  std::int16_t result = grOk;
  Color color = Color::kWhite;
  int char_size = 1;
};

KernelState kernel;
Framebuffer screen;

constexpr int kMaxCharSize = 10;

// Every drawing call goes through here first: before a successful start the kernel
// cannot draw and ends the program, as its fatal error demands.
void RequireRunning() {
  if (kernel.running)
    return;
  // The kernel is not running here, so the console sends this to the text stream and does not draw
  // it.
  ConsoleWriteLine("BGI Error: Graphics not initialized (use InitGraph)");
  // This throws, so the drawing call that came here never goes on.
  EndProgram(1);
}

void Plot(int x, int y, std::uint8_t color) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
    return;
  screen.pixels[y * kScreenWidth + x] = color;
}

void FillBlock(int x, int y, int size, std::uint8_t color) {
  // Clipping the edges once spares a test per pixel: x = -3 with size 8 fills columns 0 to 4.
  const int x0 = std::max(x, 0), x1 = std::min(x + size, kScreenWidth);
  const int y0 = std::max(y, 0), y1 = std::min(y + size, kScreenHeight);
  // A block wholly left or right of the screen would give std::fill a reversed range. Rows need no
  // such test, as the loop below simply does not run.
  if (x0 >= x1)
    return;
  for (int row = y0; row < y1; ++row) {
    std::fill(&screen.pixels[row * kScreenWidth + x0], &screen.pixels[row * kScreenWidth + x1],
              color);
  }
}

void DrawGlyph(int x, int y, std::uint8_t character, int size, std::uint8_t color) {
  const Glyph8x8& glyph = kFont8x8[character];
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Column 0 tests bit 7, the leftmost pixel. At size 3, column 2 starts 6 pixels right of the
      // glyph's edge.
      if (glyph[row] & (0x80 >> column))
        FillBlock(x + column * size, y + row * size, size, color);
    }
  }
}

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
  std::int16_t status = grOk;
  // Detect always settles on the VGA pair; an explicit driver must already come with the matching
  // mode.
  if (driver == Detect) {
    driver = VGA;
    mode = VGAHi;
  } else if (driver != VGA) {
    status = grInvalidDriver;
  } else if (mode != VGAHi) {
    status = grInvalidMode;
  }
  Display* display = CurrentMachine().display;
  // The display is opened only after driver and mode have passed, so a bad request never starts a
  // screen.
  if (status == grOk && (display == nullptr || !display->Open()))
    status = grNotDetected;
  if (status != grOk) {
    // Only the result changes on failure; a screen that was already running keeps running with its
    // picture and style.
    kernel.result = status;
    driver = status;
    return;
  }
  // A fresh start: the defaults, and a screen cleared to the background colour.
  kernel = KernelState{.running = true};
  screen.pixels.fill(0);
  // The version counts on and never restarts, since a display compares it with the number it saw
  // last and could take a repeated one for an unchanged picture.
  ++screen.version;
}

std::int16_t GraphResult() {
  const std::int16_t result = kernel.result;
  kernel.result = grOk;
  return result;
}

void SetColor(Color color) {
  RequireRunning();
  kernel.color = color;
}

void SetTextStyle(int font, int direction, int size) {
  RequireRunning();
  if (font != DefaultFont || direction != HorizDir) {
    // A refused style leaves the previous character size in force.
    kernel.result = grFontNotFound;
    return;
  }
  kernel.char_size = std::clamp(size, 1, kMaxCharSize);  // size 0 draws like size 1
}

void OutTextXY(int x, int y, std::string_view text) {
  RequireRunning();
  const int cell = 8 * kernel.char_size;
  const auto color = static_cast<std::uint8_t>(kernel.color);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = x + static_cast<int>(i) * cell;
    // Later characters lie further right still, so the rest of the text can be dropped. Text that
    // starts left of the screen must go on, because later characters may come into view.
    if (left >= kScreenWidth)
      break;
    if (left + cell <= 0 || y >= kScreenHeight || y + cell <= 0)
      continue;
    DrawGlyph(left, y, static_cast<std::uint8_t>(text[i]), kernel.char_size, color);
  }
  ++screen.version;
}

void Line(int x1, int y1, int x2, int y2) {
  RequireRunning();
  ++screen.version;
  // Wholly outside one edge: nothing to draw.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
      (y1 >= kScreenHeight && y2 >= kScreenHeight)) {
    return;
  }
  // Bresenham from the first point to the second; clipping per pixel keeps the pixels of
  // a clipped line the same as those of the whole one.
  const auto color = static_cast<std::uint8_t>(kernel.color);
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // The error term starts at dx + dy with dy negative. From (0,0) to (3,1) it starts at 2, and the
  // pixels are (0,0), (1,0), (2,1) and (3,1).
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    Plot(x, y, color);
    if (x == x2 && y == y2)
      break;
    // Both tests use this one value, taken before either step changes the error; when both hold,
    // the step is diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Circle(int x, int y, int radius) {
  RequireRunning();
  ++screen.version;
  if (radius < 0)
    return;
  if (x + radius < 0 || y + radius < 0 || x - radius >= kScreenWidth ||
      y - radius >= kScreenHeight) {
    return;
  }
  // Midpoint circle, eight octants at once; square pixels, so no aspect correction.
  const auto color = static_cast<std::uint8_t>(kernel.color);
  // Radius 5 starts at decision -4 and visits (0,5), (1,5), (2,5) and (3,4) before dx passes dy;
  // the mirrored plots complete the ring. Radius 0 sets just the centre pixel.
  int dx = 0, dy = radius, decision = 1 - radius;
  while (dx <= dy) {
    Plot(x + dx, y + dy, color);
    Plot(x - dx, y + dy, color);
    Plot(x + dx, y - dy, color);
    Plot(x - dx, y - dy, color);
    Plot(x + dy, y + dx, color);
    Plot(x - dy, y + dx, color);
    Plot(x + dy, y - dx, color);
    Plot(x - dy, y - dx, color);
    ++dx;
    if (decision < 0) {
      decision += 2 * dx + 1;
    } else {
      --dy;
      decision += 2 * (dx - dy) + 1;
    }
  }
}

const Framebuffer& Screen() {
  return screen;
}

bool GraphicsRunning() {
  return kernel.running;
}

void RefreshDisplay() {
  Display* display = CurrentMachine().display;
  // Before a successful start the display has not been opened, so it must not be asked to refresh.
  if (kernel.running && display != nullptr)
    display->Refresh(screen);
}

void PutConsoleCell(int column, int row, std::uint8_t character, Color foreground,
                    Color background) {
  const int x = column * kConsoleCellSize, y = row * kConsoleCellSize;
  // The background goes first, as the glyph sets only its own pixels. Column 2, row 3 starts at
  // pixel (16, 24).
  FillBlock(x, y, kConsoleCellSize, static_cast<std::uint8_t>(background));
  DrawGlyph(x, y, character, 1, static_cast<std::uint8_t>(foreground));
  ++screen.version;
}

void ResetGraphics() {
  kernel = KernelState{};
  screen.pixels.fill(0);
  ++screen.version;
}

}  // namespace ws
