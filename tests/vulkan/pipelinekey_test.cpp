// Pipeline keys: which draw states share a pipeline, and how the renderer's conventions adjust
// the state before it becomes a key.
#include <gtest/gtest.h>

#include "vertexlayout.h"
#include "vulkan/vulkanpipelinekey.h"

namespace {

using zyr::ZYRRenderState;

// A 64x48 viewport, a scissor of four zeros, pass 0 and normal depth. Tests copy it and change one
// aspect, so a differing key can be put down to that change.
const zyr::PipelineTarget kScreen{{0, 0, 64, 48}, {0, 0, 0, 0}, 0, false};

// Two attributes at offsets 0 and 12 in a vertex of 28 bytes, which leaves 16 for the second.
struct Layout {
  zyr::ZYRVertexLayout layout;
  Layout() {
    layout.offsets = new uint16_t[2]{0, 12};
    layout.attributeCount = 2;
    layout.stride = 28;
  }
};

// Everything but the state and the target is the same on each call, and the static layout is one
// object that outlives the keys. Two keys can therefore differ only through the arguments given
// here.
zyr::VulkanPipelineKey Key(const ZYRRenderState& state, const zyr::PipelineTarget& target = kScreen) {
  static Layout layout;
  return zyr::MakePipelineKey(nullptr, 7, state, layout.layout, target);
}

// The flags replace the default ones instead of adding to them, so a caller passes the complete
// set.
ZYRRenderState With(uint32_t flags, float depthBias = 0, float depthMin = 0, float depthMax = 1) {
  ZYRRenderState state;
  state.flags = flags;
  state.depthBias = depthBias;
  state.depthMin = depthMin;
  state.depthMax = depthMax;
  return state;
}

constexpr uint32_t kNoDepth = zyr::kRenderStateDefaultFlags & ~(zyr::kRenderDepthTest | zyr::kRenderDepthWrite);

TEST(VulkanPipelineKey, SettingsWithoutEffectShareAPipeline) {
  // Each setting appears with its switch off, where the keys must match, and on, where they must
  // not. The two blend pairs change the same low byte, and only the blending bit, 0x100, separates
  // them.
  struct Case {
    const char* name;
    ZYRRenderState a, b;
    bool same;
  } cases[] = {
      {"blend factors while blending is off", With(0x61623), With(0x61645), true},
      {"blend factors while blending is on", With(0x61723), With(0x61745), false},
      {"depth function, write and range while depth testing is off", With(kNoDepth | 0x3400, 0, 0.2f, 0.6f),
       With(kNoDepth | 0x18000, 2.0f), true},
      {"depth function while depth testing is on", With(0x61600), With(0x63600), false},
      {"depth range while depth testing is on", With(0x71600, 0, 0.2f, 0.6f), With(0x71600, 0, 0.2f, 0.7f), false},
      {"cull mode", With(0x61600), With(0x21600), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zyr::ComparePipelineKeys(Key(c.a), Key(c.b)) == 0, c.same);
    // Swapping the keys must give the exact negative, not merely the other sign; an order that
    // contradicts itself would make sorted lookups miss keys. Equal keys pass as 0.
    EXPECT_EQ(zyr::ComparePipelineKeys(Key(c.a), Key(c.b)), -zyr::ComparePipelineKeys(Key(c.b), Key(c.a)));
  }
}

TEST(VulkanPipelineKey, ViewportScissorAndTargetTellPipelinesApart) {
  const ZYRRenderState state;
  zyr::PipelineTarget moved = kScreen;
  moved.viewport[2] = 32;
  zyr::PipelineTarget clipped = kScreen;
  clipped.scissor[2] = clipped.scissor[3] = 10;
  zyr::PipelineTarget image = kScreen;
  image.renderPassIndex = 2;  // a frame buffer's pass
  for (const zyr::PipelineTarget* other : {&moved, &clipped, &image})
    EXPECT_NE(zyr::ComparePipelineKeys(Key(state, kScreen), Key(state, *other)), 0);
}

TEST(VulkanPipelineKey, ScissorOfZerosBecomesTheFullRange) {
  ZYRRenderState own;
  // The scissor fields keep their defaults, which have to be zeros for the case of that name
  // below.
  own.flags |= zyr::kRenderOwnScissor;
  zyr::PipelineTarget rendererScissor = kScreen;
  rendererScissor.scissor[0] = 5;
  rendererScissor.scissor[2] = 20;
  rendererScissor.scissor[3] = 30;
  // A state with its own scissor ignores the renderer's: the second case has 5, 0, 20, 30 in the
  // target and still opens to the full range. 65535 is the largest value the 16-bit fields hold.
  struct Case {
    const char* name;
    ZYRRenderState state;
    zyr::PipelineTarget target;
    uint16_t scissor[4];
  } cases[] = {
      {"renderer's scissor of zeros", ZYRRenderState(), kScreen, {0, 0, 65535, 65535}},
      {"own scissor of zeros", own, rendererScissor, {0, 0, 65535, 65535}},
      {"renderer's scissor", ZYRRenderState(), rendererScissor, {5, 0, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZYRRenderState key = Key(c.state, c.target).renderState;
    // The flag is set in the key even when the state came without it, so both sources of a scissor
    // end in one form and can share a pipeline.
    EXPECT_TRUE(key.flags & zyr::kRenderOwnScissor);
    EXPECT_EQ(key.scissorX, c.scissor[0]);
    EXPECT_EQ(key.scissorY, c.scissor[1]);
    EXPECT_EQ(key.scissorWidth, c.scissor[2]);
    EXPECT_EQ(key.scissorHeight, c.scissor[3]);
  }
}

TEST(VulkanPipelineKey, ReversedDepthSwapsFunctionsAndMirrorsTheRange) {
  zyr::PipelineTarget reversed = kScreen;
  reversed.reversedDepth = true;
  // Mirroring turns min..max into 1 - max..1 - min, so 0.2..0.6 becomes 0.4..0.8. Less and greater
  // change places, while equal stays as it is.
  struct Case {
    uint32_t function, reversedFunction;
    float depthMin, depthMax, keyMin, keyMax;
    bool rangeBit;
  } cases[] = {
      {zyr::kDepthLess, zyr::kDepthGreater, 0.2f, 0.6f, 0.4f, 0.8f, true},
      {zyr::kDepthLessEqual, zyr::kDepthGreaterEqual, 0.0f, 1.0f, 0.0f, 1.0f, false},
      {zyr::kDepthGreater, zyr::kDepthLess, -0.5f, 1.5f, 0.0f, 1.0f, false},  // clamped to exactly 0..1
      {zyr::kDepthEqual, zyr::kDepthEqual, 0.5f, 1.0f, 0.0f, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << c.function << " range " << c.depthMin << ".." << c.depthMax);
    // The range bit goes in whenever the range is not 0..1. The case of -0.5..1.5 thus enters with
    // the bit and must lose it, since after clamping the range has no effect.
    const uint32_t range = c.depthMin != 0 || c.depthMax != 1 ? uint32_t(zyr::kRenderDepthRange) : 0u;
    const ZYRRenderState state =
        With((zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthFuncMask) | c.function << 12 | range, 0, c.depthMin,
             c.depthMax);
    const ZYRRenderState key = Key(state, reversed).renderState;
    EXPECT_EQ(key.GetDepthFunc(), c.reversedFunction);
    EXPECT_FLOAT_EQ(key.depthMin, c.keyMin);
    EXPECT_FLOAT_EQ(key.depthMax, c.keyMax);
    EXPECT_EQ((key.flags & zyr::kRenderDepthRange) != 0, c.rangeBit);
  }
}

}  // namespace
