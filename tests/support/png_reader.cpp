/*
 * Loads a PNG file into RGB pixels through libpng's simplified interface and maps a pixel's colour
 * back to its palette index by exact match.
 */
#include "tests/support/png_reader.h"

#include <png.h>

namespace ws::testing {

std::optional<RgbImage> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(image.width * image.height);
  // Pixels are written straight into the vector, so Rgb must remain three packed bytes in red,
  // green, blue order.
  if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return result;
}

int PaletteIndexOf(const Rgb& rgb) {
  for (int i = 0; i < 16; ++i) {
    if (kPalette[i].r == rgb.r && kPalette[i].g == rgb.g && kPalette[i].b == rgb.b)
      return i;
  }
  return -1;
}

}  // namespace ws::testing
