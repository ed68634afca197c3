#include "speed/pulses.h"

#include "platform/clock.h"
#include "port/port.h"
#include "speed/readouts.h"

namespace ws {

std::uint16_t CountRisingEdges(std::uint8_t (&samples)[SampleCount]) {
  std::uint16_t edges = 0;
  samples[0] &= PulseMask;
  for (int k = 0; k + 1 < SampleCount; ++k) {
    samples[k + 1] &= PulseMask;
    if (samples[k] == 0 && samples[k + 1] == PulseMask)
      ++edges;
  }
  return edges;
}

std::uint16_t CountPulses() {
  std::uint8_t samples[SampleCount];
  WriteControlPort(PulseControl);
  // Nothing but the read, the store and the wait, so that the spacing is the wait plus
  // one port read; the edges are counted afterwards.
  for (std::uint8_t& sample : samples) {
    sample = ReadStatusPort();
    WaitMilliseconds(1);
  }
  const std::uint16_t edges = CountRisingEdges(samples);
  EraseReadouts();
  return edges;
}

}  // namespace ws
