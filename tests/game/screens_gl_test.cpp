// The splash, main menu and options screen drawn by OpenGL 2 under X (xvfb-run): each is saved
// as a picture in the build folder and checked where its parts are placed.
#include "game_fixture.h"
#include "support/fresh_process.h"

namespace {

using gametest::Game;

struct Rgb {
  int r, g, b;
};

class GameScreensOnOpenGL : public Game {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    Game::SetUp();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    zyr::SetRendererFactories({nullptr, previousFactories.openGL2});
  }

  // The screen as drawn, kept as a picture; reads its pixels in virtual units.
  void Grab(const char* name) {
    zyr::Render();
    const uint32_t image = zyr::GetImage(0, 0, 1080, 1920);
    zyr::SaveImage(image, ("raw:" + (gametest::ProgramFolder() / name).string()).c_str());
    memblock = zyr::CreateMemblockFromImage(image);
    width = zyr::GetMemblockInt(memblock, 0);
    height = zyr::GetMemblockInt(memblock, 4);
    zyr::DeleteImage(image);
  }

  Rgb At(float x, float y) const {
    const int px = static_cast<int>(x * width / 1080), py = static_cast<int>(y * height / 1920);
    const int offset = 12 + 4 * (py * width + px);
    return {zyr::GetMemblockByte(memblock, offset), zyr::GetMemblockByte(memblock, offset + 1),
            zyr::GetMemblockByte(memblock, offset + 2)};
  }

  // Runs the game to its options screen, grabbing the splash, the menu and the options.
  void DrawScreens() {
    beforeBegin = [] { WriteIntegers("highscore.dat", {1234}); };
    bool splash = false, menu = false;
    int menuFrames = 0;
    Run([&] {
      if (!splash && frames == 80) {
        Grab("nebulox_splash.png");
        const Rgb logo = At(540, 960);
        EXPECT_GT(logo.r + logo.g + logo.b, 60) << "the logo";
        splash = true;
      }
      if (state == 1 && ++menuFrames == 200) {  // the splash background has faded
        Grab("nebulox_menu.png");
        const Rgb box = At(540, 600), button = At(540, 675), high = At(540, 1350), field = At(60, 1700);
        EXPECT_GT(box.r + box.g + box.b, 60) << "the menu box";
        EXPECT_NE(button.r * 65536 + button.g * 256 + button.b, box.r * 65536 + box.g * 256 + box.b);
        EXPECT_LT(field.r + field.g + field.b, 200) << "the star field is dark";
        bool yellow = false;
        for (float x = 200; x <= 880 && !yellow; x += 1) {  // the text's top is at 1300
          const Rgb p = At(x, 1350);
          yellow = p.r > 200 && p.g > 200 && p.b < 80;
        }
        EXPECT_TRUE(yellow) << "the high score text " << high.r << "," << high.g << "," << high.b;
        showOptions();
        layoutOptions();
        hideMainMenu();
        menu = true;
      }
      if (menu && menuFrames == 203) {
        Grab("nebulox_options.png");
        const Rgb panel = At(540, 400);
        EXPECT_GT(panel.r + panel.g + panel.b, 60) << "the options panel";
        return false;
      }
      return frames < 1000;
    });
    EXPECT_TRUE(splash);
    EXPECT_TRUE(menu);
  }

  uint32_t memblock = 0;
  int width = 0, height = 0;
};

TEST_F(GameScreensOnOpenGL, SplashMenuAndOptionsDrawWherePlaced) {
  // The video driver is chosen once per process: the game draws in a new run of the program.
  ZYR_IN_FRESH_PROCESS(DrawScreens());
}

}  // namespace
