/*
 * Reads the conventions from the renderer on each call, so a stored value shows only while there
 * is none.
 */
#include "frame/clipspace.h"

#include "renderer.h"
#include "zyr.h"

namespace zyr {

namespace {
ClipSpace g_clipSpace;
}

ClipSpace GetClipSpace() {
  const Renderer* renderer = GetRenderer();
  if (!renderer) return g_clipSpace;
  return {renderer->invertY != 0, renderer->depthZeroToOne != 0, renderer->reversedDepth != 0};
}

void SetClipSpace(const ClipSpace& conventions) { g_clipSpace = conventions; }

}  // namespace zyr
