#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ws {

// How the executable sets up the machine the station runs on. The station itself reads
// no arguments; these choose and configure what stands in for the DOS PC.
struct Options {
  std::string screenshot_path;  // empty: none
  std::string log_path;         // empty: none; "-": standard output
  std::optional<double> wind_speed_kmh;
  std::optional<std::uint8_t> wind_from;
  std::optional<std::uint32_t> seed;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the arguments were all understood
};

// Accepts --name=value and --name value alike.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments);

std::string_view Usage();

inline constexpr double kMaxWindSpeedKmh = 142;  // 1000 edges in a window, the most countable

}  // namespace ws
