#include "speed/readouts.h"

#include <cmath>
#include <cstdio>

#include "graphics/graph.h"

namespace ws {

double InstantSpeed = 0;
double SpeedSum = 0;
double AverageSpeed = 0;
std::int64_t CycleCount = 0;
std::string SpeedText;
std::string AverageText;

namespace {

// Code page 437: 0x85 is the a with grave accent, 0x8A the e with grave accent.
constexpr std::string_view kSpeedCaption = "La velocit\x85 istantanea \x8A: ";
constexpr std::string_view kAverageCaption = "La velocit\x85 media \x8A: ";
constexpr std::string_view kUnit = "Km/h";

// Each value starts one pixel right of its caption's colon cell, so a blank first digit
// leaves the colon showing and a value of 100 or more is drawn over it.
constexpr int kSpeedY = 380, kAverageY = 400;
constexpr int kCaptionX = 50;
constexpr int kSpeedValueX = 435, kAverageValueX = 355;
constexpr int kSpeedUnitX = 490, kAverageUnitX = 410;

}  // namespace

void UpdateSpeeds(std::uint16_t count) {
  InstantSpeed = static_cast<double>(count) * SpeedFactor;
  SpeedText = FormatSpeed(InstantSpeed);
  SpeedSum += InstantSpeed;
  AverageSpeed = SpeedSum / static_cast<double>(CycleCount);
  AverageText = FormatSpeed(AverageSpeed);
  ++CycleCount;
}

std::string FormatSpeed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.0f", std::round(value));
  return text;
}

void ShowReadouts() {
  SetColor(Color::kGreen);
  OutTextXY(kCaptionX, kSpeedY, kSpeedCaption);
  OutTextXY(kCaptionX, kAverageY, kAverageCaption);
  OutTextXY(kSpeedValueX, kSpeedY, SpeedText);
  OutTextXY(kAverageValueX, kAverageY, AverageText);
  OutTextXY(kSpeedUnitX, kSpeedY, kUnit);
  OutTextXY(kAverageUnitX, kAverageY, kUnit);
}

void EraseReadouts() {
  SetColor(Color::kBlack);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(kSpeedValueX, kSpeedY, SpeedText);
  OutTextXY(kAverageValueX, kAverageY, AverageText);
}

}  // namespace ws
