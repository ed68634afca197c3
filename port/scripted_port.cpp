/*
 * Answers status reads from a script given the last control byte and the time, and logs accesses,
 * merging consecutive reads until a write starts a new entry.
 */
#include "port/scripted_port.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/clock.h"

namespace ws {

ScriptedPort::ScriptedPort(Clock& clock, StatusScript script)
    : clock_(clock), script_(std::move(script)) {}

ScriptedPort::StatusScript ScriptedPort::Sequence(std::vector<std::uint8_t> bytes) {
  // Copies of a std::function copy its captures; the shared pointer keeps them all at one
  // position.
  auto state =
      std::make_shared<std::pair<std::vector<std::uint8_t>, std::size_t>>(std::move(bytes), 0);
  return [state](std::uint8_t, std::int64_t) -> std::uint8_t {
    auto& [values, next] = *state;
    if (values.empty())
      return 0;
    // Bytes {1, 2} read as 1, 2, 2: the index stops at the last one.
    const std::uint8_t value = values[std::min(next, values.size() - 1)];
    ++next;
    return value;
  };
}

void ScriptedPort::WriteControl(std::uint8_t value) {
  control_ = value;
  accesses_.push_back({Access::Kind::kWrite, value, 1});
}

std::uint8_t ScriptedPort::ReadStatus() {
  if (!accesses_.empty() && accesses_.back().kind == Access::Kind::kReads) {
    ++accesses_.back().count;
  } else {
    accesses_.push_back({Access::Kind::kReads, 0, 1});
  }
  return script_(control_, clock_.NowMicroseconds());
}

}  // namespace ws
