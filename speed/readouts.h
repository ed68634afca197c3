#pragma once

#include <cstdint>
#include <string>

namespace ws {

// km/h per rising edge counted in one window of 2000 samples 1 ms apart: the
// anemometer's calibration, used unchanged.
inline constexpr double SpeedFactor = 0.142;

extern double InstantSpeed;  // km/h, this cycle
extern double SpeedSum;      // km/h, all cycles so far
extern double AverageSpeed;  // km/h
// The number of the current cycle. Wider than the 16 bits of the original counter, so
// that the average stays the exact mean however long the station runs.
extern std::int64_t CycleCount;
extern std::string SpeedText;    // InstantSpeed as shown, 3 characters
extern std::string AverageText;  // AverageSpeed as shown, 3 characters

// Converts one window's edge count into the speeds and their texts; draws nothing.
void UpdateSpeeds(std::uint16_t count);

// The nearest whole number, right-aligned in 3 characters.
std::string FormatSpeed(double value);

// Draws captions, values and units in green at the current character size (2).
void ShowReadouts();

// Draws the last values again in black at character size 2, which removes them.
void EraseReadouts();

}  // namespace ws
