// The window commands: title, position and size of the main window, full screen, resizing,
// maximising, minimising and restoring.
#include <algorithm>
#include <string>

#include "frame/display.h"
#include "frame/enginestartup.h"
#include "frame/frametiming.h"
#include "windowscore_window.h"
#include "zyr.h"
#include "core/zyrstring.h"

using namespace winapi;

namespace zyr {
namespace {

// SetStyles replaces the whole style, so WS_VISIBLE has to be part of it or the window would lose
// that bit.
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr DWORD kWindowedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

HWND MainWindow() { return static_cast<HWND>(PlatformGetWindowHandle()); }

// Reads the look from the window itself, so it also holds for a window that createWindow made full
// screen, when WindowCommands().fullscreen is still false.
bool IsPopup(HWND window) { return DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_POPUP; }

void SetStyles(HWND window, DWORD style, DWORD exStyle) {
  SetWindowLongW(window, GWL_STYLE, LONG(style));
  SetWindowLongW(window, GWL_EXSTYLE, LONG(exStyle));
}

void EnterFullscreen(HWND window) {
  // A second call must not go on: it would overwrite the saved windowed position with that of the
  // full-screen window.
  if (WindowCommands().fullscreen) return;
  WindowCommands().fullscreen = true;
  const RECT desktop = WindowRect(GetDesktopWindow());
  const RECT rect = WindowRect(window);
  WindowCommands().savedX = rect.left;
  WindowCommands().savedY = rect.top;
  const int width = desktop.right - desktop.left;
  const int height = desktop.bottom - desktop.top;
  if (!IsPopup(window)) {
    SetStyles(window, kFullscreenStyle, WS_EX_APPWINDOW);
    PlatformUpdateVSync();
    // A window that already has the desktop's size would see no change of size at all.
    if (rect.right - rect.left == width && rect.bottom - rect.top == height)
      SetWindowPos(window, nullptr, 0, 0, width - 1, height - 1, SWP_FRAMECHANGED | SWP_NOZORDER);
  }
  // SWP_FRAMECHANGED makes Windows apply the frame of the new style; SetWindowLongW alone leaves
  // the old one cached.
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_FRAMECHANGED | SWP_NOZORDER);
}

// Takes a client size. A side of 0 or less becomes the default size, or the desktop's if no
// default is known yet, and the frame is added last.
void SizeWindowed(HWND window, int width, int height, bool allowLarger) {
  const RECT desktop = WindowRect(GetDesktopWindow());
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (!width) width = WindowCommands().defaultWidth ? WindowCommands().defaultWidth : desktop.right - desktop.left;
  if (!height) height = WindowCommands().defaultHeight ? WindowCommands().defaultHeight : desktop.bottom - desktop.top;
  if (!allowLarger) FitToDesktop(width, height);

  const RECT rect = WindowRect(window);
  // In full screen the current rectangle starts at the desktop's corner, so the position comes
  // from what EnterFullscreen saved.
  int x = WindowCommands().fullscreen ? WindowCommands().savedX : rect.left;
  int y = WindowCommands().fullscreen ? WindowCommands().savedY : rect.top;
  KeepOnVirtualScreen(x, y, width, height);
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, kWindowedExStyle);
  if (IsPopup(window)) {
    SetStyles(window, kWindowedStyle, kWindowedExStyle);
    PlatformUpdateVSync();
  }
  SetWindowPos(window, nullptr, x, y, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER);
  // Cleared only after x and y were chosen by it; from here EnterFullscreen will save a position
  // again.
  WindowCommands().fullscreen = false;
}

}  // namespace

WindowCommandState& WindowCommands() {
  static WindowCommandState state;
  return state;
}

bool windowResizeAllowed() { return GetResizeAllowedFlag(); }

void SetWindowTitle(const char* title) {
  HWND window = MainWindow();
  if (!window) return;
  ZYRString text;
  text.SetStr(title ? title : "");
  // UTF-8 never turns into more UTF-16 units than it has bytes: a four-byte character becomes two.
  // The extra element is for the terminator, which the length of -1 makes the call convert as
  // well.
  std::wstring wide(text.GetLength() + 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.GetStr(), -1, wide.data(), int(wide.size()));
  SetWindowTextW(window, wide.c_str());
}

void SetWindowPosition(int x, int y) {
  HWND window = MainWindow();
  // In full screen the request is dropped, not kept for the return to a window.
  if (!window || IsPopup(window)) return;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void SetWindowSize(int width, int height, int fullscreen) { SetWindowSizeEx(width, height, fullscreen, 0); }

void SetWindowSizeEx(int width, int height, int fullscreen, int allowLarger) {
  HWND window = MainWindow();
  if (!window) return;
  const DisplayState& display = GetDisplayState();
  // Read before the resize below, which changes the device size through WM_SIZE. Later calls keep
  // the first non-zero value, so a size of 0 keeps its meaning.
  if (!WindowCommands().defaultWidth) WindowCommands().defaultWidth = int(display.deviceWidth);
  if (!WindowCommands().defaultHeight) WindowCommands().defaultHeight = int(display.deviceHeight);
  // Full screen takes the desktop's size and ignores the width and height given.
  if (fullscreen) EnterFullscreen(window);
  else SizeWindowed(window, width, height, allowLarger != 0);
  // This platform has no desktop compositor: vsync stays with the renderer's swap interval.
  if (IsVSyncOn()) SetVSync(1);
}

void SetWindowAllowResize(int allow) {
  HWND window = MainWindow();
  if (!window) return;
  // Stored even in full screen, because WndProc asks for this flag whenever the user tries to drag
  // a border. The style change below affects only the maximise box.
  SetResizeAllowedFlag(allow != 0);
  if (IsPopup(window)) return;
  const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
  SetWindowLongW(window, GWL_STYLE, LONG(allow ? style | WS_MAXIMIZEBOX : style & ~WS_MAXIMIZEBOX));
}

void MaximizeWindow() {
  HWND window = MainWindow();
  if (window && !IsPopup(window)) ShowWindow(window, SW_SHOWMAXIMIZED);
}

void MinimizeApp() {
  if (HWND window = MainWindow()) ShowWindow(window, SW_SHOWMINIMIZED);
}

void RestoreApp() {
  // SW_SHOWNORMAL brings back the normal size from a maximised window too, not just from a
  // minimised one.
  if (HWND window = MainWindow()) ShowWindow(window, SW_SHOWNORMAL);
}

}  // namespace zyr
