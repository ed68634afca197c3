#include "port/simulator.h"

#include <algorithm>
#include <cmath>

#include "direction/vane.h"
#include "platform/clock.h"

namespace ws {
namespace {

constexpr std::int64_t kKnotSpacingUs = 1'000'000;
constexpr double kTypicalMeanKmh = 15;
constexpr double kMaxSpeedKmh = 110;  // well inside what 1 ms sampling can count

std::uint8_t CodeForBearing(double bearing_deg) {
  const double wrapped = std::fmod(std::fmod(bearing_deg, 360.0) + 360.0, 360.0);
  return CodeAtPosition(static_cast<int>(std::lround(wrapped / 22.5)) & 15);
}

}  // namespace

WindModel::WindModel(const WindSettings& settings) : settings_(settings), random_(settings.seed) {
  std::uniform_real_distribution<double> bearing(0, 360), mean(8, 22);
  prevailing_deg_ = bearing(random_);
  mean_kmh_ = mean(random_);
  from_ = {mean_kmh_, prevailing_deg_};
  to_ = NextKnot(from_);
}

WindModel::Knot WindModel::NextKnot(const Knot& previous) {
  std::normal_distribution<double> unit(0, 1);
  std::uniform_real_distribution<double> chance(0, 1);
  // The mean drifts slowly back towards a typical breeze; gusts come now and then and
  // die away over a few seconds; the direction swings about a prevailing one that itself
  // wanders.
  mean_kmh_ += 0.02 * (kTypicalMeanKmh - mean_kmh_) + 0.5 * unit(random_);
  gust_kmh_ = 0.7 * gust_kmh_ + (chance(random_) < 0.05 ? 6 + 12 * chance(random_) : 0);
  const double speed = std::clamp(mean_kmh_ + gust_kmh_ + 1.5 * unit(random_), 0.0, kMaxSpeedKmh);
  prevailing_deg_ += 0.5 * unit(random_);
  const double bearing =
      previous.bearing_deg + 0.15 * (prevailing_deg_ - previous.bearing_deg) + 7 * unit(random_);
  return {speed, bearing};
}

void WindModel::AdvanceTo(std::int64_t time_us) {
  while (time_us >= from_us_ + kKnotSpacingUs) {
    from_ = to_;
    from_us_ += kKnotSpacingUs;
    to_ = NextKnot(to_);
  }
}

double WindModel::SpeedKmh(std::int64_t time_us) {
  if (settings_.steady_speed_kmh)
    return *settings_.steady_speed_kmh;
  AdvanceTo(time_us);
  const double t = static_cast<double>(time_us - from_us_) / kKnotSpacingUs;
  return from_.speed_kmh + t * (to_.speed_kmh - from_.speed_kmh);
}

std::uint8_t WindModel::Code(std::int64_t time_us) {
  if (settings_.steady_code)
    return *settings_.steady_code;
  AdvanceTo(time_us);
  const double t = static_cast<double>(time_us - from_us_) / kKnotSpacingUs;
  return CodeForBearing(from_.bearing_deg + t * (to_.bearing_deg - from_.bearing_deg));
}

SimulatedSensors::SimulatedSensors(Clock& clock, const WindSettings& settings)
    : clock_(clock),
      wind_(settings),
      start_us_(clock.NowMicroseconds()),
      last_hz_(wind_.SpeedKmh(0) / kKmhPerHertz) {}

std::uint8_t SimulatedSensors::ReadStatus() {
  const std::int64_t now_us = std::max(clock_.NowMicroseconds() - start_us_, last_us_);
  // The cups turn at the speed of the moment: integrate the frequency since the last read
  // (trapezoid), so that a changing wind keeps the pulse train continuous.
  const double dt_s = static_cast<double>(now_us - last_us_) * 1e-6;
  const double f_now = wind_.SpeedKmh(now_us) / kKmhPerHertz;
  turns_ += 0.5 * (last_hz_ + f_now) * dt_s;
  last_hz_ = f_now;
  turns_ -= std::floor(turns_);  // only the phase matters, and it stays precise
  last_us_ = now_us;

  const std::uint8_t vane = static_cast<std::uint8_t>(wind_.Code(now_us) << kVaneShift);
  std::uint8_t status = kIdleBits;
  if (control_ & kControlInit) {
    status |= vane;
  } else {
    const bool pulse_high = turns_ < 0.5;
    status |= static_cast<std::uint8_t>(vane & ~kStatusError) | (pulse_high ? kStatusError : 0);
  }
  return status;
}

}  // namespace ws
