// Sky box commands. The first of them makes the one sky box, hidden unless it is the visibility
// command, and hands it to the object manager, which draws it.
#include "scene3d/cobjectmgr.h"
#include "scene3d/cskybox.h"
#include "scene3d/scenereset.h"
#include "zyr.h"

namespace zyr {
namespace {

cSkyBox& SkyBox(bool visible = false) {
  if (!objectMgr.GetSkyBox()) objectMgr.SetSkyBox(new cSkyBox(visible));
  return *objectMgr.GetSkyBox();
}

}  // namespace

void SetSkyBoxSkyColor(int red, int green, int blue) {
  SkyBox().SetSkyColor(float(red) / 255, float(green) / 255, float(blue) / 255);
}

void SetSkyBoxHorizonColor(int red, int green, int blue) {
  SkyBox().SetHorizonColor(float(red) / 255, float(green) / 255, float(blue) / 255);
}

void SetSkyBoxHorizonSize(float size, float height) { SkyBox().SetHorizonSize(size, height); }

void SetSkyBoxSunColor(int red, int green, int blue) {
  SkyBox().SetSunColor(float(red) / 255, float(green) / 255, float(blue) / 255);
}

void SetSkyBoxSunSize(float sunSize, float haloSize) { SkyBox().SetSunSize(sunSize, haloSize); }

void SetSkyBoxSunVisible(int visible) { SkyBox().SetSunVisible(visible != 0); }

void SetSkyBoxVisible(int visible) { SkyBox(true).SetVisible(visible != 0); }

void ResetSkyBox() {
  if (cSkyBox* sky = objectMgr.GetSkyBox()) {
    sky->SetDefaults();
    sky->SetVisible(false);
  }
}

}  // namespace zyr
