/*
 * Makes, replaces and destroys top-level windows and holds the mouse capture and the last failure
 * text. A handle is the address of its record, and calls that take one look it up in Windows()
 * before touching it. Creation starts video, makes the SDL window, lists the record and then sends
 * the first WM_SIZE; destruction unlists the record before freeing it. New windows start held, so
 * they stay unmapped until they are re-created or released.
 */
#include <algorithm>
#include <string>
#include <utility>

#include <winapi/host.h>
#include <winapi/test.h>

#include "user/user_window.h"

namespace winapi {
namespace {

HWND captured = nullptr;
std::string windowFailure;  // for host::WindowFailure

// Needed after each creation of an SDL window: a replacement has a new ID, and FromSdlId would not
// find the record under the old one.
void Adopt(WindowRecord& window) {
  window.sdlId = SDL_GetWindowID(window.sdl);
  SDL_GetWindowPosition(window.sdl, &window.position.x, &window.position.y);
}

}  // namespace

void SetWindowFailure(std::string reason) { windowFailure = std::move(reason); }

std::string host::WindowFailure() { return windowFailure; }

std::string Utf8(LPCWSTR text) {
  if (!text) return {};
  char* converted = SDL_iconv_wchar_utf8(text);
  // The conversion gives null for text it cannot convert, which std::string must not be built
  // from; the result is then empty.
  std::string result = converted ? converted : "";
  SDL_free(converted);
  return result;
}

std::vector<WindowRecord*>& Windows() {
  static std::vector<WindowRecord*> windows;
  return windows;
}

// Compares addresses without reading through the handle, so a handle whose record is already freed
// gives null.
WindowRecord* Live(HWND window) {
  const auto& windows = Windows();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end() ? window : nullptr;
}

WindowRecord* FromSdlId(Uint32 id) {
  for (WindowRecord* window : Windows())
    if (window->sdlId == id) return window;
  return nullptr;
}

Uint32 SdlFlags(const WindowRecord& window) {
  // A visible style alone does not map the window: with WS_VISIBLE set and held still true, the
  // flag is SDL_WINDOW_HIDDEN.
  Uint32 flags = window.style & WS_VISIBLE && !window.held ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (window.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (IsResizable(window.style)) flags |= SDL_WINDOW_RESIZABLE;
  if (window.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (window.minimized) flags |= SDL_WINDOW_MINIMIZED;
  else if (window.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (window.pixelFormat) flags |= SDL_WINDOW_OPENGL;
  if (window.vulkan) flags |= SDL_WINDOW_VULKAN;
  return flags;
}

bool RecreateSdlWindow(WindowRecord& window) {
  int x, y, width, height;
  SDL_GetWindowPosition(window.sdl, &x, &y);
  SDL_GetWindowSize(window.sdl, &width, &height);
  // Cleared before SdlFlags reads it, or the replacement of a visible window would be made hidden
  // too; put back if creation fails.
  const bool held = std::exchange(window.held, false);
  SDL_Window* fresh = SDL_CreateWindow(SDL_GetWindowTitle(window.sdl), x, y, width, height, SdlFlags(window));
  if (!fresh) {
    window.held = held;
    return false;
  }
  // The old window goes last, since its title is read for the new one and it must survive a
  // failure.
  SDL_DestroyWindow(window.sdl);
  window.sdl = fresh;
  Adopt(window);
  // The raise that showing a held window left out.
  if (held && (window.style & WS_VISIBLE) && !window.minimized) SDL_RaiseWindow(fresh);
  return true;
}

void ReleaseHeldWindows() {
  for (WindowRecord* window : Windows()) {
    // The exchange comes first so that invisible windows lose the mark as well; a later ShowWindow
    // then maps them directly.
    if (!std::exchange(window->held, false) || !(window->style & WS_VISIBLE)) continue;
    SDL_ShowWindow(window->sdl);
    if (!window->minimized) SDL_RaiseWindow(window->sdl);
  }
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID) {
  if ((style & WS_CHILD) && IsControlClass(className))
    return CreateChildWindow(className, windowName, style, x, y, width, height, parent, menu);
  const WNDPROC procedure = ClassProcedure(className);
  if (!procedure || !StartVideo()) return nullptr;
  auto* window = new WindowRecord;
  window->procedure = procedure;
  window->style = style;
  window->exStyle = exStyle;
  const Borders frame = FrameBorders(style);
  // The caller's numbers include the frame, SDL's do not. With borders of 4 left, right and bottom
  // and 30 on top, 800 x 600 at (100, 100) becomes 792 x 566 at (104, 130).
  window->sdl = SDL_CreateWindow(Utf8(windowName).c_str(), x + frame.left, y + frame.top,
                                 std::max(1, width - frame.left - frame.right),
                                 std::max(1, height - frame.top - frame.bottom), SdlFlags(*window));
  if (!window->sdl) {
    SetWindowFailure(std::string("SDL could not make the window: ") + SDL_GetError());
    delete window;
    return nullptr;
  }
  SetWindowFailure({});
  Adopt(*window);
  {
    std::lock_guard lock(QueueMutex());
    Windows().push_back(window);
  }
  // Sent after listing, because the procedure may pass its handle to calls that go through Live.
  ReportClientState(*window, Delivery::Send);
  return window;
}

BOOL DestroyWindow(HWND handle) {
  if (DestroyChildWindow(handle)) return TRUE;
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  DestroyChildrenOf(window);
  {
    std::lock_guard lock(QueueMutex());
    std::erase(Windows(), window);
  }
  DropMessagesFor(window);
  // Otherwise captured would keep the address of a freed record, and the next SetCapture would
  // return it.
  if (captured == window) ReleaseCapture();
  SDL_DestroyWindow(window->sdl);
  delete window;
  return TRUE;
}

HWND SetCapture(HWND handle) {
  WindowRecord* window = Live(handle);
  if (!window) return nullptr;
  SDL_CaptureMouse(SDL_TRUE);
  return std::exchange(captured, window);
}

BOOL ReleaseCapture() {
  if (captured) SDL_CaptureMouse(SDL_FALSE);
  captured = nullptr;
  return TRUE;
}

SDL_Window* test::SdlWindow(HWND handle) {
  WindowRecord* window = Live(handle);
  return window ? window->sdl : nullptr;
}

}  // namespace winapi
