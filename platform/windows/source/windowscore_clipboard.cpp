// The clipboard's plain text, bytes unchanged.
#include <cstring>

#include "core/newstring.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

// Copies text out of and into the clipboard, closing it again on each path that opened it; the
// reader gets a new string to release, empty when there is no text.
char* GetClipboardText() {
  if (!OpenClipboard(nullptr)) return NewString("");
  char* text = nullptr;
  if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
    text = NewString(static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text ? text : NewString("");
}

void SetClipboardText(const char* text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  const char* bytes = text ? text : "";
  const size_t size = std::strlen(bytes) + 1;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    // Once accepted, the block belongs to the system; only a refused one is freed here.
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
}

}  // namespace zyr
