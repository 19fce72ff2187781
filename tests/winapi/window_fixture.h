// A window whose procedure records what reaches it, under the offscreen video driver (or the
// driver a derived fixture names), and helpers that take messages from the queue.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi.h>

namespace winapi {

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace winapi

namespace zyrtest {

struct Message {
  winapi::UINT message;
  winapi::WPARAM wParam = 0;
  winapi::LPARAM lParam = 0;
  bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& m, std::ostream* out) {
  *out << std::hex << "{0x" << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << "}";
}

inline constexpr winapi::LPARAM Size(int width, int height) {
  return winapi::MAKELPARAM(winapi::WORD(width), winapi::WORD(height));
}

class WindowTest : public testing::Test {
 protected:
  static constexpr winapi::DWORD kHours = 3'600'000;

  virtual const char* VideoDriver() const { return "offscreen"; }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", VideoDriver(), 1);
    winapi::test::SetSettleDelay(kHours);  // no WM_EXITSIZEMOVE unless a test asks for one
    const winapi::WNDCLASSEXW windowClass{.cbSize = sizeof(winapi::WNDCLASSEXW),
                                          .lpfnWndProc = Record,
                                          .lpszClassName = L"RECORDING"};
    winapi::RegisterClassExW(&windowClass);
    window = MakeWindow();
    ASSERT_NE(window, nullptr);
    Pump();
  }

  void TearDown() override {
    for (winapi::HWND made : windows) winapi::DestroyWindow(made);
    Pump();
  }

  // Outer rectangle 320 x 240 at (100, 50), hidden; the frame is unknown here, so the client
  // area is the same.
  winapi::HWND MakeWindow(winapi::DWORD style = winapi::WS_OVERLAPPEDWINDOW) {
    winapi::HWND made = winapi::CreateWindowExW(0, L"RECORDING", L"Window", style, 100, 50, 320, 240,
                                                nullptr, nullptr, nullptr, nullptr);
    if (made) windows.push_back(made);
    return made;
  }

  // What reached the procedures and was not yet taken; with a window, only what reached that one.
  std::vector<Message> Received(winapi::HWND only = nullptr) {
    std::vector<Message> messages;
    std::erase_if(received, [&](const auto& entry) {
      if (only && entry.first != only) return false;
      messages.push_back(entry.second);
      return true;
    });
    return messages;
  }

  // Translates and dispatches every waiting message; WM_QUIT is recorded too.
  std::vector<Message> Pump(winapi::HWND only = nullptr) {
    winapi::MSG msg;
    for (int taken = 0; taken < 10'000 && winapi::PeekMessageW(&msg, nullptr, 0, 0, winapi::PM_REMOVE); ++taken) {
      if (msg.message == winapi::WM_QUIT) received.push_back({nullptr, {msg.message, msg.wParam}});
      winapi::TranslateMessage(&msg);
      winapi::DispatchMessageW(&msg);
    }
    return Received(only);
  }

  // Takes every waiting message without translating or dispatching it.
  static std::vector<Message> Peeked() {
    std::vector<Message> messages;
    winapi::MSG msg;
    while (messages.size() < 10'000 && winapi::PeekMessageW(&msg, nullptr, 0, 0, winapi::PM_REMOVE))
      messages.push_back({msg.message, msg.wParam, msg.lParam});
    return messages;
  }

  void PushWindowEvent(winapi::HWND to, Uint8 event) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(winapi::test::SdlWindow(to));
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  winapi::HWND window = nullptr;

 private:
  static winapi::LRESULT Record(winapi::HWND to, winapi::UINT message, winapi::WPARAM wParam,
                                winapi::LPARAM lParam) {
    received.push_back({to, {message, wParam, lParam}});
    return winapi::DefWindowProcW(to, message, wParam, lParam);
  }

  static inline std::vector<std::pair<winapi::HWND, Message>> received;
  std::vector<winapi::HWND> windows;
};

}  // namespace zyrtest
