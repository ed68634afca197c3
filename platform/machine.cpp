/*
 * Keeps one process-wide Machine by value; the objects it points to aren't owned.
 */
#include "platform/machine.h"

namespace ws {
namespace {
Machine installed;
}  // namespace

void InstallMachine(const Machine& machine) {
  installed = machine;
}
const Machine& CurrentMachine() {
  return installed;
}

}  // namespace ws
