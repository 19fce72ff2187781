// The recording window under X (xvfb-run): focus, frames and OpenGL need a real display server.
#pragma once

#include <algorithm>

#include "support/wait_until.h"
#include "winapi/window_fixture.h"

namespace zyrtest {

class X11WindowTest : public WindowTest {
 protected:
  const char* VideoDriver() const override { return "x11"; }

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    WindowTest::SetUp();
  }

  // X answers asynchronously: pumps until the message reaches the window.
  bool PumpUntil(winapi::HWND to, const Message& wanted) {
    return WaitUntil([&] {
      const std::vector<Message> messages = Pump(to);
      return std::find(messages.begin(), messages.end(), wanted) != messages.end();
    });
  }
};

}  // namespace zyrtest
