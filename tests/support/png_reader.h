#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphics/framebuffer.h"

namespace ws::testing {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[y * width + x]; }
};

std::optional<RgbImage> ReadPng(const std::string& path);

// The palette index whose colour the pixel shows, -1 if none.
int PaletteIndexOf(const Rgb& rgb);

}  // namespace ws::testing
