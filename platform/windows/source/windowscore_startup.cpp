// The platform side of engine start-up: the main window handle, the platform services and the
// renderer bound to the window.
#include "display.h"
#include "enginestartup.h"
#include "random.h"
#include "rendererselect.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

HWND mainWindow = nullptr;

// Once the renderer holds a window surface only CleanUp releases it.
void DropRenderer(const char* failure) {
  Error(failure);
  GetRenderer()->CleanUp();
  DeleteRenderer();
}

}  // namespace

void PlatformSetWindowHandle(void* window) {
  mainWindow = static_cast<HWND>(window);
  SetDisplayWindow(nullptr, window);
}

void PlatformClearWindowHandle() { PlatformSetWindowHandle(nullptr); }

void* PlatformGetWindowHandle() { return mainWindow; }

void PlatformInitNonGraphics() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  SeedRandomAtStartup(counter.LowPart);
}

void PlatformInitGraphics(void* window, int renderMode) {
  if (window) PlatformSetWindowHandle(window);
  if (!ChooseRenderer(renderMode)) return;
  Renderer* renderer = GetRenderer();
  RECT client{};
  GetClientRect(mainWindow, &client);
  SetDisplayWindowSize(uint32_t(client.right), uint32_t(client.bottom));
  if (renderer->SetupWindow(nullptr, mainWindow, uint32_t(client.right), uint32_t(client.bottom)) != 0) {
    DropRenderer("Failed to setup renderer window");
    return;
  }
  SetDisplayDeviceSize(renderer->surfaceWidth, renderer->surfaceHeight);
  if (renderer->Setup() != 0) DropRenderer("Failed to setup renderer");
}

}  // namespace zyr
