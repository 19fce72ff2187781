// A skinned model as a game loads it, drawn by Vulkan (lavapipe, ZYR_VULKAN_ALLOW_CPU=1): bound
// and played, it covers the pixels that OpenGL 2 gives it.
#include "../scene3d_gl/red_box_scene.h"

namespace {

using scene3dtest::AddSkinnedModel;
using scene3dtest::Covered;
using scene3dtest::DrawScene;

TEST(SkinnedModelOnVulkan, CoversThePixelsThatOpenGLGivesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  if (!std::filesystem::exists(scene3dtest::kSkinnedModel)) GTEST_SKIP() << "assimp-testmodels is not installed";
  setenv("ZYR_VULKAN_ALLOW_CPU", "1", 1);
  for (const scene3dtest::SkinnedModelView view : {scene3dtest::SkinnedModelView{true},
                                                   scene3dtest::SkinnedModelView{true, "Wuson_Run", 0.3f}}) {
    SCOPED_TRACE(*view.animation ? view.animation : "bind pose");
    const int opengl = Covered(DrawScene(2, [&] { AddSkinnedModel(view); }));
    ASSERT_GT(opengl, 1000);
    std::string messages;
    const int vulkan = Covered(DrawScene(1, [&] { AddSkinnedModel(view); }, &messages));
    EXPECT_NEAR(vulkan, opengl, opengl / 50);
    EXPECT_EQ(messages, "");
  }
}

}  // namespace
