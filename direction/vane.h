#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ws {

// The wind vane presents a 4-bit direction code on status lines ERROR, SELECT, PAPER END
// and ACK (status bits 3 to 6) while INIT is high.
inline constexpr std::uint8_t VaneControl = 0x04;  // INIT high, every other control bit clear
inline constexpr std::uint8_t VaneMask = 0x78;     // status bits 3 to 6
inline constexpr int kVaneShift = 3;

struct ScreenPoint {
  int x, y;
};

struct ArrowRow {
  std::string_view label;
  ScreenPoint tip, first_tail, second_tail, notch;
  // A few rows draw their two short sides second tail first.
  bool second_tail_first;
};

inline constexpr ScreenPoint kLabelPoint = {530, 70};

// Indexed by direction code. The vane's codes are a Gray code around the compass, so that
// a reading taken while the vane passes between two points gives one of the two and never
// a third. The points are fixed data, not a figure turned by the bearing.
inline constexpr std::array<ArrowRow, 16> ArrowTable = {{
    {"N", {320, 130}, {270, 340}, {370, 340}, {320, 295}, false},
    {"NNE", {362, 139}, {328, 350}, {235, 312}, {299, 291}, false},
    {"NNW", {278, 139}, {405, 312}, {312, 350}, {341, 291}, true},
    {"NW", {242, 162}, {424, 277}, {355, 345}, {359, 279}, false},
    {"NEE", {421, 198}, {210, 235}, {245, 322}, {270, 260}, false},
    {"NE", {398, 162}, {216, 277}, {285, 345}, {281, 279}, false},
    {"E", {430, 240}, {220, 190}, {220, 290}, {265, 240}, false},
    {"SEE", {421, 282}, {210, 245}, {245, 158}, {270, 220}, false},
    {"SWW", {219, 282}, {430, 245}, {395, 158}, {370, 220}, false},
    {"SW", {242, 318}, {424, 203}, {355, 135}, {359, 201}, false},
    {"W", {210, 240}, {420, 190}, {420, 290}, {375, 240}, false},
    {"NWW", {219, 198}, {430, 235}, {395, 322}, {370, 260}, false},
    {"S", {320, 350}, {270, 140}, {370, 140}, {320, 185}, false},
    {"SSW", {278, 341}, {405, 168}, {312, 130}, {341, 189}, true},
    {"SSE", {362, 341}, {235, 168}, {328, 130}, {299, 189}, true},
    {"SE", {397, 317}, {216, 203}, {285, 135}, {281, 201}, false},
}};

// The code read in the current cycle, so that the arrow can be drawn again in black.
extern std::uint8_t LastCode;

// Selects the vane (4 to ControlPort) and reads its code from one read of StatusPort.
std::uint8_t ReadVaneCode();

// Four lines and the label of the code's row, in the current colour and text style.
void DrawArrow(std::uint8_t code);

// The direction code of the compass point `position` steps clockwise from north.
constexpr std::uint8_t CodeAtPosition(int position) {
  const int n = (position + 2) & 15;
  return static_cast<std::uint8_t>((n ^ (n >> 1)) ^ 3);
}

// The code for a point's label ("NE"), its common English form ("ENE" for "NEE"), or
// the code itself ("0" to "15"); any case.
std::optional<std::uint8_t> ParseDirection(std::string_view text);

}  // namespace ws
