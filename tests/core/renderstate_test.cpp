// Render states and vertex layouts: the default state, the code tables both renderers read,
// triangle counting by primitive, and layout copies.
#include <gtest/gtest.h>

#include "renderstate.h"
#include "vertexlayout.h"

namespace {

using namespace zyr;

// The expected word 0x61600 splits into fields: 1 << 12 is the depth function (less), 1 << 18 the
// cull mode (back), and the remaining 0x20600 holds depth test, depth write and counter-clockwise
// front faces. Changing a default means changing this number as well as the checks below it.
TEST(RenderState, DefaultIsDepthTestedLessCulledBackUnblended) {
  const ZYRRenderState state;
  EXPECT_EQ(state.flags, 0x61600u);
  EXPECT_EQ(state.scissorX + state.scissorY + state.scissorWidth + state.scissorHeight, 0);
  EXPECT_EQ(state.depthBias, 0.0f);
  EXPECT_EQ(state.depthMin, 0.0f);
  EXPECT_EQ(state.depthMax, 1.0f);
  EXPECT_EQ(state.sampleCount, 1);

  EXPECT_TRUE(state.flags & kRenderDepthTest);
  EXPECT_TRUE(state.flags & kRenderDepthWrite);
  EXPECT_EQ(state.GetDepthFunc(), kDepthLess);
  EXPECT_TRUE(state.flags & kRenderFrontCCW);
  EXPECT_EQ(state.GetCullMode(), kCullBack);
  // These features are gathered in one mask, so a single bit left on in the default fails the
  // check.
  const uint32_t off = kRenderBlend | kRenderDepthClamp | kRenderDepthBias | kRenderDepthRange | kRenderOwnScissor |
                       kRenderSampleShading;
  EXPECT_EQ(state.flags & off, 0u);
}

TEST(RenderState, FieldsDecodeFromTheirBits) {
  ZYRRenderState state;
  // The word is 0x8609A. The lowest four bits (0xA) are the source blend factor and the next four
  // (0x9) the destination; 6 at bit 12 is the depth function and 2 at bit 18 the cull mode.
  state.flags = 0x9A | (6u << 12) | (2u << 18);
  EXPECT_EQ(state.GetBlendSource(), 0xAu);
  EXPECT_EQ(state.GetBlendDestination(), 0x9u);
  EXPECT_EQ(state.GetDepthFunc(), kDepthGreaterEqual);
  EXPECT_EQ(state.GetCullMode(), kCullFront);
}

// Colour factors are one-sided: source colour is accepted only as a destination factor,
// destination colour and saturate only as source factors. Codes 11 and 15 still fit a four-bit
// blend field but name no factor, so both checks must refuse them.
TEST(RenderState, BlendCodesAreValidWhereTheTableSays) {
  struct Case {
    uint32_t code;
    bool source, destination;
  } cases[] = {
      {kBlendZero, true, true},         {kBlendOne, true, true},
      {kBlendSrcAlpha, true, true},     {kBlendOneMinusSrcAlpha, true, true},
      {kBlendDstAlpha, true, true},     {kBlendOneMinusDstAlpha, true, true},
      {kBlendSrcColor, false, true},    {kBlendOneMinusSrcColor, false, true},
      {kBlendDstColor, true, false},    {kBlendOneMinusDstColor, true, false},
      {kBlendSrcAlphaSaturate, true, false}, {11, false, false}, {15, false, false}, {0xFFFFFFFF, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsSourceBlendFactor(c.code), c.source);
    EXPECT_EQ(IsDestinationBlendFactor(c.code), c.destination);
  }
}

// With depth reversed, nearer and farther change places, so less and greater swap and so do their
// or-equal forms. Never, equal, not-equal and always do not depend on direction and map to
// themselves.
TEST(RenderState, ReversedDepthSwapsLessAndGreater) {
  const uint32_t reversed[8] = {kDepthNever,   kDepthGreater, kDepthEqual,        kDepthGreaterEqual,
                                kDepthLess,    kDepthNotEqual, kDepthLessEqual,   kDepthAlways};
  for (uint32_t code = 0; code < 8; ++code) EXPECT_EQ(ReverseDepthFunc(code), reversed[code]) << code;
}

// A list gives count / 3 rounded down, so 7 vertices make 2 triangles; a strip gives count - 2, so
// 4 make 2. The other primitives here count as 0, fans included.
TEST(VertexLayout, PolygonsCountByPrimitive) {
  struct Case {
    uint32_t primitive, count, polygons;
  } cases[] = {
      {kPrimitiveTriangleList, 36, 12}, {kPrimitiveTriangleList, 7, 2},  {kPrimitiveTriangleList, 2, 0},
      {kPrimitiveTriangleStrip, 4, 2},  {kPrimitiveTriangleStrip, 3, 1}, {kPrimitiveTriangleFan, 5, 0},
      {kPrimitiveLineLoop, 6, 0},       {kPrimitiveLineList, 6, 0},      {kPrimitivePointList, 6, 0},
      {6, 6, 0},
      // Too short a strip makes nothing; count - 2 would wrap to four billion triangles.
      {kPrimitiveTriangleStrip, 1, 0},  {kPrimitiveTriangleStrip, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountPolygons(c.primitive, c.count), c.polygons) << c.primitive << " " << c.count;
}

TEST(VertexLayout, CopyTakesFieldsAndItsOwnOffsets) {
  ZYRVertexLayout source;
  source.offsets = new uint16_t[3]{0, 12, 20};
  source.attributeCount = 3;
  source.stride = 28;
  source.primitive = kPrimitiveTriangleStrip;

  ZYRVertexLayout copy;
  copy.offsets = new uint16_t[1]{4};  // replaced, not leaked
  copy.Copy(source);
  // Changing the source after the copy tells an own array from a shared one: the copy must still
  // read 12 here, not 99.
  source.offsets[1] = 99;
  EXPECT_EQ(copy.stride, 28);
  EXPECT_EQ(copy.attributeCount, 3);
  EXPECT_EQ(copy.primitive, kPrimitiveTriangleStrip);
  ASSERT_NE(copy.offsets, source.offsets);
  EXPECT_EQ(copy.offsets[0], 0);
  EXPECT_EQ(copy.offsets[1], 12);
  EXPECT_EQ(copy.offsets[2], 20);

  // Copying a layout onto itself must not free the array before reading it; the last offset is
  // still 20.
  copy.Copy(copy);
  EXPECT_EQ(copy.offsets[2], 20);
}

// A copy of a layout without offsets keeps no stale array that its new count would overrun.
TEST(VertexLayout, CopyOfALayoutWithoutOffsetsHasNone) {
  ZYRVertexLayout empty;
  // The count is set while the offsets stay null, so a count above zero does not promise an array.
  // The copy has to carry over both facts.
  empty.attributeCount = 4;
  ZYRVertexLayout copy;
  copy.offsets = new uint16_t[1]{4};
  copy.attributeCount = 1;
  copy.Copy(empty);
  EXPECT_EQ(copy.offsets, nullptr);
  EXPECT_EQ(copy.attributeCount, 4);
}

}  // namespace
