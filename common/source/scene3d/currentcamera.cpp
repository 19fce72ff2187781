// The current camera and the camera made at start-up.
#include "core/registries.h"
#include "scene3d/ccamera.h"

namespace zyr {

namespace {
cCamera* g_pCurrentCamera = nullptr;
}

cCamera* GetCurrentCamera() { return g_pCurrentCamera; }

// None given: camera 1 again, or none when camera 1 is not registered.
void SetCurrentCamera(cCamera* camera) { g_pCurrentCamera = camera ? camera : cameraRegistry.GetItem(1); }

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

}  // namespace zyr
