// The display's window side: the main window whose client size the device size follows, and
// the desktop size.
#include <winapi/winapi.h>

#include "frame/display.h"
#include "frame/display_internal.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

namespace {

void* g_moduleInstance = nullptr;
winapi::HWND g_window = nullptr;

winapi::RECT DesktopRect() {
  // Zeroed first, so a failed call yields a desktop size of 0 instead of random values.
  winapi::RECT rect{};
  winapi::GetWindowRect(winapi::GetDesktopWindow(), &rect);
  return rect;
}

}  // namespace

void SetDisplayWindow(void* moduleInstance, void* window) {
  g_moduleInstance = moduleInstance;
  // Only remembered here; no size is read until PlatformUpdateDeviceSize runs.
  g_window = static_cast<winapi::HWND>(window);
}

void PlatformUpdateDeviceSize() {
  // Without a main window the stored sizes stay as they are.
  if (!g_window) return;
  winapi::RECT client{};
  winapi::GetClientRect(g_window, &client);
  // A minimised window has an empty client area and gives 0 here; UpdateDeviceSize then puts the
  // earlier sizes back.
  const uint32_t width = uint32_t(client.right - client.left);
  const uint32_t height = uint32_t(client.bottom - client.top);
  SetDisplayDeviceSize(width, height);
  SetDisplayWindowSize(width, height);
  Renderer* renderer = GetRenderer();
  // The sizes are stored already, so they stand even if the resize fails, which any non-zero
  // result signals.
  if (renderer && renderer->ResizeWindow(g_moduleInstance, g_window, width, height) != 0)
    Error("Failed to resize renderer window");
}

int GetMaxDeviceWidth() {
  const winapi::RECT desktop = DesktopRect();
  return desktop.right - desktop.left;
}

int GetMaxDeviceHeight() {
  const winapi::RECT desktop = DesktopRect();
  return desktop.bottom - desktop.top;
}

}  // namespace zyr
