// The caller's scissor rectangle in virtual units, kept through display changes.
#include <algorithm>

#include "frame/display.h"
#include "frame/display_internal.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

void SetScissor(float x1, float y1, float x2, float y2) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  DisplayState& d = EditDisplayState();
  d.userScissor[0] = x1;
  d.userScissor[1] = y1;
  d.userScissor[2] = x2;
  d.userScissor[3] = y2;
  d.userScissorSet = true;
  int32_t* scissor = d.scissor;
  if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
    std::fill_n(scissor, 4, 0);
    renderer->SetScissor(0, 0, 0, 0);
    return;
  }
  // The first y is the one that lands on the lower pixel row of the target.
  bool largerFirst = !renderer->invertY;
  if (d.renderingToImage && renderer->flipYForImages) largerFirst = !largerFirst;
  const float firstY = largerFirst ? std::max(y1, y2) : std::min(y1, y2);
  const float secondY = largerFirst ? std::min(y1, y2) : std::max(y1, y2);
  // Corners are clamped to the renderer's 16-bit range before the sides are taken, so that a
  // rectangle reaching past the left or top edge keeps its other edges.
  const uint16_t left = ToPixel16(ScreenToRenderX(std::min(x1, x2)));
  const uint16_t right = ToPixel16(ScreenToRenderX(std::max(x1, x2)));
  const uint16_t lowRow = ToPixel16(ScreenToRenderY(firstY));
  const uint16_t highRow = ToPixel16(ScreenToRenderY(secondY));
  scissor[0] = left;
  scissor[1] = lowRow;
  scissor[2] = right - left;
  scissor[3] = highRow - lowRow;
  renderer->SetScissor(left, lowRow, uint16_t(scissor[2]), uint16_t(scissor[3]));
}

void DropUserScissor() { EditDisplayState().userScissorSet = false; }

}  // namespace zyr
