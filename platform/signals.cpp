#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/console.h"

namespace ws {
namespace {

int wake_pipe[2] = {-1, -1};

// Set before the handlers can need them and only read there.
std::atomic<int> terminal_fd{-1};
termios terminal_original{};
termios terminal_station{};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crash_previous[sizeof kCrashSignals / sizeof kCrashSignals[0]];

void Wake() {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void PutTerminalBack() {
  if (const int fd = terminal_fd.load(); fd >= 0)
    tcsetattr(fd, TCSANOW, &terminal_original);
}

void OnBreak(int) {
  RequestBreak();
  Wake();
}

void OnTermination(int signal_number) {
  RequestTermination(signal_number);
  Wake();
}

// Puts the terminal back, then lets whoever handled the signal before (the default, or
// a sanitizer's report) have it.
void OnCrash(int signal_number) {
  PutTerminalBack();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal_number)
      sigaction(signal_number, &crash_previous[i], nullptr);
  }
  raise(signal_number);
}

void OnStop(int) {
  const int saved_errno = errno;
  PutTerminalBack();
  // Stop for real: the default action, with the signal no longer blocked by this handler.
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Running again: take up the station's settings and catch the next stop too.
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigaction(SIGTSTP, &again, nullptr);
  if (const int fd = terminal_fd.load(); fd >= 0)
    tcsetattr(fd, TCSANOW, &terminal_station);
  errno = saved_errno;
}

void Handle(int signal_number, void (*handler)(int), struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns and sees the request
  sigaction(signal_number, &action, previous);
}

}  // namespace

void InstallSignalHandlers() {
  if (wake_pipe[0] < 0) {
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      std::perror("windstation: pipe");
      std::exit(1);
    }
  }
  Handle(SIGINT, OnBreak);
  Handle(SIGTERM, OnTermination);
  Handle(SIGHUP, OnTermination);
  Handle(SIGTSTP, OnStop);
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    Handle(kCrashSignals[i], OnCrash, &crash_previous[i]);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

int SignalWakeFd() {
  return wake_pipe[0];
}

void DrainSignalWake() {
  char buffer[64];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void RegisterTerminal(int fd, const termios& original, const termios& station) {
  terminal_original = original;
  terminal_station = station;
  terminal_fd = fd;
}

void UnregisterTerminal() {
  terminal_fd = -1;
}

}  // namespace ws
