#pragma once

#include <array>
#include <cstdint>

namespace ws {

// One character of the built-in font: eight rows, top first; in each row bit 7 is the
// leftmost pixel.
using Glyph8x8 = std::array<std::uint8_t, 8>;

// The 256 characters of code page 437, indexed by byte.
extern const std::array<Glyph8x8, 256> kFont8x8;

}  // namespace ws
