#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "port/port.h"

namespace ws {

class Clock;

struct WindSettings {
  std::optional<double> steady_speed_kmh;   // unset: gusty wind about a wandering mean
  std::optional<std::uint8_t> steady_code;  // unset: a direction that wanders
  std::uint32_t seed = 1;
};

// The wind as a function of time: piecewise linear between knots one second apart, made
// lazily from a seeded generator, so the same seed gives the same wind whatever the
// reads' timing. Time must not go backwards.
class WindModel {
 public:
  explicit WindModel(const WindSettings& settings);
  double SpeedKmh(std::int64_t time_us);
  std::uint8_t Code(std::int64_t time_us);

 private:
  struct Knot {
    double speed_kmh;
    double bearing_deg;  // unwrapped, so that interpolation never jumps across north
  };
  void AdvanceTo(std::int64_t time_us);
  Knot NextKnot(const Knot& previous);

  WindSettings settings_;
  std::mt19937 random_;
  double mean_kmh_, gust_kmh_ = 0, prevailing_deg_;
  Knot from_, to_;
  std::int64_t from_us_ = 0;
};

// A vane and an anemometer wired as the station expects, with an idle printer port's
// other status bits. While INIT is high the status carries the vane's code in bits 3 to
// 6; otherwise bit 3 carries the anemometer's square wave of speed / 0.284 Hz (about 2f
// edges in a window of two seconds, each worth 0.142 km/h) and bits 4 to 6 keep the
// vane's bits. Reads are evaluated at the clock's time, so any error in the sampling's
// timing shows in the count as it would with real sensors.
class SimulatedSensors final : public PortBackend {
 public:
  SimulatedSensors(Clock& clock, const WindSettings& settings);
  void WriteControl(std::uint8_t value) override { control_ = value; }
  std::uint8_t ReadStatus() override;

  static constexpr std::uint8_t kIdleBits = 0x87;  // not busy; bits 0 to 2 read high
  static constexpr double kKmhPerHertz = 0.284;

 private:
  Clock& clock_;
  WindModel wind_;
  std::uint8_t control_ = 0x0C;  // INIT high and SELECT IN, as a PC leaves the port
  std::int64_t start_us_;
  std::int64_t last_us_ = 0;
  double last_hz_;    // the cups' frequency at the last read
  double turns_ = 0;  // anemometer periods since the start
};

}  // namespace ws
