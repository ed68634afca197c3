#pragma once

#include <cstdint>

namespace ws {

// Time as the station's platform sees it: a monotonic clock that can also wait, and the
// wall time for records. Tests pass a virtual clock so that 2000 waits of 1 ms cost
// nothing.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMicroseconds() = 0;
  virtual void SleepMicroseconds(std::int64_t duration_us) = 0;
  // Milliseconds since 1970-01-01 UTC.
  virtual std::int64_t UtcMilliseconds() = 0;
};

class MonotonicClock final : public Clock {
 public:
  std::int64_t NowMicroseconds() override;
  void SleepMicroseconds(std::int64_t duration_us) override;
  std::int64_t UtcMilliseconds() override;
};

// Time moves only when somebody sleeps or calls Advance.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::int64_t utc_start_ms = 1'767'225'600'000)  // 2026-01-01
      : utc_start_ms_(utc_start_ms) {}
  std::int64_t NowMicroseconds() override { return now_us_; }
  void SleepMicroseconds(std::int64_t duration_us) override { Advance(duration_us); }
  std::int64_t UtcMilliseconds() override { return utc_start_ms_ + now_us_ / 1000; }
  void Advance(std::int64_t duration_us) {
    if (duration_us > 0)
      now_us_ += duration_us;
  }

 private:
  std::int64_t utc_start_ms_;
  std::int64_t now_us_ = 0;
};

// The run time's millisecond wait. Between waits it lets the display catch up and ends
// the program promptly when a termination signal has arrived.
void WaitMilliseconds(unsigned milliseconds);

}  // namespace ws
