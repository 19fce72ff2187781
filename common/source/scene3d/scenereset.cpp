#include "scene3d/scenereset.h"

#include "scene3d/ccamera.h"
#include "scene3d/cpointlight.h"
#include "scene3d/fogsettings.h"
#include "scene3d/shadowsettings.h"

namespace zyr {

void ResetSceneSettings() {
  ResetSunAndAmbient();
  ResetFog();
  ResetShadows();
}

void ResetScene() {
  DeleteAllPointLights();
  ResetSceneSettings();
  ResetSkyBox();
  CreateStartupCamera();
}

}  // namespace zyr
