/*
 * Shows the camera's picture in an SDL window of its own and turns clicks on the buttons drawn
 * there into WM_COMMAND messages. Offer stores the newest frame from the camera's thread under a
 * mutex, and Refresh uploads and draws it on the main thread. A Preview enters the list behind
 * Previews once its window, renderer and texture all exist; PreviewEvent and RefreshPreviews walk
 * that list.
 */
#include "media/dshow_preview.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include <winapi/test.h>

#include "media/camera_device.h"
#include "user/user_window.h"

namespace winapi {
namespace {

// Main thread only.
std::vector<Preview*>& Previews() {
  static std::vector<Preview*> previews;
  return previews;
}

std::vector<test::ChildWindow> Buttons(HWND owner) {
  std::vector<test::ChildWindow> buttons = test::ChildWindows(ParentOf(owner));
  std::erase_if(buttons, [](const test::ChildWindow& control) { return control.className != "Button"; });
  return buttons;
}

}  // namespace

Preview::Preview(HWND owner, const RECT& position, int frameWidth, int frameHeight)
    : owner_(owner), frameWidth_(frameWidth), frameHeight_(frameHeight) {
  if (!StartVideo()) return;
  // Only the size of position is used, not its place; a side of zero or less becomes 1.
  window_ = SDL_CreateWindow("Camera", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, int(position.right - position.left)),
                             std::max(1, int(position.bottom - position.top)), SDL_WINDOW_SHOWN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
  // The texture is made last, so a null one stands for a failure at any step. Resetting window_
  // makes Shown false and leaves the destructor nothing to do.
  if (!texture_) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    renderer_ = nullptr;
    return;
  }
  Previews().push_back(this);
}

Preview::~Preview() {
  if (!window_) return;
  std::erase(Previews(), this);
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void Preview::Offer(const BYTE* frame, LONG length) {
  // Only the newest frame is kept: one that Refresh has not yet taken is overwritten.
  std::lock_guard lock(mutex_);
  frame_.assign(frame, frame + length);
  fresh_ = true;
}

bool Preview::Click(uint32_t windowID, int x, int y) const {
  // True for a release anywhere in this window, even beside the buttons. The bounds are half-open:
  // a button at x 10 with width 50 covers 10 to 59.
  if (SDL_GetWindowID(window_) != windowID) return false;
  for (const test::ChildWindow& button : Buttons(owner_))
    if (x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height)
      PostMessageW(drain, WM_COMMAND, MAKEWPARAM(WORD(button.controlId), 0), reinterpret_cast<LPARAM>(button.handle));
  return true;
}

void Preview::Refresh() {
  {
    std::lock_guard lock(mutex_);
    // Without a new frame nothing is redrawn, so a changed button shows up with the next frame.
    if (!fresh_) return;
    // SDL reads a full picture from the pointer, so a shorter frame is skipped and the previous
    // picture is drawn again.
    if (frame_.size() >= size_t(RowStride(frameWidth_)) * size_t(frameHeight_))
      SDL_UpdateTexture(texture_, nullptr, frame_.data(), RowStride(frameWidth_));
    fresh_ = false;
  }
  // Drawing needs only the texture, so the lock is already released and Offer need not wait for
  // it.
  SDL_SetRenderDrawColor(renderer_, 32, 32, 32, 255);
  SDL_RenderClear(renderer_);
  const std::vector<test::ChildWindow> siblings = test::ChildWindows(ParentOf(owner_));
  for (const test::ChildWindow& control : siblings) {
    const SDL_Rect place{control.x, control.y, control.width, control.height};
    if (control.handle == owner_) {
      // The grabber's rows run bottom to top.
      SDL_RenderCopyEx(renderer_, texture_, nullptr, &place, 0, nullptr, SDL_FLIP_VERTICAL);
    } else if (control.className == "Button") {
      SDL_SetRenderDrawColor(renderer_, 200, 200, 200, 255);
      SDL_RenderFillRect(renderer_, &place);
    }
  }
  SDL_RenderPresent(renderer_);
}

bool PreviewEvent(const SDL_Event& event) {
  for (const Preview* preview : Previews()) {
    if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
        preview->Click(event.button.windowID, event.button.x, event.button.y))
      return true;
    // Presses, motion and window events of a preview count as taken too, though nothing is done
    // with them.
    const uint32_t id = SDL_GetWindowID(preview->Window());
    if ((event.type == SDL_WINDOWEVENT && event.window.windowID == id) ||
        ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION) && event.button.windowID == id))
      return true;
  }
  return false;
}

void RefreshPreviews() {
  for (Preview* preview : Previews()) preview->Refresh();
}

SDL_Window* test::CapturePreviewWindow() { return Previews().empty() ? nullptr : Previews().front()->Window(); }

}  // namespace winapi
