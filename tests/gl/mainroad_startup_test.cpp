// The main road on OpenGL 2 under X (xvfb-run): the shell's window, engine start-up with the
// renderer, frames that show the clear colour, and the shell's exception guard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <array>
#include <memory>

#include "../../platform/windows/source/windowscore_window.h"
#include "gl_fixture.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"
#include "zyrshader.h"

#include <winapi/test.h>

namespace {

// Runs the engine on OpenGL 2 from window to shutdown, once step by step through createWindow,
// InitGraphics and Sync, and twice through WinMain with a small app. The app's Loop shows one
// frame and returns 1, which ends the run; with fail set, Begin raises an error instead. Shell
// state and renderer are global, so the fixture resets the shell before a test and cleans up both
// afterwards.
struct OneFrameApp : zyr::ShellApp {
  void Begin() override {
    zyr::SetVirtualResolution(1080, 1920);
    zyr::SetClearColor(20, 40, 200);
    if (fail) {
      // In mode 2 the error leaves Begin as an exception, which WinMain's guard turns into a
      // message box.
      zyr::SetErrorMode(2);
      zyr::Error("Begin failed");
    }
  }
  int Loop() override {
    zyr::Sync();
    return 1;
  }
  void End() override {}
  bool fail = false;
};

class MainRoad : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    zyr::Shell() = zyr::ShellState{};
  }
  // The engine is cleaned up while its window still exists, and the window handle is read before
  // the shell state is reset. Error mode returns to 1 because a failing app leaves it at 2.
  void TearDown() override {
    zyr::CleanUp();
    if (zyr::Shell().window) winapi::DestroyWindow(zyr::Shell().window);
    zyr::Shell() = zyr::ShellState{};
    zyr::SetErrorMode(1);
  }

  zyrtest::TempReadWriteFolders folders;
  zyrtest::MessageSink sink;
};

TEST_F(MainRoad, WindowEngineAndClearColour) {
  winapi::HWND window = zyr::createWindow(nullptr, 1024, 768, "ZYR", -1, -1, false);
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(winapi::test::SdlWindow(window)), "ZYR");
  zyr::SetClearColor(20, 40, 200);
  zyr::InitGraphics(window, 2, 0);
  const std::array<int, 3> colour{20, 40, 200};
  // No Sync has run yet, so this colour can only come from start-up.
  EXPECT_EQ(zyrtest::ScreenPixel(10, 10), colour);  // the renderer's start-up clears the engine's way
  zyr::Renderer* renderer = zyr::GetRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetIdentifier(), zyr::kRendererOpenGL2);
  EXPECT_NE(zyr::ZYRShader::g_pDefaultColor, nullptr);
  EXPECT_GT(zyr::GetDeviceWidth(), 0);

  zyr::SetVirtualResolution(1080, 1920);
  zyr::SetSyncRate(0, 0);
  zyr::Sync();
  EXPECT_EQ(zyrtest::ScreenPixel(zyr::GetDeviceWidth() / 2, zyr::GetDeviceHeight() / 2), colour);
  EXPECT_EQ(zyrtest::ScreenPixel(0, 0), colour);  // the border follows the clear colour
}

TEST_F(MainRoad, TheProgramRunsAFrameAndQuits) {
  OneFrameApp app;
  EXPECT_EQ(zyr::WinMain(app), 0);
  EXPECT_TRUE(sink.Boxes().empty());
  EXPECT_EQ(zyr::GetRenderer(), nullptr);  // cleaned up after the game's End
}

TEST_F(MainRoad, UncaughtExceptionShowsTheLastError) {
  OneFrameApp app;
  app.fail = true;
  zyr::WinMain(app);
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].caption, "Error");
  EXPECT_EQ(sink.Boxes()[0].text, "Uncaught exception: \n\nBegin failed");
}

}  // namespace
