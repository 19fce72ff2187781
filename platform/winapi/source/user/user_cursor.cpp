// The mouse cursor: its display counter, its position and the keyboard focus that moving it needs.
#include <SDL.h>

#include "user/user_window.h"

namespace winapi {
namespace {

int displayCount = 0;  // main thread

}  // namespace

int ShowCursor(BOOL show) {
  displayCount += show ? 1 : -1;
  if (StartVideo()) SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return displayCount;
}

BOOL SetCursorPos(int x, int y) {
  if (!StartVideo()) return FALSE;
  return SDL_WarpMouseGlobal(x, y) == 0;
}

HWND GetFocus() {
  if (Windows().empty()) return nullptr;
  WindowRecord* main = Windows().front();
  return main->sdl && SDL_GetKeyboardFocus() == main->sdl ? main : nullptr;
}

}  // namespace winapi
