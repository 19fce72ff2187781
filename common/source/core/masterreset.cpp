// The master reset: every subsystem back to its start-up state in one fixed order, while the
// window, the renderer, the clock, the callbacks and the engine's own objects stay. Objects that
// refer to others go before them, and the 2D world is made anew once the bodies in it are gone.
#include "audio/cmusicmgr.h"
#include "audio/csoundmgr.h"
#include "audio/zyrmusicogg.h"
#include "core/platformhooks.h"
#include "files/cfile.h"
#include "files/cmemblock.h"
#include "files/crawfolder.h"
#include "files/czip.h"
#include "files/filelisting.h"
#include "files/filepaths.h"
#include "frame/display.h"
#include "frame/frametiming.h"
#include "frame/shadercommands.h"
#include "images/cimage.h"
#include "input/ceditbox.h"
#include "input/input.h"
#include "network/advert.h"
#include "network/chttpconnection.h"
#include "network/networkcleanup.h"
#include "physics2d/cphysicsforce.h"
#include "physics2d/joints2d.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicsworld2d.h"
#include "physics3d/physicsworld3d.h"
#include "renderer.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/cobjectmgr.h"
#include "scene3d/cpointlight.h"
#include "scene3d/fogsettings.h"
#include "scene3d/scenereset.h"
#include "scene3d/shadowsettings.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "sprites/cspritemgr.h"
#include "text/cfont.h"
#include "text/ctext.h"
#include "text/printtext.h"
#include "zyr.h"

namespace zyr {
namespace {

void ResetWindowAndRendering() {
  PlatformRestoreWritePath();
  PlatformStartHook();
  SetRawMouseVisible(1);
  if (Renderer* renderer = GetRenderer()) renderer->SetPresentMode(1);
  SetWindowTitle("Zyrforge Player");
  SetVSync(1);
  SetErrorMode(1);
  SetVirtualResolution(100, 100);
  if (Renderer* renderer = GetRenderer()) renderer->SetAntialiasMode(0);
  RestorePrintFontImages();
  SetPlatformOption(0);
}

void ResetDisplay() {
  DropUserScissor();
  SetVirtualResolution(100, 100);
  SetDisplayAspect(0.6666667f);  // only with a renderer; the physics walls follow with the new world
  SetOrientationAllowed(1, 1, 1, 1);
  SetDefaultMagFilter(1);
  SetDefaultMinFilter(1);
  SetDefaultWrapU(0);
  SetDefaultWrapV(0);
  SetClearColor(0, 0, 0);
  SetBorderColor(0, 0, 0);
}

void StopMedia() {
  DeleteVideo();
  SetDeviceCameraToImage(0, 0);
  StopMusic();
  musicMgr.ClearAll();
}

// Each registry empties after its objects are gone, so that issued IDs start again at 100001.
// Images go before the sprites and texts that show them, texts before their fonts, the 2D joints
// are only forgotten (they go with the 2D world), and running tween instances go before tweens.
void DeleteRegisteredObjects() {
  DeleteAllImages();
  DeleteAllSprites();
  DeleteAllText();
  DeleteAllFonts();
  Reset2DJoints();
  ClearPendingPulley();
  DeleteAllPhysicsForces();
  CloseAllFiles();
  CloseAllRawFolders();
  DeleteAllNetworks();
  DeleteAllNetworkMessages();
  DeleteAllHTTPConnections();
  DeleteAllNetworkSockets();
  DeleteAllParticles();
  DeleteAllEditBoxes();
  CloseAllZips();
  DeleteAllMemblocks();
  DeleteAllSkeletons2D();
  DeleteAllTweens();
}

// 3D items go before the bodies they hold, the physics world before the objects, and camera 1 is
// made again once the others are gone.
void Reset3DScene() {
  objectMgr.ClearAll();
  if (Has3DPhysicsWorld()) DeleteAll3DPhysicsWorlds();
  DeleteAllObjects();
  ResetCameras();
  DeleteAllCommandShaders();
  DeleteAll3DParticleEmitters();
  ZYRMusicOGG::DeleteAll();
  DeleteAllPointLights();
  ResetSunAndAmbient();
  ResetFog();
  ResetSkyBox();
}

void ResetViewAndFrame() {
  SetRandomSeed(1);
  SetViewOffset(0, 0);
  SetViewZoom(1);
  SetViewZoomMode(0);
  ResetFramePacing();
  SetFolder("/media");
  PlatformRefreshFileLists();
  ZeroFrameStatistics();
}

}  // namespace

void MasterReset() {
  UseNewDefaultFonts(0);  // the print text back on the font images before fonts go
  ResetWindowAndRendering();
  ResetShadows();
  ClearAdvertTexts();
  ResetDisplay();
  StopMedia();
  SetDisplayLevel(100);
  cText::SetDefaultFontImage(nullptr);
  cText::SetDefaultExtendedFontImage(nullptr);
  DeleteRegisteredObjects();
  spriteMgr.ClearAll();
  Reset3DScene();
  CreatePhysicsWorld2D();
  ResetPrintBufferAndColor();
  SetGenerateMipmaps(0);
  Reset2DContactsCollisionsAndRayCasts();
  ResetViewAndFrame();
  ResetInput();
  Reset2DPhysicsSettingsAndWalls();
  cSoundMgr::DeleteFile(0);
}

}  // namespace zyr
