// A skinned model as a game loads it, drawn by OpenGL 2 under X (xvfb-run): in its bind pose it
// covers the pixels its meshes cover as plain objects, and played it moves.
#include "red_box_scene.h"

namespace {

using scene3dtest::AddSkinnedModel;
using scene3dtest::Covered;
using scene3dtest::DrawScene;
using scene3dtest::Differing;

TEST(SkinnedModelOnOpenGL, CoversThePixelsOfItsMeshesAndMovesWhenPlayed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  if (!std::filesystem::exists(scene3dtest::kSkinnedModel)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const std::vector<uint8_t> plain = DrawScene(2, [] { AddSkinnedModel({false}); });
  const int covered = Covered(plain);
  ASSERT_GT(covered, 2000);
  std::string messages;
  const std::vector<uint8_t> bind = DrawScene(2, [] { AddSkinnedModel({}); }, &messages);
  EXPECT_LE(Differing(bind, plain), covered / 50);
  const std::vector<uint8_t> running = DrawScene(2, [] { AddSkinnedModel({true, "Wuson_Run", 0.3f}); });
  EXPECT_NEAR(Covered(running), covered, covered / 4);
  EXPECT_GT(Differing(running, bind), covered / 20);  // its legs and tail have moved
  EXPECT_EQ(messages, "");
}

}  // namespace
