#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "port/port.h"

namespace ws {

class Clock;

// A port for tests: the status byte comes from a script, and every access is recorded
// (runs of reads as one entry) so that a test can check the protocol.
class ScriptedPort final : public PortBackend {
 public:
  // The status byte for the control value last written, at the clock's time.
  using StatusScript = std::function<std::uint8_t(std::uint8_t control, std::int64_t now_us)>;

  struct Access {
    enum class Kind { kWrite, kReads } kind;
    std::uint8_t value;  // the byte written; 0 for reads
    std::int64_t count;  // 1 for a write; the number of reads in a row

    bool operator==(const Access&) const = default;
  };

  ScriptedPort(Clock& clock, StatusScript script);

  // Gives `bytes` one per read, in order, the last one again once they run out.
  static StatusScript Sequence(std::vector<std::uint8_t> bytes);

  void WriteControl(std::uint8_t value) override;
  std::uint8_t ReadStatus() override;

  const std::vector<Access>& accesses() const { return accesses_; }

 private:
  Clock& clock_;
  StatusScript script_;
  std::uint8_t control_ = 0;
  std::vector<Access> accesses_;
};

}  // namespace ws
