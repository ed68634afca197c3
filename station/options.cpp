/*
 * Turns the command line into an Options value or an error message. Arguments are taken left to
 * right into one ParsedOptions; the first that is not understood ends the scan, and what was
 * parsed before it stays in place, so a caller must look at the error first. --help does not stop
 * the scan, so a bad argument after it is still an error.
 */
#include "station/options.h"

#include <charconv>
#include <cmath>

#include "direction/vane.h"

namespace ws {
namespace {

constexpr std::string_view kUsage =
    "Usage: windstation [OPTION]...\n"
    "A wind station display: the wind vane's direction on a compass dial, the\n"
    "anemometer's speed and its average since start. Press q to end, then Enter.\n"
    "\n"
    "  --headless             keep the screen in memory (the only display for now)\n"
    "  --screenshot=FILE      keep FILE up to date as a PNG of the screen\n"
    "  --log=FILE             append one CSV line per cycle to FILE (- for standard output)\n"
    "  --simulate             simulated sensors (the only port for now)\n"
    "  --wind-speed=KMH       simulated wind of a steady speed, 0 to 142 km/h\n"
    "  --wind-from=POINT      simulated wind from a steady direction: N, NNE, NE, ENE, ...\n"
    "                         or a vane code 0 to 15\n"
    "  --seed=N               seed of the simulated wind's gusts and swings\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Exit status: 0 after the exit prompt, 1 when the screen cannot start,\n"
    "2 for a bad option, 255 after Ctrl-Break (Ctrl-C), 128+N after signal N.\n";

// from_chars skips no blanks and takes no leading plus, and ptr == end refuses leftovers: 12
// passes, 12x stops at the x and fails. Empty or out-of-range text fails through ec.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string_view Usage() {
  return kUsage;
}

ParsedOptions ParseOptions(std::span<const std::string_view> arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  // Returns a copy of parsed, so that one return statement both records the message and leaves
  // ParseOptions.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--"))
      return fail("unexpected argument '" + std::string(argument) + "'");
    // The first equals sign splits, so a value may contain more of them: --log=a=b gives the value
    // a=b.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> inline_value;
    if (equals != std::string_view::npos)
      inline_value = argument.substr(equals + 1);

    const bool takes_value = name == "--screenshot" || name == "--log" || name == "--wind-speed" ||
                             name == "--wind-from" || name == "--seed";
    const bool is_flag =
        name == "--headless" || name == "--simulate" || name == "--help" || name == "--version";
    if (!takes_value && !is_flag)
      return fail("unknown option '" + std::string(name) + "'");
    if (is_flag) {
      if (inline_value)
        return fail("option '" + std::string(name) + "' takes no value");
      if (name == "--help")
        options.help = true;
      if (name == "--version")
        options.version = true;
      continue;  // --headless and --simulate name what is already the only choice
    }
    std::string_view value;
    if (inline_value) {
      value = *inline_value;
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like: --log --help names a file --help.
      // Advancing i keeps the loop from reading it again as an option.
      value = arguments[++i];
    } else {
      return fail("option '" + std::string(name) + "' needs a value");
    }
    const std::string shown = "'" + std::string(value) + "'";
    if (name == "--screenshot" || name == "--log") {
      if (value.empty())
        return fail("option '" + std::string(name) + "' needs a file name");
      (name == "--log" ? options.log_path : options.screenshot_path) = value;
    } else if (name == "--wind-speed") {
      double speed = 0;
      // from_chars also reads nan, for which both range comparisons are false, so isfinite is
      // needed to refuse it.
      if (!ParseNumber(value, speed) || !std::isfinite(speed) || speed < 0 ||
          speed > kMaxWindSpeedKmh) {
        return fail("--wind-speed: " + shown + " is not a speed from 0 to 142 km/h");
      }
      options.wind_speed_kmh = speed;
    } else if (name == "--wind-from") {
      options.wind_from = ParseDirection(value);
      if (!options.wind_from) {
        return fail("--wind-from: " + shown +
                    " is not a compass point (N, NNE, NE, ...) or a code 0 to 15");
      }
    } else {
      // Only --seed is left here; an option added to takes_value without its own branch above
      // would be read as a seed. The unsigned 32-bit type sets the range, so -1 and 4294967296
      // both fail in ParseNumber.
      std::uint32_t seed = 0;
      if (!ParseNumber(value, seed))
        return fail("--seed: " + shown + " is not a whole number from 0 to 4294967295");
      options.seed = seed;
    }
  }
  return parsed;
}

}  // namespace ws
