/*
 * Resets the scene by calling each module's own reset. Camera order matters: aspect ratios and
 * shadow parameters are applied only after the startup camera is made again.
 */
#include "scene3d/scenereset.h"

#include "frame/display.h"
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

void ResetCameras() {
  DeleteAllCameras();
  CreateStartupCamera();
  const DisplayState& display = GetDisplayState();
  // Skipped while the device has no size, which also avoids dividing by zero.
  if (display.deviceWidth > 0 && display.deviceHeight > 0)
    cCamera::UpdateAllAspectRatios(float(display.deviceWidth) / float(display.deviceHeight));
  WriteShadowParams();
}

}  // namespace zyr
