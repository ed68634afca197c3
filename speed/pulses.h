#pragma once

#include <cstdint>

namespace ws {

// The anemometer's pulse train arrives on status bit 3 (ERROR, pin 15) while every
// control bit is clear; with INIT high the same line carries the vane's lowest code bit.
inline constexpr std::uint8_t PulseControl = 0x00;
inline constexpr std::uint8_t PulseMask = 0x08;
inline constexpr int SampleCount = 2000;

// Selects the anemometer, takes SampleCount samples 1 ms apart, counts the rising edges
// (0 to 1000), then erases the previous readouts. Takes about two seconds.
std::uint16_t CountPulses();

// The counting pass alone: rising edges of the PulseMask bit over the stored samples,
// each sample reduced in place to that bit.
std::uint16_t CountRisingEdges(std::uint8_t (&samples)[SampleCount]);

}  // namespace ws
