// One scene for both renderers: textured quads with nearest and linear filtering, alpha
// blending, the depth test, the 2D line batch, and an image render target sampled by a second
// draw. Drawn through the engine's installed renderer in virtual units of a 64 x 48 display.
#pragma once

#include <cstdint>
#include <vector>

namespace zyrtest {

inline constexpr uint32_t kSceneWidth = 64;
inline constexpr uint32_t kSceneHeight = 48;

// Draws the scene with the installed renderer, already set up on a kSceneWidth x kSceneHeight
// window, and returns the window's pixels, rows from the top. Everything it makes it deletes.
std::vector<uint8_t> DrawAgreementScene();

}  // namespace zyrtest
