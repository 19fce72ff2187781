/*
 * Builds pipeline keys and puts them in order. MakePipelineKey copies the caller's state and
 * resolves reversed depth and the scissor against the target, so the key holds the values to draw
 * with. ComparePipelineKeys then goes field by field and stops at the first difference, leaving
 * out settings that the flags switch off. A sorted cache relies on that order staying consistent.
 */
#include "vulkanpipelinekey.h"

#include <algorithm>

#include "vertexlayout.h"

namespace zyr {
namespace {

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// Works on a copy for comparison; the key keeps its full flags. With blending off, two states that
// differ only in bits 0-8 compare equal.
uint32_t NormalisedFlags(uint32_t flags) {
  if (!(flags & kRenderDepthTest)) flags &= ~0x1FE00u;  // bits 9-16
  if (!(flags & kRenderBlend)) flags &= ~0x1FFu;        // bits 0-8
  return flags;
}

// The height fills the top bits and so weighs most in the order. The result is zero only when all
// four values are.
uint64_t Pack(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  return uint64_t(x) | uint64_t(y) << 16 | uint64_t(width) << 32 | uint64_t(height) << 48;
}

}  // namespace

// The key borrows the layout's offsets array, so the layout must outlive the key unless the
// offsets are copied.
VulkanPipelineKey MakePipelineKey(ZYRShader* shader, uint64_t shaderSerial, const ZYRRenderState& state,
                                  const ZYRVertexLayout& layout, const PipelineTarget& target) {
  VulkanPipelineKey key;
  key.shader = shader;
  key.shaderSerial = shaderSerial;
  key.viewportX = target.viewport[0];
  key.viewportY = target.viewport[1];
  key.viewportWidth = target.viewport[2];
  key.viewportHeight = target.viewport[3];
  key.offsets = layout.offsets;
  key.stride = layout.stride;
  key.attributeCount = layout.attributeCount;
  key.primitive = layout.primitive;
  key.renderPassIndex = target.renderPassIndex;
  ZYRRenderState& s = key.renderState;
  s = state;
  if (target.reversedDepth) {
    s.flags = (s.flags & ~kRenderDepthFuncMask) | ReverseDepthFunc(s.GetDepthFunc()) << 12;
    if (s.flags & kRenderDepthRange) {
      // Both ends come from the untouched input state, since each new end needs the opposite old
      // one: 0.2 to 0.7 becomes 0.3 to 0.8. A result of 0 to 1 drops the range flag.
      const float low = std::clamp(1 - state.depthMax, 0.0f, 1.0f), high = std::clamp(1 - state.depthMin, 0.0f, 1.0f);
      s.depthMin = low;
      s.depthMax = high;
      if (low == 0 && high == 1) s.flags &= ~kRenderDepthRange;
    }
  }
  if (!(s.flags & kRenderOwnScissor)) {
    s.scissorX = target.scissor[0];
    s.scissorY = target.scissor[1];
    s.scissorWidth = target.scissor[2];
    s.scissorHeight = target.scissor[3];
    s.flags |= kRenderOwnScissor;
  }
  // Runs after the target's scissor is filled in, so a zero rectangle from either source is
  // opened.
  if (Pack(s.scissorX, s.scissorY, s.scissorWidth, s.scissorHeight) == 0) s.scissorWidth = s.scissorHeight = 65535;
  return key;
}

int ComparePipelineKeys(const VulkanPipelineKey& a, const VulkanPipelineKey& b) {
  const ZYRRenderState& s = a.renderState;
  const ZYRRenderState& t = b.renderState;
  if (int o = Order(a.shaderSerial, b.shaderSerial)) return o;
  const uint32_t flags = NormalisedFlags(s.flags);
  if (int o = Order(flags, NormalisedFlags(t.flags))) return o;
  // The normalised flags are equal by now, so testing one side covers both.
  if (flags & kRenderDepthTest) {
    if (int o = Order(s.depthBias, t.depthBias)) return o;
    if (int o = Order(s.depthMax, t.depthMax)) return o;
    if (int o = Order(s.depthMin, t.depthMin)) return o;
  }
  if (flags & kRenderOwnScissor)
    if (int o = Order(Pack(s.scissorX, s.scissorY, s.scissorWidth, s.scissorHeight),
                      Pack(t.scissorX, t.scissorY, t.scissorWidth, t.scissorHeight)))
      return o;
  if (int o = Order(int8_t(s.sampleCount), int8_t(t.sampleCount))) return o;
  if (int o = Order(a.renderPassIndex, b.renderPassIndex)) return o;
  // Stride takes the low 16 bits, then the count, then the primitive: stride 32, 3 attributes and
  // primitive 1 give 0x01030020.
  const auto shape = [](const VulkanPipelineKey& k) {
    return uint32_t(k.stride) | uint32_t(k.attributeCount) << 16 | uint32_t(k.primitive) << 24;
  };
  if (int o = Order(shape(a), shape(b))) return o;
  // The shapes matched, so both keys have this many offsets.
  for (uint8_t i = 0; i < a.attributeCount; ++i)
    if (int o = Order(a.offsets[i], b.offsets[i])) return o;
  return Order(Pack(a.viewportX, a.viewportY, a.viewportWidth, a.viewportHeight),
               Pack(b.viewportX, b.viewportY, b.viewportWidth, b.viewportHeight));
}

}  // namespace zyr
