// Pipelines as BindPipeline caches them: states that differ only in what cannot change a
// pipeline share one, the viewport and scissor are part of it, reversed depth is applied, and
// the records of a deleted shader, of the screen and of the whole renderer go at their times.
#include "vulkan_draw_fixture.h"

namespace {

using zyr::VulkanPipeline;
using zyr::ZYRRenderState;
using zyrtest::VulkanDrawTest;

// Gives each test the default colour shader and a layout that fits it, so that tests vary only the
// state, the viewport or the lifetime of what they bind.
class VulkanPipelines : public VulkanDrawTest {
 protected:
  void SetUp() override {
    VulkanDrawTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it has to be
    // checked here before the renderer is used.
    if (IsSkipped() || HasFatalFailure()) return;
    color = Keep(renderer->LoadDefaultShaderColor());
    ASSERT_NE(color, nullptr);
    layout = Layout(color);
  }
  // The handle goes in as well as out: BindPipeline moves the caller's count from the pipeline it
  // held to the one it now selects. Start with a null handle, or one from an earlier bind.
  VulkanPipeline* BindColor(const ZYRRenderState& state, zyr::RendererPipeline** handle) {
    EXPECT_EQ(renderer->BindPipeline(nullptr, color, &state, layout, handle), 0);
    return static_cast<VulkanPipeline*>(*handle);
  }
  // Counts pipelines that no handle refers to as well, since losing the last handle does not by
  // itself remove one.
  uint32_t Cached() const { return renderer->pipelines.GetCount(); }

  zyr::ZYRShader* color = nullptr;
  const zyr::ZYRVertexLayout* layout = nullptr;
};

TEST_F(VulkanPipelines, StatesShareAPipelineUnlessTheyDifferInWhatItHolds) {
  // Depth writing stays on here, so the case that clears it shows that it makes no difference once
  // testing is off.
  constexpr uint32_t kNoDepthTest = zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthTest;
  constexpr uint32_t kBlending = zyr::kRenderStateDefaultFlags | zyr::kRenderBlend;
  struct Case {
    const char* name;
    uint32_t firstFlags, secondFlags;
    float secondBias, secondMin, secondMax;
    bool shared;
  } cases[] = {
      {"blend factors without blending", zyr::kRenderStateDefaultFlags, zyr::kRenderStateDefaultFlags | 0x32, 0, 0, 1,
       true},
      {"depth function and write without depth testing", kNoDepthTest,
       (kNoDepthTest & ~(zyr::kRenderDepthFuncMask | zyr::kRenderDepthWrite)) | zyr::kDepthAlways << 12, 0, 0, 1, true},
      {"depth bias and range without depth testing", kNoDepthTest,
       kNoDepthTest | zyr::kRenderDepthBias | zyr::kRenderDepthRange, 2, 0.25f, 0.5f, true},
      {"blend factors with blending", kBlending, kBlending | 0x32, 0, 0, 1, false},
      {"depth function with depth testing", zyr::kRenderStateDefaultFlags,
       (zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthFuncMask) | zyr::kDepthAlways << 12, 0, 0, 1, false},
      {"depth range with depth testing", zyr::kRenderStateDefaultFlags,
       zyr::kRenderStateDefaultFlags | zyr::kRenderDepthRange, 0, 0.25f, 0.5f, false},
      {"cull mode", zyr::kRenderStateDefaultFlags, zyr::kRenderStateDefaultFlags & ~zyr::kRenderCullMask, 0, 0, 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZYRRenderState first, second;
    first.flags = c.firstFlags;
    second.flags = c.secondFlags;
    second.depthBias = c.secondBias;
    second.depthMin = c.secondMin;
    second.depthMax = c.secondMax;
    zyr::RendererPipeline* firstHandle = nullptr;
    zyr::RendererPipeline* secondHandle = nullptr;
    VulkanPipeline* made = BindColor(first, &firstHandle);
    // Pipelines of earlier cases may still be cached, so the count is taken afresh and only its
    // growth is checked. For a case that does not share, the second state must be one that no
    // earlier case has bound, or nothing would be added.
    const uint32_t cached = Cached();
    EXPECT_EQ(BindColor(second, &secondHandle) == made, c.shared);
    EXPECT_EQ(Cached(), cached + (c.shared ? 0 : 1));
    EXPECT_EQ(made->handleCount, c.shared ? 2 : 1);
    // Both handles are released because the default state comes back in later cases, where a count
    // left over would spoil the expected 1 or 2.
    renderer->DeletePipeline(firstHandle);
    renderer->DeletePipeline(secondHandle);
  }
}

TEST_F(VulkanPipelines, ViewportAndScissorArePartOfThePipeline) {
  zyr::RendererPipeline* handle = nullptr;
  VulkanPipeline* full = BindColor(Opaque(), &handle);
  EXPECT_EQ(BindColor(Opaque(), &handle), full) << "unchanged: the caller's handle is kept";
  EXPECT_EQ(full->handleCount, 1);

  renderer->SetViewport(0, 0, 32, 24);
  // Binding through the same handle releases the old pipeline, so its count falls to 0 while the
  // record itself stays cached.
  VulkanPipeline* quarter = BindColor(Opaque(), &handle);
  EXPECT_NE(quarter, full);
  EXPECT_EQ(quarter->key.viewportWidth, 32);
  EXPECT_EQ(full->handleCount, 0);
  EXPECT_EQ(quarter->handleCount, 1);

  // The renderer's scissor goes into a state without its own; four zeros open to the full range.
  renderer->SetScissor(4, 4, 8, 8);
  VulkanPipeline* scissored = BindColor(Opaque(), &handle);
  EXPECT_NE(scissored, quarter);
  EXPECT_EQ(scissored->key.renderState.scissorWidth, 8);
  // The scissor fields are left at zeros, and the renderer's 4, 4, 8, 8 is still set. The state's
  // own scissor takes precedence and opens to the full range, which is the key that quarter got
  // before any scissor was set.
  ZYRRenderState own = Opaque();
  own.flags |= zyr::kRenderOwnScissor;
  VulkanPipeline* unclipped = BindColor(own, &handle);
  EXPECT_EQ(unclipped, quarter) << "no scissor of the renderer's is the full range too";
  const ZYRRenderState& key = unclipped->key.renderState;
  EXPECT_EQ(key.scissorX, 0);
  EXPECT_EQ(key.scissorY, 0);
  EXPECT_EQ(key.scissorWidth, 65535);
  EXPECT_EQ(key.scissorHeight, 65535);
  // These are full, quarter and scissored; the fourth bind found quarter again.
  EXPECT_EQ(Cached(), 3u);
}

TEST_F(VulkanPipelines, ReversedDepthComparesWithGreaterAndMirrorsTheRange) {
  // The expected values below hold only with reversed depth, so the test stops if Init chose
  // otherwise.
  ASSERT_EQ(renderer->reversedDepth, 1);
  ZYRRenderState state;  // depth function less
  state.flags |= zyr::kRenderDepthRange;
  state.depthMin = 0.2f;
  state.depthMax = 0.6f;
  zyr::RendererPipeline* handle = nullptr;
  // The reference points into the cached record and is good only while that pipeline stays in the
  // cache. The range 0.2..0.6 is mirrored to 1 - 0.6 = 0.4 and 1 - 0.2 = 0.8.
  const ZYRRenderState& key = BindColor(state, &handle)->key.renderState;
  EXPECT_EQ(key.GetDepthFunc(), zyr::kDepthGreater);
  EXPECT_FLOAT_EQ(key.depthMin, 0.4f);
  EXPECT_FLOAT_EQ(key.depthMax, 0.8f);
}

TEST_F(VulkanPipelines, ADeletedShadersPipelinesGoOnceNoFrameUsesThem) {
  zyr::ZYRShader* doomed = renderer->LoadDefaultShaderColor();
  ASSERT_NE(doomed, nullptr);
  zyr::RendererPipeline* handle = nullptr;
  ASSERT_EQ(renderer->BindPipeline(nullptr, doomed, &opaque, layout, &handle), 0);
  // The renderer is told first, while the pointer is still valid; the shader object belongs to the
  // caller, who deletes it afterwards.
  renderer->DeleteShader(doomed);
  delete doomed;
  EXPECT_EQ(Cached(), 1u) << "used in this frame";
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(Cached(), 1u) << "used in the frame just submitted";
  ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(Cached(), 0u) << "the frame that used it has finished";

  // The stale handle is cleared and never selects a pipeline; releasing it does nothing.
  EXPECT_EQ(renderer->DeletePipeline(handle), 0);
  EXPECT_EQ(renderer->DeletePipeline(nullptr), 0);
  // The handle last stood for the removed pipeline. Binding through it must make a new record for
  // the live shader, with a count of 1, and must not touch the old one.
  VulkanPipeline* fresh = BindColor(Opaque(), &handle);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->key.shader, color);
  EXPECT_EQ(fresh->handleCount, 1);

  // A shader deleted while its pipeline was not used lately takes it at once.
  zyr::ZYRShader* idle = renderer->LoadDefaultShaderColor();
  // A null handle is allowed: the pipeline is made and cached without anybody holding it.
  ASSERT_EQ(renderer->BindPipeline(nullptr, idle, &opaque, layout, nullptr), 0);
  // Two Swaps are what the first half needed for a use to pass, so the shader deleted next has no
  // frame left to wait for.
  for (int frame = 0; frame < 2; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(Cached(), 2u);
  renderer->DeleteShader(idle);
  delete idle;
  // No Swap lies between the deletion and this check; the pipeline that remains is fresh.
  EXPECT_EQ(Cached(), 1u);
}

TEST_F(VulkanPipelines, ScreenPipelinesGoWithTheSurfaceAndNothingIsBoundWithoutOne) {
  zyr::RendererPipeline* handle = nullptr;
  BindColor(Opaque(), &handle);
  EXPECT_EQ(Cached(), 1u);
  renderer->DestroySurface();
  // Drops whatever the loss of the surface has reported.
  Reports();
  EXPECT_EQ(Cached(), 0u);
  zyr::RendererPipeline* unbound = nullptr;
  // Binding without a surface is no error: it returns 0, leaves the handle null and caches
  // nothing, so callers must look at the handle as well as the result.
  EXPECT_EQ(renderer->BindPipeline(nullptr, color, &opaque, layout, &unbound), 0);
  EXPECT_EQ(unbound, nullptr);
  EXPECT_EQ(Cached(), 0u);
}

TEST_F(VulkanPipelines, APipelineNeedsAValidShaderAndALayoutForEachAttribute) {
  // Never built, only constructed, which is what makes it invalid while its pointer is not null.
  zyr::ZYRShader unbuilt;
  zyr::ZYRVertexLayout short_;
  short_.attributeCount = 1;
  short_.offsets = new uint16_t[1]();
  short_.stride = 12;
  // All three refusals return the same code, so the message is what tells them apart. The last
  // layout describes one attribute where the colour shader has two.
  struct Case {
    zyr::ZYRShader* shader;
    const zyr::ZYRVertexLayout* layout;
    std::string report;
  } cases[] = {
      {nullptr, layout, "E Tried to create a pipeline without a shader"},
      {&unbuilt, layout, "E Tried to create a pipeline with an invalid shader"},
      // Each layout entry feeds the shader attribute of its index: none may be missing.
      {color, &short_, "E Vertex layout has 1 attributes but the shader has 2"},
  };
  for (const Case& c : cases) {
    zyr::RendererPipeline* handle = nullptr;
    EXPECT_EQ(renderer->BindPipeline(nullptr, c.shader, &opaque, c.layout, &handle), zyr::kRendererUnusable);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
  }
  // A refused pipeline must leave no record behind: a key holds its shader by pointer, and unbuilt
  // ends with this test.
  EXPECT_EQ(Cached(), 0u);
}

}  // namespace
