#pragma once

#include <string>

#include "graphics/framebuffer.h"

namespace ws {

// Writes the screen as a 640 x 480 RGB PNG, each pixel its palette colour. The file is
// written beside `path` under a temporary name and renamed over it, so a reader never
// sees half a picture. Returns what went wrong, or an empty string.
std::string WritePng(const std::string& path, const Framebuffer& screen);

// Whether a file can be written at `path`: an empty string, or the reason it cannot.
std::string CheckWritable(const std::string& path);

}  // namespace ws
