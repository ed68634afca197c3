// The real executable, run as a user runs it: headless, simulated sensors, keys on
// standard input, signals from outside; checked by its exit code, its output and the PNG.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/graph.h"
#include "speed/readouts.h"
#include "station/dial.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_machine.h"

namespace ws {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::PaletteIndexOf;
using testing::ReadPng;
using testing::RgbImage;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The station as a child process with a pipe for its keyboard.
class Station {
 public:
  // With `terminal` (a pseudo-terminal's slave side) as standard input and controlling
  // terminal instead of a pipe.
  Station(const std::string& directory, std::vector<std::string> arguments,
          bool fail_graphics = false, int terminal = -1)
      : out_path_(directory + "/stdout"), err_path_(directory + "/stderr") {
    // Tests may be run with standard input closed; the pipe must not take its number.
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) == -1)
        open("/dev/null", O_RDWR);
    }
    int keys[2];
    EXPECT_EQ(pipe2(keys, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      if (terminal >= 0) {
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        dup2(terminal, STDIN_FILENO);
      } else {
        dup2(keys[0], STDIN_FILENO);
      }
      dup2(open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      dup2(open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      if (fail_graphics)
        setenv("WINDSTATION_FAIL_INITGRAPH", "1", 1);
      // A child started by a test harness may inherit an ignored SIGINT; a user's
      // Ctrl-C is never ignored.
      signal(SIGINT, SIG_DFL);
      std::vector<char*> argv{const_cast<char*>(WINDSTATION_EXECUTABLE)};
      for (std::string& argument : arguments)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(keys[0]);
    keys_ = keys[1];
  }
  ~Station() {
    if (keys_ >= 0)
      close(keys_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Type(std::string_view bytes) {
    EXPECT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Signal(int signal_number) { kill(pid_, signal_number); }

  // The exit code, or -1 when it had not ended within `limit` (it is killed then).
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline)
        return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    exited_ = true;
    if (WIFSIGNALED(status))
      return 1000 + WTERMSIG(status);
    return WEXITSTATUS(status);
  }

  std::string Out() const { return ReadFile(out_path_); }
  std::string Err() const { return ReadFile(err_path_); }

 private:
  std::string out_path_, err_path_;
  pid_t pid_ = -1;
  int keys_ = -1;
  bool exited_ = false;
};

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return fs::exists(path);
}

int CountColor(const RgbImage& image, int color, int x0 = 0, int y0 = 0, int x1 = 640,
               int y1 = 480) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      count += PaletteIndexOf(image.At(x, y)) == color;
  }
  return count;
}

class EndToEndTest : public ::testing::Test {
 protected:
  testing::TemporaryDirectory temporary;
  const std::string directory = temporary.path();
  const std::string screenshot = directory + "/screen.png";
};

TEST_F(EndToEndTest, QThenEnterEndsWithTheLastPictureAndExitCodeZero) {
  const std::string log = directory + "/cycles.csv";
  Station station(directory, {"--headless", "--wind-speed=50", "--wind-from=NE",
                              "--screenshot=" + screenshot, "--log=" + log});
  station.Type("q\r");
  ASSERT_EQ(station.Wait(), 0) << station.Err();
  EXPECT_EQ(station.Err(), "");

  // One cycle: the header and one line, NE and the speed the simulator was set to (give
  // or take the window's timing, which the count shows as real sensors would).
  std::istringstream lines(ReadFile(log));
  std::string header, line, extra;
  std::getline(lines, header);
  std::getline(lines, line);
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(header, "time,cycle,code,point,edges,speed_kmh,average_kmh");
  std::vector<std::string> fields;
  std::stringstream split(line);
  for (std::string field; std::getline(split, field, ',');)
    fields.push_back(field);
  ASSERT_EQ(fields.size(), 7u) << line;
  EXPECT_EQ(fields[1], "1");
  EXPECT_EQ(fields[2], "5");
  EXPECT_EQ(fields[3], "NE");
  const double speed = std::stod(fields[5]);
  EXPECT_NEAR(speed, 50, 10);
  EXPECT_EQ(fields[5], fields[6]);

  // The final picture is title, dial without arrow, those readouts and the exit prompt.
  testing::TestMachine machine(testing::SteadyWind(0, 0), {});
  const Framebuffer expected =
      testing::FinalScreen(FormatSpeed(speed), FormatSpeed(std::stod(fields[6])));
  const auto image = ReadPng(screenshot);
  ASSERT_TRUE(image);
  int differences = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      differences += PaletteIndexOf(image->At(x, y)) != expected.At(x, y);
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(CountColor(*image, 9), 0) << "no arrow";
}

// A terminal's Alt+F10 reaches the station as 0 and then scan code 0x71, the code of q:
// it ends the measurements a cycle later, and Q before it does not.
TEST_F(EndToEndTest, TerminalKeysAreReadOnePerCycleAndAltF10Ends) {
  const std::string log = directory + "/cycles.csv";
  Station station(directory, {"--headless", "--log=" + log});
  station.Type("Q\x1b[21;3~\r");
  ASSERT_EQ(station.Wait(), 0) << station.Err();
  std::istringstream lines(ReadFile(log));
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    ++count;
  EXPECT_EQ(count, 1 + 3) << "the header, then Q, 0 and 0x71 in three cycles";
}

TEST_F(EndToEndTest, CtrlBreakEndsWith255AndShowsTheNotice) {
  Station station(directory, {"--headless", "--screenshot=" + screenshot});
  ASSERT_TRUE(WaitForFile(screenshot));
  station.Signal(SIGINT);
  ASSERT_EQ(station.Wait(), 255) << station.Err();
  const auto image = ReadPng(screenshot);
  ASSERT_TRUE(image);
  EXPECT_GT(CountColor(*image, 7, 0, 0, 16, 8), 10) << "^C in the top-left corner";
  EXPECT_EQ(CountColor(*image, 7), CountColor(*image, 7, 0, 0, 16, 8));
}

TEST_F(EndToEndTest, TerminationSignalsEndAtOnceWithThePictureOfThatMoment) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    Station station(directory, {"--headless", "--wind-from=N", "--screenshot=" + screenshot});
    ASSERT_TRUE(WaitForFile(screenshot));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the sampling
    const auto sent = Clock::now();
    station.Signal(signal_number);
    ASSERT_EQ(station.Wait(), 128 + signal_number) << station.Err();
    // A bound against hanging, not a speed target.
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(500));
    const auto image = ReadPng(screenshot);
    ASSERT_TRUE(image);
    EXPECT_GT(CountColor(*image, 9), 0) << "the arrow shown during the sampling";
    fs::remove(screenshot);
  }
}

// Whichever way the station ends, the terminal it ran on is left as it found it; while it
// runs, keys come without echo and without waiting for Enter, and Ctrl-C is a signal.
TEST_F(EndToEndTest, TerminalIsPutBackOnEveryWayOut) {
  struct Case {
    const char* what;
    const char* typed;
    int signal_number;
    int exit_code;
  };
  const Case cases[] = {
      {"q and Enter", "q\r", 0, 0},
      {"Ctrl-C", "\x03", 0, 255},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    Station station(directory, {"--headless"}, false, slave);
    termios during{};
    for (int i = 0; i < 500; ++i) {  // until the station has taken the terminal over
      tcgetattr(slave, &during);
      if (!(during.c_lflag & ECHO))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(during.c_lflag & (ECHO | ICANON)) << c.what;
    EXPECT_TRUE(during.c_lflag & ISIG) << c.what;
    const std::size_t length = std::strlen(c.typed);
    EXPECT_EQ(write(master, c.typed, length), static_cast<ssize_t>(length));
    if (c.signal_number != 0)
      station.Signal(c.signal_number);
    EXPECT_EQ(station.Wait(), c.exit_code) << c.what << ": " << station.Err();
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << c.what;
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0) << c.what;
    close(master);
    close(slave);
  }
}

TEST_F(EndToEndTest, FailedGraphicsStartShowsTheKernelErrorAndExitsWithOne) {
  Station station(directory, {"--headless", "--screenshot=" + screenshot}, true);
  station.Type("q\r");
  ASSERT_EQ(station.Wait(), 1);
  EXPECT_EQ(station.Out(), "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_NE(station.Err().find("graphics screen could not be started"), std::string::npos);
  EXPECT_FALSE(fs::exists(screenshot));
}

TEST_F(EndToEndTest, BadOptionsAreRefusedBeforeAnythingStarts) {
  struct Case {
    std::vector<std::string> arguments;
    const char* first_line;
  };
  const Case cases[] = {
      {{"--bogus"}, "windstation: unknown option '--bogus'"},
      {{"--wind-from=X"}, "windstation: --wind-from: 'X' is not a compass point"},
      {{"--screenshot=/nonexistent/dir/s.png"}, "windstation: cannot write the screenshot"},
      {{"--log=/nonexistent/dir/log.csv"}, "windstation: cannot write the log"},
  };
  for (const Case& c : cases) {
    Station station(directory, c.arguments);
    EXPECT_EQ(station.Wait(), 2) << c.first_line;
    EXPECT_EQ(station.Err().rfind(c.first_line, 0), 0u) << station.Err();
    EXPECT_EQ(station.Out(), "");
  }
  Station help(directory, {"--help"});
  EXPECT_EQ(help.Wait(), 0);
  EXPECT_NE(help.Out().find("Usage: windstation"), std::string::npos);
}

}  // namespace
}  // namespace ws
