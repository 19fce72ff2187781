/*
 * Changes and reports the state of top-level windows. A call updates the record and the SDL window
 * together, then compares the result with what was last reported and sends WM_SIZE or WM_ACTIVATE
 * for a difference. Messages sent this way run the window procedure before the call returns, so
 * the record must be up to date by then.
 */
#include <algorithm>

#include "user/user_window.h"

namespace winapi {
namespace {

ClientState CurrentClientState(const WindowRecord& window) {
  // A minimized window counts as 0 x 0 whatever size SDL still holds, so GetClientRect gives an
  // empty rectangle too.
  if (window.minimized) return {SIZE_MINIMIZED, 0, 0};
  ClientState state{window.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED};
  SDL_GetWindowSize(window.sdl, &state.width, &state.height);
  return state;
}

// The flags change at once, without waiting for SDL's events, because ShowWindow reports from them
// right after. Minimizing leaves maximized set, and SW_SHOW matches no case and changes neither
// flag.
void ApplyCommand(WindowRecord& window, int command) {
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      SDL_MinimizeWindow(window.sdl);
      window.minimized = true;
      break;
    case SW_SHOWMAXIMIZED:
      SDL_MaximizeWindow(window.sdl);
      window.minimized = false;
      window.maximized = true;
      break;
    case SW_SHOWNORMAL:
      SDL_RestoreWindow(window.sdl);
      window.minimized = window.maximized = false;
      break;
  }
}

}  // namespace

void Deliver(WindowRecord& window, Delivery how, UINT message, WPARAM wParam, LPARAM lParam) {
  if (how == Delivery::Send) window.procedure(&window, message, wParam, lParam);
  else PostToQueue(&window, message, wParam, lParam);
}

bool ReportClientState(WindowRecord& window, Delivery how) {
  const ClientState now = CurrentClientState(window);
  if (now == window.reported) return false;
  // Stored before delivery: the procedure may resize the window and come back here, and would
  // otherwise be told the same state again.
  window.reported = now;
  // Width goes in the low word and height in the high word, each cut to 16 bits.
  Deliver(window, how, WM_SIZE, now.kind, MAKELPARAM(WORD(now.width), WORD(now.height)));
  return true;
}

void ReportActivation(WindowRecord& window, bool active, Delivery how) {
  if (window.active == active) return;
  window.active = active;
  Deliver(window, how, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, window.minimized), 0);
}

BOOL ShowWindow(HWND handle, int command) {
  WindowRecord* window = Live(handle);
  if (!window || (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_SHOWMAXIMIZED &&
                  command != SW_SHOWMINIMIZED && command != SW_MINIMIZE))
    return FALSE;
  // The return value is the earlier visibility, not success: showing a hidden window for the first
  // time returns FALSE.
  const bool wasVisible = window->style & WS_VISIBLE;
  window->style |= WS_VISIBLE;
  window->needsPaint |= !wasVisible;
  // A held window gets only the style bit here; ReleaseHeldWindows or RecreateSdlWindow maps it
  // later.
  if (!window->held) SDL_ShowWindow(window->sdl);
  ApplyCommand(*window, command);
  ReportActivation(*window, !window->minimized, Delivery::Send);
  if (!window->minimized && !window->held) SDL_RaiseWindow(window->sdl);
  ReportClientState(*window, Delivery::Send);
  return wasVisible;
}

BOOL UpdateWindow(HWND handle) {
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  // The mark is not cleared here. Until the procedure calls ValidateRect, each further
  // UpdateWindow sends WM_PAINT again.
  if (window->needsPaint) window->procedure(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT*) {
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  window->needsPaint = false;
  return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  // Other values of insertAfter leave the stacking as it is.
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    window->topmost = insertAfter == HWND_TOPMOST;
    SDL_SetWindowAlwaysOnTop(window->sdl, window->topmost ? SDL_TRUE : SDL_FALSE);
  }
  const Borders frame = WindowBorders(*window);
  if (!(flags & SWP_NOMOVE)) {
    // The caller places the outer corner, SDL the client area, hence the added borders; the
    // position is then read back so that the record holds what SDL reports.
    SDL_SetWindowPosition(window->sdl, x + frame.left, y + frame.top);
    SDL_GetWindowPosition(window->sdl, &window->position.x, &window->position.y);
  }
  if (!(flags & SWP_NOSIZE))
    SDL_SetWindowSize(window->sdl, std::max(1, width - frame.left - frame.right),
                      std::max(1, height - frame.top - frame.bottom));
  // Sends nothing after a mere move, since the size and kind still match the last report.
  ReportClientState(*window, Delivery::Send);
  return TRUE;
}

LONG GetWindowLongW(HWND handle, int index) {
  WindowRecord* window = Live(handle);
  if (!window) return 0;
  if (index == GWL_STYLE) return LONG(window->style);
  if (index == GWL_EXSTYLE) return LONG(window->exStyle);
  return 0;
}

LONG SetWindowLongW(HWND handle, int index, LONG value) {
  WindowRecord* window = Live(handle);
  if (!window) return 0;
  // An index other than the two styles gives null, and the call returns 0 without a change.
  DWORD* field = index == GWL_STYLE ? &window->style : index == GWL_EXSTYLE ? &window->exStyle : nullptr;
  if (!field) return 0;
  const LONG previous = LONG(*field);
  *field = DWORD(value);
  // Border and resizing are both derived again from the whole style, so either bit group may have
  // changed; the other style bits are just stored.
  SDL_SetWindowBordered(window->sdl, window->style & WS_POPUP ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window->sdl, IsResizable(window->style) ? SDL_TRUE : SDL_FALSE);
  return previous;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  SDL_SetWindowTitle(window->sdl, Utf8(text).c_str());
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  WindowRecord* window = Live(handle);
  if (!window || !rect) return FALSE;
  const ClientState state = CurrentClientState(*window);
  *rect = {0, 0, state.width, state.height};
  return TRUE;
}

}  // namespace winapi
