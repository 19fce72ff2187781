// Commands that forward to the renderer or read its data words; each does nothing, or answers
// 0, without a renderer.
#include "core/newstring.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

void ResetRenderState() {
  if (Renderer* renderer = GetRenderer()) renderer->ResetInternalState();
}

void SetAntialiasMode(int mode) {
  if (Renderer* renderer = GetRenderer()) renderer->SetAntialiasMode(mode);
}

void SetPresentMode(int mode) {
  if (Renderer* renderer = GetRenderer()) renderer->SetPresentMode(mode);
}

char* GetRendererName() {
  Renderer* renderer = GetRenderer();
  return NewString(renderer ? renderer->GetRendererName() : "None");
}

int GetDepthImagesSupported() { return GetRenderer() ? GetRenderer()->supportsDepthImages : 0; }
int GetRendererInvertsY() { return GetRenderer() ? GetRenderer()->invertY : 0; }
int GetDepthZeroToOne() { return GetRenderer() ? GetRenderer()->depthZeroToOne : 0; }
int GetReversedDepth() { return GetRenderer() ? GetRenderer()->reversedDepth : 0; }
int GetMaxVaryingFloats() { return GetRenderer() ? int(GetRenderer()->maxVaryingFloats) : 0; }

}  // namespace zyr
