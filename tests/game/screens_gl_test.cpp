// The splash, main menu, options, play, wave tally, pause and game over screens drawn by OpenGL 2
// under X (xvfb-run): each is saved as a picture in the build folder and checked where its parts
// are placed. And the game starts on OpenGL 2 with no frame counted yet, as on any renderer.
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

  // Only the grabbed frames need their pixels. The game's own frames are drawn through a
  // scissor of one unit, which spares the software rasteriser nearly all its work; a grab clears
  // and draws the whole screen.
  void RunNarrowed(std::function<bool()> step) {
    Run([&, step] {
      const bool more = step();
      zyr::SetScissor(0, 0, 1, 1);
      return more;
    });
  }

  // The screen as drawn, kept as a picture; reads its pixels in virtual units.
  void Grab(const char* name) {
    zyr::SetScissor(0, 0, 0, 0);
    zyr::ClearScreen();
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
    RunNarrowed([&] {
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

  // Pixels in a box of the virtual screen that pass a test, sampled every 2 units.
  int Count(float left, float top, float right, float bottom, const std::function<bool(Rgb)>& test) const {
    int count = 0;
    for (float y = top; y < bottom; y += 2)
      for (float x = left; x < right; x += 2) count += test(At(x, y));
    return count;
  }

  static bool Bright(Rgb p) { return p.r + p.g + p.b > 300; }

  // A game at level 1 with a ship flying down under its thrusters, then its wave tally.
  void DrawPlay() {
    Ship ship;
    bool play = false;
    int started = 0;
    RunNarrowed([&] {
      if (state == 1 && !started) {
        StartGame();
        QuietField();  // the wave's random fighters stay away
        ship.sprite = zyr::CreateSprite(zyr::LoadImage("ships/ship-pack-1.png"));
        zyr::SetSpriteScale(ship.sprite, 0.5f, 0.5f);
        ship.position = {540, 700};
        ship.direction = {0, 1};
        ship.thrusterOffset1 = {0, zyr::GetSpriteHeight(ship.sprite) / 2};  // the tail, in the sprite's frame
        ship.addThrusters();
        ship.setThrusterColours();
        started = frames;
      }
      if (started) ship.update();
      if (started && frames == started + 240) {
        Grab("nebulox_play.png");
        const Rgb health = At(300, 39);
        EXPECT_TRUE(health.g > 150 && health.r < 100) << "the green health bar";
        EXPECT_GT(Count(0, 1780, 1080, 1800, [](Rgb p) { return p.r + p.g + p.b > 60; }), 400) << "the HUD bar";
        for (int k = 0; k < 5; ++k)
          EXPECT_GT(Count(370.0f + 100 * k, 1810, 430.0f + 100 * k, 1870, Bright), 20) << "weapon icon " << k;
        // "500" under the first icon has three glyphs, "0" under the others one.
        const int first = Count(365, 1890, 435, 1918, Bright), second = Count(465, 1890, 535, 1918, Bright);
        EXPECT_GT(first, second * 2) << first << " against " << second;
        EXPECT_GT(Count(500, 1660, 580, 1740, Bright), 50) << "the player's ship";
        EXPECT_GT(Count(510, 420, 570, 620, [](Rgb p) { return p.r + p.g + p.b > 150; }), 30) << "the thrusters' trail";
        openWaveTally();
        play = true;
      }
      if (play && state == 4 && WaveTally.done[6] && zyr::GetSpriteColorAlpha(WaveTally.continueButton) == 255) {
        Grab("nebulox_tally.png");
        const Rgb box = At(540, 1300);
        EXPECT_GT(box.r + box.g + box.b, 60) << "the tally box";
        EXPECT_GT(Count(300, 400, 780, 480, Bright), 50) << "the title";
        EXPECT_GT(Count(300, 600, 780, 1270, Bright), 200) << "the seven lines";
        EXPECT_GT(Count(440, 1420, 640, 1500, Bright), 50) << "the continue button";
        return false;
      }
      return frames < 3000;
    });
    EXPECT_TRUE(play);
    EXPECT_EQ(state, 4);
  }

  // A game at level 1 with asteroids drifting, paused; then its end, "GAME OVER!" fading.
  void DrawPauseAndGameOver() {
    int started = 0;
    bool paused = false, over = false;
    RunNarrowed([&] {
      if (state == 1 && !started) {
        StartGame();
        QuietField();
        Spawn.asteroidCap = 3;
        started = frames;
      }
      if (started && frames == started + 120) {
        EXPECT_EQ(asteroids.size(), 3u);
        pauseGame();
      }
      if (started && frames == started + 123) {
        Grab("nebulox_pause.png");
        EXPECT_GT(Count(380, 600, 700, 680, Bright), 30) << "the paused text";
        for (float y : {800.0f, 950.0f, 1100.0f}) EXPECT_GT(Count(300, y - 20, 700, y + 20, Bright), 50) << "button at " << y;
        EXPECT_LT(Count(300, 1200, 780, 1240, Bright), 30) << "the menu box's inside stays dark";
        paused = true;
        resumeGame();
        gameOver();
      }
      if (paused && state == 9 && frames == started + 150) {
        Grab("nebulox_gameover.png");
        EXPECT_GT(Count(100, 900, 980, 1060, Bright), 200) << "the game over text";
        over = true;
        return false;
      }
      return frames < 3000;
    });
    EXPECT_TRUE(paused);
    EXPECT_TRUE(over);
  }

  // The renderer presents once while it starts; the game's Begin still sees no frame measured.
  void ReadFrameTimeAfterStartUp() {
    float frameTime = 0, rate = -1;
    beforeBegin = [&] {
      frameTime = zyr::GetFrameTime();
      rate = zyr::ScreenFPS();
    };
    Run([] { return false; });
    EXPECT_FLOAT_EQ(frameTime, 0.016f);
    EXPECT_EQ(rate, 0);
  }

  uint32_t memblock = 0;
  int width = 0, height = 0;
};

TEST_F(GameScreensOnOpenGL, SplashMenuAndOptionsDrawWherePlaced) {
  // The video driver is chosen once per process: the game draws in a new run of the program.
  ZYR_IN_FRESH_PROCESS(DrawScreens());
}

TEST_F(GameScreensOnOpenGL, PlayAndTallyDrawWherePlaced) { ZYR_IN_FRESH_PROCESS(DrawPlay()); }

TEST_F(GameScreensOnOpenGL, PauseAndGameOverDrawWherePlaced) { ZYR_IN_FRESH_PROCESS(DrawPauseAndGameOver()); }

TEST_F(GameScreensOnOpenGL, StartUpEndsBeforeTheFirstFrame) { ZYR_IN_FRESH_PROCESS(ReadFrameTimeAfterStartUp()); }

}  // namespace
