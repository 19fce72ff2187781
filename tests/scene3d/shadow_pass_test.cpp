// The shadow pass on the recording renderer: when it runs, its report, the cascade distances, a
// still camera's stable matrix, mode 2's fall-back, the depth windows it draws with, and the
// brackets of each mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "images/cframebuffer.h"
#include "images/cimage.h"
#include "scene3d/cobject3d.h"
#include "scene_fixture.h"
#include "shaderconstants.h"

namespace {

// Runs the shadow pass on a renderer that records its calls, then judges it by the counts of its
// brackets, the draws it issued and the matrices it left in engineConstants. The fixture supplies
// one shadow-casting box and a small map, so a pass has something to draw. A test sets mode and
// sun first and calls RenderShadowMap after, since the pass acts on the settings it finds. Records
// build up from pass to pass, so a test that counts again clears them first.
class ShadowPass : public scene3dtest::Scene {
 protected:
  ShadowPass() {
    caster = zyr::CreateObjectBox(4, 4, 4);
    // Not culled: every depth window draws it.
    zyr::GetObjectPtr(caster)->flags |= zyr::cObject3D::kCastsShadows | zyr::cObject3D::kNoScreenCulling;
    zyr::SetShadowMapSize(256, 256);
  }

  // Copies the 16 floats out, because the next pass writes its matrix into the same constant and a
  // kept reference would compare equal to itself.
  static std::vector<float> Matrix(const zyr::ZYRShaderConstantValue& c) {
    return std::vector<float>(c.GetValues(), c.GetValues() + 16);
  }

  // The draws into the frame buffers since the records were cleared.
  std::vector<zyrtest::RecordedDraw> ShadowDraws() const {
    std::vector<zyrtest::RecordedDraw> draws;
    for (const zyrtest::RecordedDraw& d : renderer->Draws())
      if (d.target != "screen") draws.push_back(d);
    return draws;
  }

  uint32_t caster = 0;
};

TEST_F(ShadowPass, NothingWithoutModeOrSun) {
  zyr::RenderShadowMap();  // mode 0
  zyr::SetShadowMappingMode(1);
  zyr::SetSunActive(0);
  zyr::RenderShadowMap();
  EXPECT_EQ(zyr::shadowSettings.depthImages[0], nullptr);
  EXPECT_EQ(zyr::shadowSettings.frameBuffers[0], nullptr);
  EXPECT_EQ(renderer->Count("BeginShadowMap"), 0);
  EXPECT_EQ(zyr::GetShadowPolygonsDrawn(), 0u);
}

TEST_F(ShadowPass, AfterDrawingToTheScreenItReportsAndDrawsNothing) {
  zyr::SetShadowMappingMode(1);
  // Stands for a frame that has already drawn to the screen; the pass must then refuse with a
  // message and no brackets.
  renderer->SetRenderPassActive(1);
  zyr::RenderShadowMap();
  EXPECT_EQ(TakeMessages(), Line("RenderShadowMap() must be called before drawing anything to the screen"));
  EXPECT_EQ(renderer->Count("BeginShadowMap"), 0);
  EXPECT_TRUE(ShadowDraws().empty());
  // Into an image it runs whatever the screen has.
  zyr::cImage target;
  target.CreateBlankImage(32, 32, 0, false);
  zyr::cFrameBuffer frameBuffer(&target, true, nullptr, true, true);
  zyr::cFrameBuffer::Bind(&frameBuffer);
  zyr::RenderShadowMap();
  EXPECT_EQ(TakeMessages(), "");
  EXPECT_EQ(renderer->Count("BeginShadowMap"), 1);
  // The pass binds frame buffers of its own while it draws, so it has to put the caller's back.
  EXPECT_EQ(zyr::cFrameBuffer::GetBound(), &frameBuffer);
  // Unbound before the local frame buffer and its image are destroyed, or the binding would
  // outlive them.
  zyr::cFrameBuffer::Bind(nullptr);
}

TEST_F(ShadowPass, CascadeDistances) {
  zyr::SetShadowMappingMode(3);
  zyr::RenderShadowMap();
  const float* d = zyr::engineConstants.shadowParams2.GetValues();
  // Each distance is halfway between 1 and the one before: (1 + 1000) / 2 = 500.5, (1 + 500.5) / 2
  // = 250.75, (1 + 250.75) / 2 = 125.875. These are exact in binary, so plain equality works.
  EXPECT_EQ(std::vector<float>(d, d + 4), (std::vector<float>{1000, 500.5f, 250.75f, 125.875f}));
  EXPECT_EQ(renderer->Count("BeginShadowMapCascade"), 1);
  EXPECT_EQ(renderer->Count("EndShadowMapCascade"), 1);
  // Four distinct cascade matrices.
  EXPECT_NE(Matrix(zyr::engineConstants.shadowProj), Matrix(zyr::engineConstants.shadow2Proj));
  EXPECT_NE(Matrix(zyr::engineConstants.shadow3Proj), Matrix(zyr::engineConstants.shadow4Proj));
  EXPECT_GT(zyr::GetShadowPolygonsDrawn(), 0u);

  // Back to one map: the single brackets only, the cascade images kept.
  renderer->ClearRecords();
  zyr::SetShadowMappingMode(1);
  zyr::RenderShadowMap();
  EXPECT_EQ(renderer->Count("BeginShadowMap"), 1);
  EXPECT_EQ(renderer->Count("EndShadowMap"), 1);
  EXPECT_EQ(renderer->Count("BeginShadowMapCascade"), 0);
  EXPECT_EQ(renderer->Count("EndShadowMapCascade"), 0);
  EXPECT_NE(zyr::shadowSettings.depthImages[3], nullptr);
}

TEST_F(ShadowPass, AStillCameraGivesTheSameMatrixEveryFrame) {
  for (int mode : {1, 2, 3}) {
    zyr::SetShadowMappingMode(mode);
    zyr::RenderShadowMap();
    const std::vector<float> first = Matrix(zyr::engineConstants.shadowProj);
    zyr::RenderShadowMap();
    // Exact equality, with no tolerance: even a tiny drift between frames would make shadow edges
    // crawl under a still camera.
    EXPECT_EQ(Matrix(zyr::engineConstants.shadowProj), first) << mode;
  }
}

TEST_F(ShadowPass, Mode2LookingAlongTheLightIsMode1) {
  // Camera 1 looks from (0, 10, -20) at the origin.
  zyr::SetSunDirection(0, -10, 20);
  zyr::SetShadowMappingMode(1);
  zyr::RenderShadowMap();
  // The sun direction is the origin minus the camera's position, (0, 0, 0) - (0, 10, -20), so
  // light and view run parallel.
  const std::vector<float> mode1 = Matrix(zyr::engineConstants.shadowProj);
  zyr::SetShadowMappingMode(2);
  zyr::RenderShadowMap();
  EXPECT_EQ(Matrix(zyr::engineConstants.shadowProj), mode1);
  // Only the matrix falls back; the stored mode stays 2, so warping returns once the sun turns.
  EXPECT_EQ(zyr::GetShadowMappingMode(), 2);
  // Across the light the warped map differs.
  zyr::SetSunDirection(1, -1, 0);
  zyr::RenderShadowMap();
  const std::vector<float> warped = Matrix(zyr::engineConstants.shadowProj);
  zyr::SetShadowMappingMode(1);
  zyr::RenderShadowMap();
  EXPECT_NE(Matrix(zyr::engineConstants.shadowProj), warped);
}

TEST_F(ShadowPass, OneDrawWithDepthClampElseAFrontWindowFirst) {
  for (int mode : {1, 2, 3}) {
    zyr::SetShadowMappingMode(mode);
    const int maps = mode == 3 ? 4 : 1;
    for (int clamp : {1, 0}) {
      renderer->supportsDepthClamp = clamp;
      // Each turn starts from an empty render state, so nothing set up for the previous clamp
      // value carries over.
      zyr::shadowSettings.renderState = {};
      renderer->ClearRecords();
      zyr::RenderShadowMap();
      const std::vector<zyrtest::RecordedDraw> draws = ShadowDraws();
      // One caster gives one draw for each map and depth window: mode 3 without depth clamp makes
      // 4 * 2 = 8, mode 1 with it makes 1.
      ASSERT_EQ(draws.size(), size_t(maps * (clamp ? 1 : 2))) << mode << " " << clamp;
      for (size_t i = 0; i < draws.size(); ++i) {
        const zyr::ZYRRenderState& state = draws[i].renderState;
        EXPECT_TRUE(state.flags & zyr::kRenderOwnScissor);
        EXPECT_EQ((state.flags & zyr::kRenderDepthClamp) != 0, clamp == 1);
        // Without clamp the draws come in pairs, the front window at even places and the full
        // range after it.
        const bool front = !clamp && i % 2 == 0;
        EXPECT_EQ((state.flags & zyr::kRenderDepthRange) != 0, front) << mode << " " << i;
        EXPECT_EQ(state.depthMin, 0);
        EXPECT_EQ(state.depthMax, front ? 0.01f : 1.0f);
      }
    }
  }
}

}  // namespace
