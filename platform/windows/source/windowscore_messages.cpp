// Message boxes and debugger output for the engine's reports.
#include "core/apperrors.h"
#include "frame/enginestartup.h"
#include "windowscore_window.h"
#include "core/zyrthread.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

void ShowOverMainWindow(HWND window, const std::function<void()>& show) {
  const bool popup = window && (DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_POPUP);
  if (popup) ShowWindow(window, SW_MINIMIZE);
  show();
  if (popup) ShowWindow(window, SW_SHOWNORMAL);
}

// Only the main thread touches the window; a box from another thread is shown without an owner.
void PlatformMessage(const char* text) {
  HWND window = IsMainThread() ? static_cast<HWND>(PlatformGetWindowHandle()) : nullptr;
  ShowOverMainWindow(window, [&] { MessageBoxA(window, text, "Message", MB_TOPMOST | MB_SETFOREGROUND); });
}

void PlatformDebugOutput(const char* text) {
  OutputDebugStringA("    > ");
  OutputDebugStringA(text ? text : "");
  OutputDebugStringA("\n");
}

}  // namespace zyr
