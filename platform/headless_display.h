#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/display.h"

namespace ws {

class Clock;

// The screen in memory only, written as a PNG when asked: whenever the picture has
// changed, at most every kMinIntervalUs, and once more at the end. The PNG is encoded on a
// thread of its own, so the sampling never waits for the disk; Refresh only copies the
// picture when the writer is free.
class HeadlessDisplay final : public Display {
 public:
  // No screenshot when `screenshot_path` is empty.
  HeadlessDisplay(Clock& clock, std::string screenshot_path);
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  bool Open() override { return true; }
  void Refresh(const Framebuffer& screen) override;
  void Close(const Framebuffer& screen) override;

  static constexpr std::int64_t kMinIntervalUs = 250'000;

 private:
  void WriterLoop();
  void Write(const Framebuffer& picture);
  void StopWriter();

  Clock& clock_;
  std::string path_;
  std::uint64_t handed_version_ = 0;
  std::int64_t handed_at_us_ = 0;
  bool handed_any_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool job_ready_ = false;  // guarded by mutex_
  bool stopping_ = false;   // guarded by mutex_
  Framebuffer job_;         // guarded by mutex_ while job_ready_ is false
  bool warned_ = false;     // touched by one thread at a time: the writer, then Close
  std::thread writer_;
};

// A display that cannot start: the graphics start fails, as on a PC without a usable
// adapter. `why` is told on standard error when the start is tried.
class UnavailableDisplay final : public Display {
 public:
  explicit UnavailableDisplay(std::string why) : why_(std::move(why)) {}
  bool Open() override;
  void Refresh(const Framebuffer&) override {}
  void Close(const Framebuffer&) override {}

 private:
  std::string why_;
};

}  // namespace ws
