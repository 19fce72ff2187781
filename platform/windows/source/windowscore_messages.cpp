// Message boxes and debugger output for the engine's reports.
#include "apperrors.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

void PlatformMessage(const char* text) {
  MessageBoxA(nullptr, text, "Message", MB_TOPMOST | MB_SETFOREGROUND);
}

void PlatformDebugOutput(const char* text) {
  OutputDebugStringA("    > ");
  OutputDebugStringA(text ? text : "");
  OutputDebugStringA("\n");
}

}  // namespace zyr
