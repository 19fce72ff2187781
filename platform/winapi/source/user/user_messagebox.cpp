/*
 * Shows message boxes, or sends them elsewhere when there is nobody to see them. A test hook comes
 * first, then the environment decides between recording, a real SDL box and standard error. Every
 * box is answered with IDOK.
 */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <winapi/test.h>
#include <winapi/winapi_user.h>

namespace winapi {
namespace {

constexpr size_t kMaxRecordedBoxes = 1000;

std::mutex boxMutex;  // one box at a time, from any thread
std::function<void(const char*, const char*)> boxHook;
std::vector<test::MessageBox> recordedBoxes;

// An SDL driver other than x11 or wayland, such as "dummy", rules a display out even if DISPLAY is
// set.
bool HasRealDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void WriteToStderr(const char* caption, const char* text) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
}

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  if (!text) text = "";
  if (!caption) caption = "Error";
  // Held while the box is shown or the hook runs, so a hook must not call MessageBoxA or
  // TakeMessageBoxes itself.
  std::lock_guard lock(boxMutex);
  if (boxHook) {
    boxHook(caption, text);
    return IDOK;
  }
  const char* sink = std::getenv("ZYR_MESSAGE_SINK");
  if (sink && std::strcmp(sink, "record") == 0) {
    // Boxes beyond the limit are dropped, which bounds the memory used when no test collects them.
    if (recordedBoxes.size() < kMaxRecordedBoxes) recordedBoxes.push_back({caption, text});
  } else if (!sink && HasRealDisplay()) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
      WriteToStderr(caption, text);
  } else {
    WriteToStderr(caption, text);
  }
  return IDOK;
}

void test::SetMessageBoxHook(std::function<void(const char*, const char*)> fn) {
  std::lock_guard lock(boxMutex);
  boxHook = std::move(fn);
}

std::vector<test::MessageBox> test::TakeMessageBoxes() {
  std::lock_guard lock(boxMutex);
  // Hands over the recorded boxes and leaves an empty list, so each box is returned once.
  return std::exchange(recordedBoxes, {});
}

}  // namespace winapi
