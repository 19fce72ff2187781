/*
 * A window's device context is a member of its record, so GetDC allocates nothing and ReleaseDC
 * frees nothing.
 */
#include "user/user_window.h"

namespace winapi {

WindowRecord* OwnerOf(HDC dc) {
  for (WindowRecord* window : Windows())
    if (&window->dc == dc) return window;
  return nullptr;
}

HDC GetDC(HWND handle) {
  WindowRecord* window = Live(handle);
  return window ? &window->dc : nullptr;
}

int ReleaseDC(HWND, HDC dc) { return OwnerOf(dc) ? 1 : 0; }

}  // namespace winapi
