/*
 * Answers questions about screens and window rectangles and converts between client and screen
 * coordinates. SDL reports the client area, so outer rectangles are formed by adding the borders
 * that the window manager draws. Screen queries start video if needed and give zeros when there is
 * none.
 */
#include "user/user_window.h"

namespace winapi {
namespace {

SDL_Rect PrimaryScreen() {
  SDL_Rect bounds{};
  if (StartVideo()) SDL_GetDisplayBounds(0, &bounds);
  return bounds;
}

SDL_Rect VirtualScreen() {
  SDL_Rect all = PrimaryScreen();
  // Display 0 is already in the union; a display whose bounds cannot be read is left out.
  for (int display = 1; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) SDL_UnionRect(&all, &bounds, &all);
  }
  return all;
}

}  // namespace

Borders WindowBorders(const WindowRecord& window) {
  Borders frame;
  if (window.style & WS_POPUP ||
      SDL_GetWindowBordersSize(window.sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
    return {};
  return frame;
}

// Windows knows its frame before a window exists; here only the window manager does, so the frame
// of the first framed window stands for all.
Borders FrameBorders(DWORD style) {
  if (style & WS_POPUP) return {};
  // The list runs from the oldest window. Before a framed one exists the borders count as zero, so
  // the first window is placed without allowance for its frame.
  for (const WindowRecord* window : Windows())
    if (!(window->style & WS_POPUP)) return WindowBorders(*window);
  return {};
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (!rect) return FALSE;
  // With borders of 4 at the sides and bottom and 30 on top, {0, 0, 800, 600} grows to {-4, -30,
  // 804, 604}.
  const Borders frame = FrameBorders(style);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  return TRUE;
}

HWND GetDesktopWindow() {
  // One record for the whole process, outside Windows(): Live does not know it, so GetWindowRect
  // has to test for it first.
  static WindowRecord desktop;
  return &desktop;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  if (!rect) return FALSE;
  if (handle == GetDesktopWindow()) {
    const SDL_Rect screen = PrimaryScreen();
    *rect = {screen.x, screen.y, screen.x + screen.w, screen.y + screen.h};
    return TRUE;
  }
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  int x, y, width, height;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &width, &height);
  const Borders frame = WindowBorders(*window);
  *rect = {x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom};
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
  WindowRecord* window = Live(handle);
  if (!window || !point) return FALSE;
  int x, y;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  point->x -= x;
  point->y -= y;
  return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
  WindowRecord* window = Live(handle);
  if (!window || !point) return FALSE;
  int x, y;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  point->x += x;
  point->y += y;
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return PrimaryScreen().w;
    case SM_CYSCREEN: return PrimaryScreen().h;
    // Can be negative: a 1920-wide display to the left of a primary one of the same width gives an
    // origin of -1920 and a width of 3840.
    case SM_XVIRTUALSCREEN: return VirtualScreen().x;
    case SM_YVIRTUALSCREEN: return VirtualScreen().y;
    case SM_CXVIRTUALSCREEN: return VirtualScreen().w;
    case SM_CYVIRTUALSCREEN: return VirtualScreen().h;
  }
  return 0;
}

}  // namespace winapi
