// What one frame asks of the renderer: the lines drawn by Render, the present and the clear for
// the next frame by Swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "startup_shell_fixture.h"

namespace {

// The engine started on a recording renderer in a 320 x 240 window.
class FrameSteps : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    zyr::InitGraphics(zyr::createWindow(nullptr, 320, 240, "ZYR", 0, 0, false), 2, 0);
    renderer = static_cast<zyrtest::RecordingRenderer*>(zyr::GetRenderer());
    zyr::SetSyncRate(0, 0);
    renderer->ClearRecords();
  }
  void TearDown() override {
    zyr::CleanUp();
    ShellTest::TearDown();
  }

  // The position of the first call that starts with `prefix`, or -1.
  int Position(const std::string& prefix) const {
    const auto& calls = renderer->Calls();
    const auto found = std::find_if(calls.begin(), calls.end(),
                                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found == calls.end() ? -1 : int(found - calls.begin());
  }

  zyrtest::RecordingRenderer* renderer = nullptr;
};

TEST_F(FrameSteps, SwapPresentsThenClearsForTheNextFrame) {
  zyr::Swap();
  ASSERT_GE(Position("Swap("), 0);
  EXPECT_GT(Position("ClearRenderTarget("), Position("Swap("));
}

TEST_F(FrameSteps, RenderDrawsTheQueuedLines) {
  zyr::DrawLine(10, 10, 90, 90, 255, 0, 0);
  zyr::Render();
  EXPECT_EQ(renderer->Draws().size(), 1u);
  zyr::DrawLine(10, 10, 90, 90, 255, 0, 0);
  zyr::Swap();  // the clear drops lines not yet drawn
  zyr::Render();
  EXPECT_EQ(renderer->Draws().size(), 1u);
}

}  // namespace
