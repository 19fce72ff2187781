// The recording window under X (xvfb-run): focus, frames and OpenGL need a real display server.
#pragma once

#include <algorithm>

#include "winapi/window_fixture.h"

namespace zyrtest {

class X11WindowTest : public WindowTest {
 protected:
  const char* VideoDriver() const override { return "x11"; }

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    WindowTest::SetUp();
  }

  // X answers asynchronously: pumps until the message reaches the window, for at most 5 s.
  bool PumpUntil(winapi::HWND to, const Message& wanted) {
    for (int tries = 0; tries < 500; ++tries) {
      const std::vector<Message> messages = Pump(to);
      if (std::find(messages.begin(), messages.end(), wanted) != messages.end()) return true;
      SDL_Delay(10);
    }
    return false;
  }
};

}  // namespace zyrtest
