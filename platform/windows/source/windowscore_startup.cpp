// The platform side of engine start-up: the main window handle, the platform services and the
// renderer bound to the window.
#include <algorithm>

#include "frame/display.h"
#include "frame/enginestartup.h"
#include "core/random.h"
#include "input/cjoystick.h"
#include "input/sensors.h"
#include "rendererselect.h"
#include "windowscore_sensors.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

HWND mainWindow = nullptr;
int displayLevel = 100;  // kept for other platforms; nothing reads it here
bool winsockStarted = false;  // one start-up per start-up of the engine, one clean-up per clean-up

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

void UpdateWindowHandle(void* window) { PlatformSetWindowHandle(window); }
void UpdateWindowHandle2(void* window) { PlatformSetWindowHandle(window); }

void SetDisplayLevel(int level) { displayLevel = std::clamp(level, 0, 100); }

// Mouse 0 exists from the start, and this platform has one video framework and every touch
// function, so those steps of other platforms have nothing to do here.
void PlatformInitNonGraphics() {
  static bool comInitialised = false;  // once per process; audio pairs its own calls
  if (!comInitialised) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    comInitialised = true;
  }
  if (!winsockStarted) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
      Error("WSAStartup failed");
    else
      winsockStarted = true;
  }
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  SeedRandomAtStartup(counter.LowPart);
  PlatformStartJoystickDetection();
  PlatformInitSensors();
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

void PlatformInitExternal(void*, uint32_t width, uint32_t height, int kind) {
  PlatformClearWindowHandle();
  if (kind != 0) {
    Error(kind == 2 ? "External rendering is not currently supported with Vulkan"
                    : "Specified external renderer is not supported on Windows");
    return;
  }
  if (!InstallOpenGL2Renderer()) {
    Error("Failed to initialise renderer");
    return;
  }
  SetDisplayDeviceSize(width, height);
  if (GetRenderer()->Setup() != 0) DropRenderer("Failed to setup renderer");
}

void PlatformCleanUp() {
  DeleteVideo();
  FreeSensors();
  if (winsockStarted) {
    WSACleanup();
    winsockStarted = false;
  }
}

}  // namespace zyr
