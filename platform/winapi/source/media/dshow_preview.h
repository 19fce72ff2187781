// The video window of a capture graph: while visible, a second SDL window that shows the newest
// frame in the owner's place and the owner's sibling buttons below it; a click on a button posts
// WM_COMMAND with the button's control ID to the message drain.
#pragma once

#include <mutex>
#include <vector>

#include <winapi/winapi_dshow.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace winapi {

class Preview {
 public:
  Preview(HWND owner, const RECT& position, int frameWidth, int frameHeight);
  ~Preview();
  Preview(const Preview&) = delete;
  Preview& operator=(const Preview&) = delete;

  bool Shown() const { return window_ != nullptr; }
  // From the camera's thread: the grabber's layout.
  void Offer(const BYTE* frame, LONG length);
  // Main thread.
  bool Click(uint32_t windowID, int x, int y) const;
  void Refresh();
  SDL_Window* Window() const { return window_; }

  HWND drain = nullptr;  // where button clicks go

 private:
  HWND owner_;
  int frameWidth_;
  int frameHeight_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::mutex mutex_;
  std::vector<BYTE> frame_;
  bool fresh_ = false;
};

}  // namespace winapi
