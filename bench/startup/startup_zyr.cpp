// The smallest engine program with a frame: a 540 x 960 window cleared to dark blue, one Sync a
// frame. run_startup.sh times it to its first buffer swap beside startup_sdl2.
#include "zyr.h"
#include "zyrmain.h"

namespace {

class ClearWindow : public zyr::ShellApp {
 public:
  zyr::ShellStartup Startup() const override {
    zyr::ShellStartup startup;
    startup.windowWidth = 540;
    startup.windowHeight = 960;
    return startup;
  }
  void Begin() override { zyr::SetClearColor(0, 0, 64); }
  int Loop() override {
    zyr::Sync();
    return 0;
  }
  void End() override {}
};

}  // namespace

int main() {
  static ClearWindow app;
  return zyr::WinMain(app);
}
