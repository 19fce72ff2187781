// One 3D scene for the pixel tests of both renderers: a box textured with one colour, lit by the
// sun and the ambient light, seen by the start-up camera, drawn on the screen and into an image.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zyrtest {

inline constexpr uint32_t kLitBoxSize = 128;  // window and image, square

using Rgb = std::array<int, 3>;

// The two renderers' drivers may round lighting and filtering a step or two apart: the largest
// difference allowed in a channel when their pictures are compared.
inline constexpr int kDriverTolerance = 3;

struct LitBoxPixels {
  std::vector<uint8_t> screen;  // RGBA, rows from the top
  std::vector<uint8_t> image;   // the same scene drawn into a render image, rows from the top
  int topX = 0, topY = 0;       // the pixel of the top face's centre
  int frontX = 0, frontY = 0;   // and of the front face's, facing the camera
};

// The colours the faces must have: the texture (200, 100, 50) times the ambient 0.3 plus the sun's
// share on the face.
inline constexpr Rgb kLitTop{209, 104, 52};    // 1.0428
inline constexpr Rgb kLitFront{171, 86, 43};   // 0.8571
inline constexpr Rgb kBackground{0, 0, 64};

// Draws the scene with the engine, already started with a kLitBoxSize square window. Everything
// it makes it deletes.
LitBoxPixels DrawLitBox();

Rgb PixelAt(const std::vector<uint8_t>& rgba, int x, int y);

}  // namespace zyrtest
