// A skinned model as a game loads it, drawn by Vulkan (lavapipe, ZYR_VULKAN_ALLOW_CPU=1): in its
// bind pose and played, it covers the pixels that OpenGL 2 gives it.
#include "../scene3d_gl/red_box_scene.h"

namespace {

using scene3dtest::AddSkinnedModel;
using scene3dtest::Covered;
using scene3dtest::Differing;
using scene3dtest::DrawScene;

TEST(SkinnedModelOnVulkan, CoversThePixelsThatOpenGLGivesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  if (!std::filesystem::exists(scene3dtest::kSkinnedModel)) GTEST_SKIP() << "assimp-testmodels is not installed";
  setenv("ZYR_VULKAN_ALLOW_CPU", "1", 1);
  for (const scene3dtest::SkinnedModelView view : {scene3dtest::SkinnedModelView{},
                                                   scene3dtest::SkinnedModelView{true, "Wuson_Run", 0.3f}}) {
    SCOPED_TRACE(*view.animation ? view.animation : "bind pose");
    const std::vector<uint8_t> opengl = DrawScene(2, [&] { AddSkinnedModel(view); });
    ASSERT_GT(Covered(opengl), 2000);
    std::string messages;
    const std::vector<uint8_t> vulkan = DrawScene(1, [&] { AddSkinnedModel(view); }, &messages);
    ASSERT_FALSE(vulkan.empty());
    EXPECT_LE(Differing(vulkan, opengl), Covered(opengl) / 20);  // rasterisation may differ along the edges
    // The renderer tells of its device; no shader or validation error is among its lines.
    EXPECT_EQ(messages.find("rror"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("hader"), std::string::npos) << messages;
  }
}

}  // namespace
