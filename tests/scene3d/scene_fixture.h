// The 3D scene over the recording renderer: camera 1 registered and current, the lights, fog and
// shadows at their start values, and all of it cleared at the end.
#pragma once

#include "core/registries.h"
#include "object_fixture.h"
#include "scene3d/ccamera.h"
#include "scene3d/cpointlight.h"
#include "scene3d/scenereset.h"
#include "scene3d/shadowsettings.h"

namespace scene3dtest {

class Scene : public Objects {
 protected:
  Scene() {
    zyr::CreateStartupCamera();
    zyr::ResetSceneSettings();
  }
  ~Scene() override {
    zyr::DeleteAllTweens();
    zyr::DeleteAllObjects();
    zyr::DeleteAllCameras();
    zyr::DeleteAllPointLights();
    zyr::DeleteShadowMaps();
    zyr::shadowSettings = {};
  }

  static zyr::cCamera& Camera1() { return *zyr::cameraRegistry.GetItem(1); }
};

}  // namespace scene3dtest
