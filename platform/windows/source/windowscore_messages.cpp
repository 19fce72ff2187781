// Message boxes and debugger output for the engine's reports.
#include "apperrors.h"
#include "enginestartup.h"
#include "zyrthread.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

// A full-screen window would cover the box: it is minimised while the box shows. Only the main
// thread touches the window; a box from another thread is shown without an owner.
void PlatformMessage(const char* text) {
  HWND window = IsMainThread() ? static_cast<HWND>(PlatformGetWindowHandle()) : nullptr;
  const bool popup = window && (DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_POPUP);
  if (popup) ShowWindow(window, SW_MINIMIZE);
  MessageBoxA(window, text, "Message", MB_TOPMOST | MB_SETFOREGROUND);
  if (popup) ShowWindow(window, SW_SHOWNORMAL);
}

void PlatformDebugOutput(const char* text) {
  OutputDebugStringA("    > ");
  OutputDebugStringA(text ? text : "");
  OutputDebugStringA("\n");
}

}  // namespace zyr
