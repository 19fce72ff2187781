// One shadow scene for the pixel tests of both renderers: a box floating over a wide plane, the
// sun almost straight above, seen by the start-up camera, drawn on the screen after the shadow
// pass in a given shadow mode.
#pragma once

#include <cstdint>
#include <vector>

#include "support/lit_box_scene.h"

namespace zyrtest {

struct ShadowPixels {
  std::vector<uint8_t> screen;  // RGBA, kLitBoxSize square, rows from the top
  Rgb underBox{-1, -1, -1};     // the plane in the box's shadow
  Rgb openPlane{-1, -1, -1};    // the plane in the sun
};

// Draws the scene with the engine, already started with a kLitBoxSize square window. Everything
// it makes it deletes.
ShadowPixels DrawShadowScene(int shadowMode);

}  // namespace zyrtest
