// Where the game puts its window on a desktop (the offscreen driver's 1024 x 768, no frames).
#include "app.h"
#include "core/startup_shell_fixture.h"

using namespace winapi;

namespace {

class GameWindow : public zyrtest::ShellTest {};

// 1080 x 1920 does not fit: the window shrinks to the desktop's usable height and is centred
// by the width it really has. The stored options ask for a window, not the full screen.
TEST_F(GameWindow, FittedWindowIsCentredAtTheTop) {
  App game;
  RECT placed{};
  app.onBegin = [&] {
    const uint32_t options = zyr::OpenToWrite("dat");
    for (int value : {1, 1, 1, 3, 0}) zyr::WriteInteger(options, value);
    zyr::CloseFile(options);
    game.Begin();
    placed = WindowRect(zyr::Shell().window);
  };
  app.onLoop = [] { return 1; };
  zyr::WinMain(app);

  EXPECT_EQ(placed, (RECT{318, 0, 705, 688}));
  EXPECT_LE(std::abs(placed.left - (1024 - placed.right)), 1);
}

}  // namespace
