/*
 * Offers the Windows clipboard calls for CF_TEXT on top of SDL's text clipboard. A caller opens
 * the clipboard, reads, empties or sets it, and closes it; outside that span the calls fail with
 * ERROR_CLIPBOARD_NOT_OPEN. One mutex guards the open flag and the two memory blocks kept here.
 */
#include <SDL.h>

#include <cstring>
#include <mutex>
#include <string>

#include <winapi/winapi_user.h>

#include "kernel/global_memory.h"
#include "kernel/last_error.h"

namespace winapi {
namespace {

std::mutex clipboardMutex;
bool clipboardOpen = false;
HGLOBAL givenBlock = nullptr;  // the last SetClipboardData block, until the clipboard is emptied
HGLOBAL readBlock = nullptr;   // the last GetClipboardData block, until the clipboard is closed

void Free(HGLOBAL& block) {
  GlobalFree(block);
  block = nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  std::lock_guard lock(clipboardMutex);
  // A second open is refused until CloseClipboard, even from the same thread, as no owner is
  // recorded.
  if (clipboardOpen || !SDL_WasInit(SDL_INIT_VIDEO)) return FailWith(ERROR_ACCESS_DENIED);
  clipboardOpen = true;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard lock(clipboardMutex);
  if (!clipboardOpen) return FailWith(ERROR_CLIPBOARD_NOT_OPEN);
  // A block from GetClipboardData is valid until this point, so callers must copy the text before
  // closing.
  Free(readBlock);
  clipboardOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  std::lock_guard lock(clipboardMutex);
  if (!clipboardOpen) return FailWith(ERROR_CLIPBOARD_NOT_OPEN);
  Free(givenBlock);
  return SDL_SetClipboardText("") == 0 ? TRUE : FailWith(ERROR_ACCESS_DENIED);
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL memory) {
  std::lock_guard lock(clipboardMutex);
  if (!clipboardOpen) {
    FailWith(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (format != CF_TEXT || !memory) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::vector<char>& bytes = memory->bytes;
  // The block need not hold a terminating zero, so the search for one stops at the block's end.
  const std::string text = bytes.empty() ? "" : std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    FailWith(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Ownership passes to the clipboard here, after SDL has accepted the text; on the failures above
  // the block remains the caller's.
  Free(givenBlock);
  givenBlock = memory;
  return memory;
}

HGLOBAL GetClipboardData(UINT format) {
  std::lock_guard lock(clipboardMutex);
  if (!clipboardOpen) {
    FailWith(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (format != CF_TEXT || !SDL_HasClipboardText()) return nullptr;
  char* text = SDL_GetClipboardText();
  if (!text) return nullptr;
  const size_t bytes = std::strlen(text) + 1;
  // A second read frees the block of the first one.
  Free(readBlock);
  readBlock = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (readBlock) std::memcpy(readBlock->bytes.data(), text, bytes);
  SDL_free(text);
  return readBlock;
}

}  // namespace winapi
