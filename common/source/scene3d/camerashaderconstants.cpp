// What the renderers read of the current camera when they bind a draw's constants. A file of its
// own: renderer tests link their own stand-in camera in its place.
#include "rendererinputs.h"
#include "scene3d/ccamera.h"

namespace zyr {

CameraShaderConstants GetCurrentCameraShaderConstants() {
  cCamera* camera = GetCurrentCamera();
  if (!camera) return {};
  return {camera->GetShaderView(), camera->GetShaderProj(), camera->GetShaderViewProj(), camera->GetShaderPos()};
}

}  // namespace zyr
