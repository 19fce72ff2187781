// The current camera, the camera made at start-up, and what the renderers read of the current
// camera when they bind a draw's constants.
#include "core/registries.h"
#include "rendererinputs.h"
#include "scene3d/ccamera.h"

namespace zyr {

namespace {
cCamera* g_pCurrentCamera = nullptr;
}

cCamera* GetCurrentCamera() { return g_pCurrentCamera; }

void SetCurrentCamera(cCamera* camera) { g_pCurrentCamera = camera; }

void CreateStartupCamera() {
  if (cameraRegistry.GetItem(1)) return;
  auto* camera = new cCamera;
  camera->SetNodePosition(0, 10, -20);
  camera->LookAt(0, 0, 0, 0);
  cameraRegistry.AddItem(camera, 1);
  g_pCurrentCamera = camera;
}

void DeleteAllCameras() {
  g_pCurrentCamera = nullptr;
  for (cCamera* camera = cameraRegistry.GetFirst(); camera; camera = cameraRegistry.GetNext()) delete camera;
  cameraRegistry.ClearAll();
}

CameraShaderConstants GetCurrentCameraShaderConstants() {
  cCamera* camera = g_pCurrentCamera;
  if (!camera) return {};
  return {camera->GetShaderView(), camera->GetShaderProj(), camera->GetShaderViewProj(), camera->GetShaderPos()};
}

}  // namespace zyr
