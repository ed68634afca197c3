#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/framebuffer.h"

namespace ws {

// The graphics kernel: a 640 x 480, 16-colour screen in memory with a current colour and
// text style that every later drawing call uses. Drawing is copy mode only: a pixel takes
// the current colour whatever it held, so drawing a figure again in black erases it.

// Status values of GraphResult.
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNoInitGraph = -1;
inline constexpr std::int16_t grNotDetected = -2;
inline constexpr std::int16_t grInvalidDriver = -4;
inline constexpr std::int16_t grFontNotFound = -8;
inline constexpr std::int16_t grInvalidMode = -10;

// Drivers and modes for InitGraph: Detect picks the adapter itself; the only adapter
// this kernel drives is the VGA in its 640 x 480 x 16 mode.
inline constexpr std::int16_t Detect = 0;
inline constexpr std::int16_t VGA = 9;
inline constexpr std::int16_t VGAHi = 2;

inline constexpr int DefaultFont = 0;  // the built-in 8 x 8 bitmap font
inline constexpr int HorizDir = 0;     // text runs left to right

// Starts the graphics screen. With driver Detect the adapter is found and both driver and
// mode are written back. The driver is built in, so `path` is accepted and not used.
// A failure is reported only through GraphResult (and driver is set to the status).
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);

// Status of the last operation; reading it resets it to grOk.
std::int16_t GraphResult();

// Until a start has succeeded each of these ends the program with the kernel's fatal
// error (exit code 1).
void SetColor(Color color);
void SetTextStyle(int font, int direction, int size);
// Only the glyphs' own pixels are set; size n draws each font pixel as an n x n block,
// size 0 like size 1. `text` is code page 437.
void OutTextXY(int x, int y, std::string_view text);
void Line(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);

// For the platform layer: the picture, whether it is running, and the console's own text
// output over it (a full character cell in the given colours, without touching the
// kernel's current colour or style).
const Framebuffer& Screen();
bool GraphicsRunning();
void PutConsoleCell(int column, int row, std::uint8_t character, Color foreground,
                    Color background);
inline constexpr int kConsoleCellSize = 8;

// Lets the installed display catch up with the picture once the screen runs; the
// platform's waits call it.
void RefreshDisplay();

// Back to the not-started state with a black screen, as at program start.
void ResetGraphics();

}  // namespace ws
