// A skinned model as a game loads it, drawn by OpenGL 2 under X (xvfb-run): in its bind pose it
// covers the pixels of the same model loaded flat, and played it still covers them, moved.
#include "red_box_scene.h"

namespace {

using scene3dtest::AddSkinnedModel;
using scene3dtest::Covered;
using scene3dtest::DrawScene;

TEST(SkinnedModelOnOpenGL, CoversThePixelsOfTheFlatModelAndMovesWhenPlayed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  if (!std::filesystem::exists(scene3dtest::kSkinnedModel)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const int flat = Covered(DrawScene(2, [] { AddSkinnedModel({}); }));
  ASSERT_GT(flat, 1000);
  std::string messages;
  const std::vector<uint8_t> bind = DrawScene(2, [] { AddSkinnedModel({true}); }, &messages);
  EXPECT_NEAR(Covered(bind), flat, flat / 20);
  const std::vector<uint8_t> running = DrawScene(2, [] { AddSkinnedModel({true, "Wuson_Run", 0.3f}); });
  EXPECT_NEAR(Covered(running), flat, flat / 3);
  EXPECT_NE(running, bind);
  EXPECT_EQ(messages, "");
}

}  // namespace
