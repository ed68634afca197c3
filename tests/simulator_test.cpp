/*
 * Drives the simulated sensors through their control and status registers and compares what comes
 * back with the configured wind. The tests move the virtual clock themselves, 1 ms per sample, so
 * a window of 2000 reads covers 2 s without real waiting. SampleWindow turns such a window into an
 * edge count, which is the value the speed checks rest on.
 */
#include "port/simulator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "direction/vane.h"
#include "platform/clock.h"
#include "speed/pulses.h"

namespace ws {
namespace {

// One window as the station samples it: 0 to the control register, 2000 reads 1 ms apart.
std::uint16_t SampleWindow(SimulatedSensors& sensors, VirtualClock& clock) {
  sensors.WriteControl(PulseControl);
  std::uint8_t samples[SampleCount];
  for (std::uint8_t& sample : samples) {
    sample = sensors.ReadStatus();
    clock.Advance(1000);
  }
  return CountRisingEdges(samples);
}

TEST(SimulatorTest, SteadyWindGivesTheCountThatShowsItsSpeed) {
  for (const double speed : {0.0, 1.0, 14.2, 50.0, 99.968, 120.0}) {
    VirtualClock clock;
    SimulatedSensors sensors(clock, {.steady_speed_kmh = speed, .steady_code = 0});
    const double f_hz = speed / SimulatedSensors::kKmhPerHertz;
    // The same sensors serve all five windows, and the 3 ms step shifts where in a pulse the next
    // one starts. The tolerance of one edge covers that shift.
    for (int window = 0; window < 5; ++window) {
      // f pulses a second over the 1.999 s from the first sample to the last.
      EXPECT_NEAR(SampleWindow(sensors, clock), f_hz * 1.999, 1.0) << speed;
      clock.Advance(3'000);  // the drawing between two windows
    }
  }
}

TEST(SimulatorTest, StatusCarriesTheVaneOrTheAnemometerAsTheControlRegisterSelects) {
  for (std::uint8_t code = 0; code < 16; ++code) {
    VirtualClock clock;
    SimulatedSensors sensors(clock, {.steady_speed_kmh = 10, .steady_code = code});
    sensors.WriteControl(VaneControl);
    const std::uint8_t vane_status = sensors.ReadStatus();
    // Bits 3 to 6 hold the code and the other bits read as 1: code 5 gives 0x28, which with 0x87
    // makes 0xAF.
    EXPECT_EQ(vane_status, 0x87 | code << 3);
    sensors.WriteControl(PulseControl);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      const std::uint8_t status = sensors.ReadStatus();
      // Bit 3 now carries the anemometer line and is masked out, while bits 4 to 6 still show the
      // upper three bits of the code: code 5 leaves 0x20, so 0xA7.
      EXPECT_EQ(status & 0xF7, 0x87 | (code << 3 & 0x70)) << int{code};
      seen.insert(status & PulseMask);
      clock.Advance(1000);
    }
    EXPECT_EQ(seen.size(), 2u) << "the anemometer line moves";
  }
}

TEST(SimulatorTest, VaryingWindIsRepeatableForASeedAndStaysInRange) {
  auto readings = [](std::uint32_t seed) {
    VirtualClock clock;
    WindSettings settings;
    settings.seed = seed;
    // A new clock and new sensors for each call leave the seed as the one difference between runs.
    SimulatedSensors sensors(clock, settings);
    std::vector<int> values;
    for (int cycle = 0; cycle < 200; ++cycle) {
      sensors.WriteControl(VaneControl);
      values.push_back((sensors.ReadStatus() & VaneMask) >> 3);
      values.push_back(SampleWindow(sensors, clock));
    }
    return values;
  };
  const std::vector<int> first = readings(7);
  EXPECT_EQ(first, readings(7));
  EXPECT_NE(first, readings(8));
  std::set<int> codes, counts;
  // Codes sit at even indexes and counts at odd ones. A count of 788 gives 111.9 and passes; 789
  // gives 112.04 and fails.
  for (std::size_t i = 0; i < first.size(); i += 2) {
    codes.insert(first[i]);
    counts.insert(first[i + 1]);
    EXPECT_LE(first[i + 1] * 0.142, 112) << "never beyond what the sampling can count";
  }
  EXPECT_GT(codes.size(), 2u) << "the direction wanders";
  EXPECT_GT(counts.size(), 20u) << "the speed varies";
}

}  // namespace
}  // namespace ws
