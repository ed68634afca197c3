#pragma once

#include "graphics/framebuffer.h"

namespace ws {

// Where the graphics screen is shown. InitGraph opens it; the platform's waits call
// Refresh often (after every sample and while a key is awaited), so it must return at
// once when the picture has not changed; Close runs once at any end after a successful
// start, with the last picture.
class Display {
 public:
  virtual ~Display() = default;
  // False when no screen can be started; the display has then told the user on standard
  // error what is wrong and what to do.
  virtual bool Open() = 0;
  virtual void Refresh(const Framebuffer& screen) = 0;
  virtual void Close(const Framebuffer& screen) = 0;
};

}  // namespace ws
