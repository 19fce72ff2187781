// Engine start-up: with a window and a renderer, or without graphics.
#include "frame/enginestartup.h"

#include "audio/csoundmgr.h"
#include "frame/display.h"
#include "files/filepaths.h"
#include "frame/frametiming.h"
#include "linebatch.h"
#include "core/platformhooks.h"
#include "physics2d/physicsworld2d.h"
#include "text/printtext.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "scene3d/scenereset.h"
#include "shaderconstants.h"
#include "input/textinput.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// Brings the engine up by one of three routes: a window with its own renderer, a host program's
// OpenGL context, or no graphics at all. Each route restarts the clock before InitTimerAndRandom
// starts frame timing from it. The two graphics routes then settle who presents, set up the
// renderer and finish in InitCommon, while render mode 3 is diverted before anything else is
// touched.
void InitGraphics(void* window, int renderMode, int) {
  if (renderMode == 3) {
    InitWithoutGraphics();
    return;
  }
  ResetVirtualResolution();
  PlatformResetTimer();
  PlatformSetWindowHandle(window);
  PlatformCreateWritePath();
  PlatformStartHook();
  InitTimerAndRandom();
  SetExternalPresent(false, nullptr, nullptr);
  PlatformInitGraphics(window, renderMode);
  InitCommon();
}

void InitExternal(void* hostContext, int rendererKind, uint32_t width, uint32_t height, HostSwapFunction swap,
                  void* swapArgument) {
  if (!swap) Warning("ZYR was initialised with InitExternal but no swap function was given");
  // Checked before any step runs, so a refused kind leaves the engine's state as it was.
  if (rendererKind != 0) {
    Error("InitExternal is currently only supported by the OpenGL2 renderer");
    return;
  }
  ResetVirtualResolution();
  PlatformResetTimer();
  PlatformCreateWritePath();
  PlatformStartHook();
  InitTimerAndRandom();
  SetExternalPresent(true, swap, swapArgument);
  PlatformInitExternal(hostContext, width, height, 0);
  InitCommon();
}

void InitWithoutGraphics() {
  PlatformResetTimer();
  PlatformCreateWritePath();
  PlatformStartHook();
  PlatformClearWindowHandle();
  InitTimerAndRandom();
  CreateStartupCamera();
}

void CreateWritePath() { PlatformCreateWritePath(); }

// Until the last step errors throw (error mode 2), so that a failure here reaches the start-up
// shell's guard.
void InitTimerAndRandom() {
  PlatformInitNonGraphics();
  cSoundMgr::Init();
  StartFrameTiming();
  SetErrorMode(1);
}

// Must cope with a null renderer, because a failed platform set-up leaves none and both callers
// come here regardless.
void InitCommon() {
  const DisplayState& display = GetDisplayState();
  ZYRShader::InitGlobals(Timer(), display.deviceWidth, display.deviceHeight);
  Renderer* renderer = GetRenderer();
  if (renderer) renderer->SetAntialiasMode(0);
  RecalculateDisplay();
  if (renderer) InitLineBatch();
  CreateStartupCamera();
  // A size of 0 would divide by zero; 1280 x 720 gives about 1.78.
  if (display.deviceWidth > 0 && display.deviceHeight > 0)
    cCamera::UpdateAllAspectRatios(float(display.deviceWidth) / float(display.deviceHeight));
  ResetSceneSettings();
  InitPhysics2D();
  CreatePrintText();
  PlatformInitTextInput();
  SetVSync(1);
  // Restarts the timing begun in InitTimerAndRandom, so the first frame does not include the time
  // spent on the renderer and the steps above.
  StartFrameTiming();
}

}  // namespace zyr
