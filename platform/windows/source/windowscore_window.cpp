// The main window: its creation and placement, and the rectangle kept between runs.
#include "windowscore_window.h"

#include <algorithm>
#include <climits>

#include "files/cfile.h"
#include "windowscore_files.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

// Left, right, top and bottom of the outer rectangle as four 32-bit integers.
constexpr const char* kWindowPositionFile = "/window_position.dat";
// Used in both directions: SaveWindowRect refuses a side of this length or less, and SavedSide
// raises a shorter side read from the file to it.
constexpr int kMinSavedSide = 100;
constexpr WORD kIconResource = 104;

// An icon.ico in the current directory wins over the icon built into the program, which is the
// fallback when that file can't be loaded.
HICON LoadWindowIcon(HINSTANCE instance) {
  if (HANDLE icon = LoadImageA(nullptr, "icon.ico", IMAGE_ICON, 16, 16, LR_LOADFROMFILE))
    return reinterpret_cast<HICON>(icon);
  return LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
}

// Must run before CreateWindowExW, which finds the class by the same name, ZYRWINDOW.
void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(WNDCLASSEXW);
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadWindowIcon(instance);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(intptr_t(COLOR_WINDOW + 1));
  windowClass.lpszClassName = L"ZYRWINDOW";
  RegisterClassExW(&windowClass);
}

// -1 centres; the window then stays on the desktop.
void PlaceOnDesktop(int& x, int& y, int width, int height) {
  const RECT desktop = WindowRect(GetDesktopWindow());
  if (x == -1) x = desktop.left + (desktop.right - desktop.left - width) / 2;
  // The extra 50 puts the window 25 pixels above the true centre: a height of 720 on a 1080
  // desktop gives y = 155 instead of 180.
  if (y == -1) y = desktop.top + (desktop.bottom - desktop.top - height - 50) / 2;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // The sum is 64-bit because the caller's x may be close to INT_MAX. FitToDesktop has already
  // run, so pulling the far edge in can't push x below 0.
  if (int64_t(x) + width > desktop.right) x = desktop.right - width;
  if (int64_t(y) + height > desktop.bottom) y = desktop.bottom - height;
}

// The file may hold any four integers, so the difference is taken in 64 bits and clamped. A right
// edge below the left gives 100, and a span too large for int gives INT_MAX.
int SavedSide(int from, int to) { return int(std::clamp<int64_t>(int64_t(to) - from, kMinSavedSide, INT_MAX)); }

// The outer rectangle of an earlier run, kept on the virtual screen.
bool RestoreSavedRect(int& x, int& y, int& width, int& height) {
  if (!GetFileExists(kWindowPositionFile)) return false;
  cFile file;
  file.OpenToRead(kWindowPositionFile);
  // The reads must follow the order of the writes in SaveWindowRect, which isn't RECT's own order
  // of left, top, right, bottom.
  const int left = file.ReadInteger();
  const int right = file.ReadInteger();
  const int top = file.ReadInteger();
  const int bottom = file.ReadInteger();
  x = left;
  y = top;
  width = SavedSide(left, right);
  height = SavedSide(top, bottom);
  // Monitors may have been removed or rearranged since the rectangle was saved.
  KeepOnVirtualScreen(x, y, width, height);
  return true;
}

}  // namespace

// Comparing the aspects finds the side that hits its limit first; once that one fits, the other
// does too. For 3840x2160 on a 1920x1080 desktop the limits are 1905x1000, the height decides, and
// the result is 1777x1000.
void FitToDesktop(int& width, int& height) {
  const RECT desktop = WindowRect(GetDesktopWindow());
  const int usableWidth = desktop.right - desktop.left - 15;
  const int usableHeight = desktop.bottom - desktop.top - 80;
  if (float(width) / float(height) > float(usableWidth) / float(usableHeight)) {
    if (width > usableWidth) {
      // The height comes first because its scale needs the old width.
      height = int(float(height) * (float(usableWidth) / float(width)));
      width = usableWidth;
    }
  } else if (height > usableHeight) {
    width = int(float(width) * (float(usableHeight) / float(height)));
    height = usableHeight;
  }
}

void KeepOnVirtualScreen(int& x, int& y, int width, int height) {
  const int64_t left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int64_t top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The origin is negative when a monitor lies left of or above the primary one, so the far edges
  // are counted from it and not from 0.
  const int64_t right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int64_t bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  int64_t newX = x, newY = y;
  if (newX + width > right) newX = right - width;
  if (newY + height > bottom) newY = bottom - height;
  x = int(std::max(newX, left));
  y = int(std::max(newY, top));
}

HWND createWindow(HINSTANCE instance, int width, int height, const char* title, int x, int y, bool fullscreen) {
  RegisterWindowClass(instance);
  width = std::max(width, 1);
  height = std::max(height, 1);
  FitToDesktop(width, height);
  PlaceOnDesktop(x, y, width, height);
  // Full screen skips the saved file. Without a file the four values stay as placed above.
  const bool restored = !fullscreen && RestoreSavedRect(x, y, width, height);

  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  if (fullscreen) {
    const RECT desktop = WindowRect(GetDesktopWindow());
    x = y = 0;
    width = desktop.right - desktop.left;
    height = desktop.bottom - desktop.top;
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    exStyle = WS_EX_APPWINDOW;
  }
  // A restored rectangle is already the outer one.
  if (!restored) {
    RECT outer{0, 0, width, height};
    // Width and height have meant the client area until here; this adds the frame. The borderless
    // full-screen style adds nothing, so the desktop size stays as it is.
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    width = outer.right - outer.left;
    height = outer.bottom - outer.top;
  }

  HWND window = CreateWindowExW(0, L"ZYRWINDOW", WidePath(title).c_str(), style, x, y, width, height, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return nullptr;
  // Set before ShowWindow, which calls WndProc before it returns.
  Shell().window = window;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  RegisterTouchWindow(window, TWF_WANTPALM);
  return window;
}

void SaveWindowRect(HWND window) {
  const RECT rect = WindowRect(window);
  // Returning before the file is opened keeps the rectangle of an earlier save.
  if (rect.right - rect.left <= kMinSavedSide || rect.bottom - rect.top <= kMinSavedSide) return;
  cFile file;
  if (!file.OpenToWrite(kWindowPositionFile)) return;
  file.WriteInteger(rect.left);
  file.WriteInteger(rect.right);
  file.WriteInteger(rect.top);
  file.WriteInteger(rect.bottom);
}

}  // namespace zyr
