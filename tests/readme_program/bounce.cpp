// bounce.cpp: a square bounces around the window under a line of text; Escape or closing the
// window ends the program.
#include <algorithm>

#include "zyr.h"
#include "zyrmain.h"

class Bounce : public zyr::ShellApp {
 public:
  // Read before the window opens; what is not set keeps the engine's own value.
  zyr::ShellStartup Startup() const override {
    zyr::ShellStartup startup;
    startup.companyName = "My Studio";  // the write folder ends in ZYRApps/My Studio/bounce/
    startup.windowWidth = 640;
    startup.windowHeight = 480;
    startup.windowTitle = "Bounce";
    return startup;
  }

  void Begin() override {
    zyr::SetVirtualResolution(640, 480);
    zyr::SetClearColor(20, 40, 80);
    ball = zyr::CreateSprite(0);  // no image: a plain square
    zyr::SetSpriteSize(ball, kSize, kSize);
    zyr::SetSpriteColor(ball, 255, 200, 0, 255);
    const uint32_t text = zyr::CreateText("Hello, Zyrforge");
    zyr::SetTextSize(text, 40);
    zyr::SetTextPosition(text, 20, 20);
    ready = true;
  }

  // A window resize inside Begin runs Loop before Begin has returned: hence the ready flag.
  // Input is read before Sync, which moves this frame's key presses into the past.
  int Loop() override {
    if (ready) Move(zyr::GetFrameTime());
    const int escape = zyr::GetRawKeyPressed(zyr::kKeyEscape);  // 1 ends the program
    zyr::Sync();
    return escape;
  }

  void End() override {}

 private:
  static constexpr float kSize = 32;

  void Move(float seconds) {
    x += vx * seconds;
    y += vy * seconds;
    if (x < 0 || x > 640 - kSize) vx = -vx;
    if (y < 0 || y > 480 - kSize) vy = -vy;
    x = std::clamp(x, 0.0f, 640 - kSize);
    y = std::clamp(y, 0.0f, 480 - kSize);
    zyr::SetSpritePosition(ball, x, y);
  }

  bool ready = false;
  uint32_t ball = 0;
  float x = 100, y = 100, vx = 200, vy = 150;
};

int main() {
  static Bounce app;
  return zyr::WinMain(app);
}
