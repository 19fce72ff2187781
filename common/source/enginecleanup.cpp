// Engine clean-up: open files and folder listings, edit boxes, virtual controls, texts and fonts,
// the platform services, shaders and the renderer.
#include "ceditbox.h"
#include "cfile.h"
#include "cfont.h"
#include "crawfolder.h"
#include "csoundmgr.h"
#include "cspritemgr.h"
#include "ctext.h"
#include "cvirtualcontrols.h"
#include "enginestartup.h"
#include "printtext.h"
#include "registries.h"
#include "rendererselect.h"
#include "textinput.h"
#include "zyr.h"
#include "zyrmusicogg.h"
#include "zyrshader.h"

namespace zyr {
namespace {

template <class T>
void DeleteAll(cIdRegistry<T>& registry) {
  for (T* item = registry.GetFirst(); item; item = registry.GetNext()) delete item;
  registry.ClearAll();
}

}  // namespace

void CleanUp() {
  DeleteAll(fileRegistry);
  DeleteAll(folderRegistry);
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) {
    spriteMgr.RemoveEditBox(box);
    delete box;
  }
  editBoxRegistry.ClearAll();
  DeleteTextInput();
  DeleteVirtualControls();  // their labels are texts
  DeleteAll(textRegistry);
  DeleteAll(fontRegistry);
  DeletePrintText();
  cText::ReleaseBuiltInImages();
  cFont::DeleteDefaultFont();
  cText::SetTrueTypeDefault(false);
  spriteMgr.ClearAll();
  PlatformCleanUp();
  // Shaders hold the renderer's programs: kept, they would outlive it and reach the next
  // renderer with programs it never made.
  ZYRShader::DeleteAll();
  StopSound(0);
  ZYRMusicOGG::DeleteAll();
  cSoundMgr::PlatformCleanUp();
  if (Renderer* renderer = GetRenderer()) {
    renderer->CleanUp();
    DeleteRenderer();
  }
  FreeVulkanExtensionRequests();
}

}  // namespace zyr
