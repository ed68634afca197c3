// The executable: reads its options, puts together the machine the station runs on
// (sensors, clock, screen, keyboard, log), runs the station and puts everything right on
// the way out, whichever way that is.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graph.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cycle_log.h"
#include "platform/headless_display.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "platform/signals.h"
#include "platform/terminal_keyboard.h"
#include "port/simulator.h"
#include "station/options.h"
#include "station/station.h"

namespace {

constexpr int kExitBadUsage = 2;

// Opens the cycle log for appending, the header first in a new or empty file.
std::unique_ptr<ws::CsvCycleLog> OpenLog(const std::string& path, ws::Clock& clock,
                                         std::string& error) {
  if (path == "-")
    return std::make_unique<ws::CsvCycleLog>(stdout, false, true, clock);
  std::FILE* file = std::fopen(path.c_str(), "a");
  struct stat info {};
  if (file == nullptr || fstat(fileno(file), &info) != 0) {
    error = "cannot write the log " + path + ": " + std::strerror(errno);
    if (file != nullptr)
      std::fclose(file);
    return nullptr;
  }
  return std::make_unique<ws::CsvCycleLog>(file, true, info.st_size == 0, clock);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ws::ParsedOptions parsed = ws::ParseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "windstation: %s\n%.*s", parsed.error.c_str(),
                 static_cast<int>(ws::Usage().size()), ws::Usage().data());
    return kExitBadUsage;
  }
  const ws::Options& options = parsed.options;
  if (options.help) {
    std::fwrite(ws::Usage().data(), 1, ws::Usage().size(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("windstation %s\n", WINDSTATION_VERSION);
    return 0;
  }

  // Files that cannot be written are found now, not after hours of silent loss.
  if (!options.screenshot_path.empty()) {
    if (const std::string error = ws::CheckWritable(options.screenshot_path); !error.empty()) {
      std::fprintf(stderr, "windstation: cannot write the screenshot: %s\n", error.c_str());
      return kExitBadUsage;
    }
  }
  ws::MonotonicClock clock;
  std::unique_ptr<ws::CsvCycleLog> log;
  if (!options.log_path.empty()) {
    std::string error;
    log = OpenLog(options.log_path, clock, error);
    if (!log) {
      std::fprintf(stderr, "windstation: %s\n", error.c_str());
      return kExitBadUsage;
    }
  }

  ws::WindSettings wind{.steady_speed_kmh = options.wind_speed_kmh,
                        .steady_code = options.wind_from,
                        .seed = options.seed.value_or(std::random_device{}())};
  ws::SimulatedSensors sensors(clock, wind);

  // A test can make the graphics start fail as it fails on a PC without a usable screen.
  std::unique_ptr<ws::Display> display;
  if (std::getenv("WINDSTATION_FAIL_INITGRAPH") != nullptr) {
    display = std::make_unique<ws::UnavailableDisplay>(
        "the graphics screen could not be started (WINDSTATION_FAIL_INITGRAPH is set)");
  } else {
    display = std::make_unique<ws::HeadlessDisplay>(clock, options.screenshot_path);
  }

  // Every variable as a fresh process has it, before a signal can make a request.
  ws::ResetProgramState();
  ws::InstallSignalHandlers();
  ws::TerminalKeyboard keyboard(STDIN_FILENO, clock, ws::SignalWakeFd());
  ws::InstallMachine({.port = &sensors,
                      .clock = &clock,
                      .display = display.get(),
                      .keys = &keyboard,
                      .log = log.get(),
                      .text_out = stdout});

  // Headless, the exit prompt is drawn where nobody looks: say what the keys do.
  if (isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "windstation: headless; the screen %s. Press q to end the measurements, "
                 "then Enter.\n",
                 options.screenshot_path.empty()
                     ? "is kept in memory only (--screenshot=FILE writes it)"
                     : ("is written to " + options.screenshot_path).c_str());
  }

  int exit_code = 0;
  try {
    ws::RunStation();
  } catch (const ws::ProgramEnd& end) {
    exit_code = end.exit_code;
  }
  if (ws::GraphicsRunning())
    display->Close(ws::Screen());
  std::fflush(stdout);
  return exit_code;
}
