/*
 * Saves the running picture as a PNG on a background thread, so that waits are not held up by file
 * writing. Refresh copies a changed picture into a single job slot, WriterLoop writes it, and
 * Close stops the thread before writing the last picture itself. With an empty path no thread
 * starts and no picture is written.
 */
#include "platform/headless_display.h"

#include <cstdio>
#include <utility>

#include "platform/clock.h"
#include "platform/png_writer.h"

namespace ws {

HeadlessDisplay::HeadlessDisplay(Clock& clock, std::string screenshot_path)
    : clock_(clock), path_(std::move(screenshot_path)) {
  if (!path_.empty())
    writer_ = std::thread(&HeadlessDisplay::WriterLoop, this);
}

HeadlessDisplay::~HeadlessDisplay() {
  StopWriter();
}

void HeadlessDisplay::Refresh(const Framebuffer& screen) {
  if (path_.empty() || screen.version == handed_version_)
    return;
  const std::int64_t now_us = clock_.NowMicroseconds();
  if (handed_any_ && now_us - handed_at_us_ < kMinIntervalUs)
    return;
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || job_ready_)
    return;  // the writer is busy: try again later
  job_.pixels = screen.pixels;
  job_ready_ = true;
  // Recorded only on a real handover, so a picture skipped above is offered again at the next
  // refresh.
  handed_version_ = screen.version;
  handed_at_us_ = now_us;
  handed_any_ = true;
  lock.unlock();
  wake_.notify_one();
}

void HeadlessDisplay::Close(const Framebuffer& screen) {
  if (path_.empty())
    return;
  // Joining first keeps an older picture from landing over the last one.
  StopWriter();
  Write(screen);
}

void HeadlessDisplay::StopWriter() {
  // After a join this is false, so the destructor may follow Close.
  if (!writer_.joinable())
    return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void HeadlessDisplay::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return job_ready_ || stopping_; });
    // A job still waiting is dropped here; Close writes a newer picture anyway.
    if (stopping_)
      return;
    // The job stays ours while job_ready_ is set; Refresh never touches it meanwhile.
    lock.unlock();
    Write(job_);
    lock.lock();
    job_ready_ = false;
  }
}

void HeadlessDisplay::Write(const Framebuffer& picture) {
  const std::string error = WritePng(path_, picture);
  if (!error.empty() && !warned_) {
    std::fprintf(stderr, "windstation: warning: screenshot not written: %s\n", error.c_str());
  }
  warned_ = !error.empty();
}

bool UnavailableDisplay::Open() {
  std::fprintf(stderr, "windstation: %s\n", why_.c_str());
  return false;
}

}  // namespace ws
