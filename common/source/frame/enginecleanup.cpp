// Engine clean-up: open files and folder listings, edit boxes, virtual controls, texts and fonts,
// sockets and listeners, the platform services, shaders and the renderer.
#include "input/ceditbox.h"
#include "files/cfile.h"
#include "text/cfont.h"
#include "files/crawfolder.h"
#include "audio/csoundmgr.h"
#include "sprites/cspritemgr.h"
#include "text/ctext.h"
#include "input/cvirtualcontrols.h"
#include "frame/enginestartup.h"
#include "text/printtext.h"
#include "physics2d/debugdraw.h"
#include "physics2d/physicsworld2d.h"
#include "network/networkcleanup.h"
#include "skeleton2d/skeleton2d.h"
#include "core/registries.h"
#include "scene3d/ccamera.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/cpointlight.h"
#include "scene3d/cskybox.h"
#include "scene3d/shadowsettings.h"
#include "linebatch.h"
#include "rendererselect.h"
#include "input/textinput.h"
#include "zyr.h"
#include "audio/zyrmusicogg.h"
#include "zyrshader.h"

namespace zyr {

void CleanUp() {
  DeleteAllTweens();
  DeleteAllCameras();
  DeleteAllPointLights();
  CloseAllFiles();
  CloseAllRawFolders();
  DeleteAllEditBoxes();
  DeleteTextInput();
  DeleteVirtualControls();  // their labels are texts
  DeleteAllText();
  DeleteAllFonts();
  DeletePrintText();
  Skeleton2D::DeleteBoneNameText();
  cText::ReleaseBuiltInImages();
  cFont::DeleteDefaultFont();
  cText::SetTrueTypeDefault(false);
  DeleteAllParticles();
  DeleteAll3DParticleEmitters();
  cSkyBox::DeleteAll();
  DeleteAllObjects();  // before the shaders and the renderer their meshes use
  DeleteShadowMaps();
  spriteMgr.ClearAll();
  DeletePhysicsWorld2D();
  DeleteAllNetworks();
  DeleteAllNetworkSockets();
  GetDebugDraw().ReleaseRendererObjects();
  PlatformCleanUp();
  // Shaders hold the renderer's programs: kept, they would outlive it and reach the next
  // renderer with programs it never made.
  ZYRShader::DeleteAll();
  StopSound(0);
  ZYRMusicOGG::DeleteAll();
  cSoundMgr::PlatformCleanUp();
  if (Renderer* renderer = GetRenderer()) {
    CleanUpLineBatch();
    renderer->CleanUp();
    DeleteRenderer();
  }
  FreeVulkanExtensionRequests();
}

}  // namespace zyr
