// Video frames as the media framework hands them over, converted to the engine's RGBA.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr {

// Bytes of one YUY2 row: whole pixel pairs, so an odd width carries one pixel of padding.
constexpr uint32_t Yuy2RowBytes(uint32_t width) { return (width + 1) / 2 * 4; }

// Top-down YUY2 (Y0, U, Y1, V per pixel pair) to opaque RGBA by the 8-bit BT.601 integer
// conversion; rgba holds width x height x 4 bytes.
void ConvertYUY2ToRGBA(const uint8_t* yuy2, uint32_t width, uint32_t height, uint8_t* rgba);

}  // namespace zyr
