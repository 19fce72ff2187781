// The engine in a host program that made and owns its OpenGL context (under xvfb-run): frames
// drawn into the host's window, read back, and presented by the host.
#include <SDL2/SDL.h>

#include <array>

#include "gl_fixture.h"
#include "support/temp_folder.h"

namespace {

// Plays the host: it makes the window and context itself and lends them to the engine, so it must
// also destroy them after the engine has let go.
class ExternalContext : public zyrtest::GLTest {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    GLTest::SetUp();
    // A skip in the base class does not leave this function by itself.
    if (IsSkipped()) return;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    window = SDL_CreateWindow("host", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr);
    SDL_GL_MakeCurrent(window, context);
  }
  void TearDown() override {
    // Comes before the context is deleted, since the engine's OpenGL objects can only be released
    // while their context lives.
    zyr::CleanUp();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (!IsSkipped()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GLTest::TearDown();
  }

  // The engine calls this to present a frame; argument is the pointer given to InitExternal, here
  // the test itself.
  static void HostSwap(void* argument) {
    auto* test = static_cast<ExternalContext*>(argument);
    ++test->swaps;
    SDL_GL_SwapWindow(test->window);
  }

  zyrtest::TempReadWriteFolders folders;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int swaps = 0;
};

TEST_F(ExternalContext, AFrameIsDrawnIntoTheHostsContextAndPresentedByTheHost) {
  zyr::SetClearColor(20, 40, 200);
  zyr::InitExternal(context, 0, kWidth, kHeight, HostSwap, this);
  ASSERT_NE(zyr::GetRenderer(), nullptr);
  EXPECT_EQ(zyr::GetRenderer()->GetIdentifier(), zyr::kRendererOpenGL2);
  EXPECT_EQ(swaps, 1);  // start-up's own frame clears both buffers in the clear colour
  EXPECT_EQ(zyrtest::ScreenPixel(10, 10), (std::array<int, 3>{20, 40, 200}));
  EXPECT_TRUE(Reports().empty());

  zyr::SetVirtualResolution(kWidth, kHeight);
  zyr::SetSyncRate(0, 0);
  // Covers the left half of the window, so x = 16 must be red and x = 48 still shows the clear
  // colour.
  zyr::DrawBox(0, 0, 32, 48, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 1);
  zyr::Update(0);
  zyr::Render();
  // Read before Swap, because the buffer is cleared again after presenting.
  EXPECT_EQ(zyrtest::ScreenPixel(16, 24), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(zyrtest::ScreenPixel(48, 24), (std::array<int, 3>{20, 40, 200}));
  zyr::Swap();
  EXPECT_EQ(swaps, 2);
  // Cleared for the next frame.
  EXPECT_EQ(zyrtest::ScreenPixel(16, 24), (std::array<int, 3>{20, 40, 200}));
}

TEST_F(ExternalContext, OnlyTheOpenGL2RendererIsOffered) {
  // Any refusal must come before the engine draws: no renderer, one report and no call to
  // HostSwap.
  zyr::InitExternal(context, 1, kWidth, kHeight, HostSwap, this);
  EXPECT_EQ(zyr::GetRenderer(), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E InitExternal is currently only supported by the OpenGL2 renderer"});
  EXPECT_EQ(swaps, 0);
}

}  // namespace
