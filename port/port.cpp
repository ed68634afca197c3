/*
 * Forwards register accesses to the current Machine's port, which must be installed first.
 */
#include "port/port.h"

#include "platform/machine.h"

namespace ws {

void WriteControlPort(std::uint8_t value) {
  CurrentMachine().port->WriteControl(value);
}

std::uint8_t ReadStatusPort() {
  return CurrentMachine().port->ReadStatus();
}

}  // namespace ws
