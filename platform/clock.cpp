/*
 * Implements the real clock with the system's monotonic and wall clocks, and the wait that also
 * serves termination and the display.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "graphics/graph.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace ws {

std::int64_t MonotonicClock::NowMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

void MonotonicClock::SleepMicroseconds(std::int64_t duration_us) {
  if (duration_us <= 0)
    return;
  // The nanosecond part must stay below one second, so 2,500,000 us becomes 2 s and 500,000,000
  // ns.
  timespec left{static_cast<time_t>(duration_us / 1'000'000),
                static_cast<long>(duration_us % 1'000'000) * 1000};
  // A signal cuts the sleep short; the caller checks for termination right after.
  clock_nanosleep(CLOCK_MONOTONIC, 0, &left, nullptr);
}

std::int64_t MonotonicClock::UtcMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

void WaitMilliseconds(unsigned milliseconds) {
  CheckTermination();
  RefreshDisplay();
  // Widening before the multiplication keeps long waits from wrapping in 32 bits.
  CurrentMachine().clock->SleepMicroseconds(std::int64_t{milliseconds} * 1000);
}

}  // namespace ws
