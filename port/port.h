#pragma once

#include <cstdint>

namespace ws {

// The first parallel port's registers, by their I/O addresses on the PC. The status
// register is only ever read as a whole byte and the control register only ever written
// as a whole byte; the data register (0x378) is never used.
inline constexpr std::uint16_t StatusPort = 0x379;
inline constexpr std::uint16_t ControlPort = 0x37A;

// Status register bits (the input lines, as read; nothing inverted in bits 3 to 6).
inline constexpr std::uint8_t kStatusError = 0x08;     // ERROR, pin 15
inline constexpr std::uint8_t kStatusSelect = 0x10;    // SELECT, pin 13
inline constexpr std::uint8_t kStatusPaperEnd = 0x20;  // PAPER END, pin 12
inline constexpr std::uint8_t kStatusAck = 0x40;       // ACK, pin 10
inline constexpr std::uint8_t kStatusBusy = 0x80;      // reads as the complement of BUSY, pin 11

// Control register bit 2: the INIT output, pin 16, high while the bit is set.
inline constexpr std::uint8_t kControlInit = 0x04;

// Whatever reaches the registers: real hardware, the simulator, a script.
class PortBackend {
 public:
  virtual ~PortBackend() = default;
  virtual void WriteControl(std::uint8_t value) = 0;
  virtual std::uint8_t ReadStatus() = 0;
};

// One whole-byte write of ControlPort / one whole-byte read of StatusPort on the port
// that main installed.
void WriteControlPort(std::uint8_t value);
std::uint8_t ReadStatusPort();

}  // namespace ws
