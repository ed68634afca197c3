/*
 * Turns the vane's status lines into a direction code, a code into an arrow figure, and user text
 * into a code. The code is an index into ArrowTable in each case, so the port reading, the drawing
 * and the parsed labels agree as long as that table keeps its order.
 */
#include "direction/vane.h"

#include <cctype>
#include <charconv>
#include <string>

#include "graphics/graph.h"
#include "port/port.h"

namespace ws {

std::uint8_t LastCode = 0;

std::uint8_t ReadVaneCode() {
  WriteControlPort(VaneControl);
  // No settling wait: the vane's lines are levels, valid as soon as INIT is high.
  const std::uint8_t status = ReadStatusPort();
  // Status 0x58 keeps all its bits under the mask and shifts down to code 11.
  return static_cast<std::uint8_t>((status & VaneMask) >> kVaneShift);
}

void DrawArrow(std::uint8_t code) {
  // The mask keeps the index inside the 16 rows whatever the caller passes.
  const ArrowRow& row = ArrowTable[code & 15];
  Line(row.tip.x, row.tip.y, row.first_tail.x, row.first_tail.y);
  Line(row.tip.x, row.tip.y, row.second_tail.x, row.second_tail.y);
  if (row.second_tail_first) {
    Line(row.second_tail.x, row.second_tail.y, row.notch.x, row.notch.y);
    Line(row.first_tail.x, row.first_tail.y, row.notch.x, row.notch.y);
  } else {
    Line(row.first_tail.x, row.first_tail.y, row.notch.x, row.notch.y);
    Line(row.second_tail.x, row.second_tail.y, row.notch.x, row.notch.y);
  }
  OutTextXY(kLabelPoint.x, kLabelPoint.y, row.label);
}

std::optional<std::uint8_t> ParseDirection(std::string_view text) {
  std::uint8_t code = 0;
  const char* end = text.data() + text.size();
  // The whole text must be a number that fits a byte: "3N" leaves characters over and "300"
  // overflows, so both go on to the label search and match nothing there.
  if (auto [ptr, ec] = std::from_chars(text.data(), end, code); ec == std::errc() && ptr == end) {
    if (code <= 15)
      return code;
    return std::nullopt;
  }
  // The labels shown put the main point last ("NEE"); users write it first ("ENE").
  constexpr std::string_view kEnglish[][2] = {
      {"ENE", "NEE"}, {"ESE", "SEE"}, {"WSW", "SWW"}, {"WNW", "NWW"}};
  std::string upper;
  for (const char c : text)
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  for (const auto& [english, label] : kEnglish) {
    if (upper == english)
      upper = label;
  }
  for (std::uint8_t c = 0; c < ArrowTable.size(); ++c) {
    if (ArrowTable[c].label == upper)
      return c;
  }
  return std::nullopt;
}

}  // namespace ws
