// The render state of one draw: a plain value embedded in every drawable and handed to
// Renderer::BindPipeline together with the shader and the vertex layout.
#pragma once

#include <cstdint>

namespace zyr {

// Blend factor codes of flag bits 0-3 (source) and 4-7 (destination).
enum BlendFactor : uint32_t {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendSrcAlpha = 2,
  kBlendOneMinusSrcAlpha = 3,
  kBlendDstAlpha = 4,
  kBlendOneMinusDstAlpha = 5,
  kBlendSrcColor = 6,          // destination only
  kBlendOneMinusSrcColor = 7,  // destination only
  kBlendDstColor = 8,          // source only
  kBlendOneMinusDstColor = 9,  // source only
  kBlendSrcAlphaSaturate = 10, // source only
};

// Depth compare codes of flag bits 12-14, in the order of both graphics APIs' enumerations.
enum DepthFunc : uint32_t {
  kDepthNever = 0,
  kDepthLess = 1,
  kDepthEqual = 2,
  kDepthLessEqual = 3,
  kDepthGreater = 4,
  kDepthNotEqual = 5,
  kDepthGreaterEqual = 6,
  kDepthAlways = 7,
};

// Cull mode codes of flag bits 18-19.
enum CullMode : uint32_t { kCullNone = 0, kCullBack = 1, kCullFront = 2 };

enum RenderStateFlag : uint32_t {
  kRenderBlendSrcMask = 0xF,
  kRenderBlendDstMask = 0xF0,
  kRenderBlend = 0x100,
  kRenderDepthTest = 0x200,
  kRenderDepthWrite = 0x400,
  kRenderDepthClamp = 0x800,
  kRenderDepthFuncMask = 0x7000,
  kRenderDepthBias = 0x8000,    // callers set it exactly when depthBias is not 0
  kRenderDepthRange = 0x10000,  // callers set it exactly when the range is not 0..1
  kRenderFrontCCW = 0x20000,
  kRenderCullMask = 0xC0000,
  kRenderOwnScissor = 0x100000,
  kRenderSampleShading = 0x200000,
};

// Depth test and write with function less, counter-clockwise front faces, back faces culled.
inline constexpr uint32_t kRenderStateDefaultFlags = 0x61600;

struct ZYRRenderState {
  uint16_t scissorX = 0;  // used only with kRenderOwnScissor; four zeros mean no clipping
  uint16_t scissorY = 0;
  uint16_t scissorWidth = 0;
  uint16_t scissorHeight = 0;
  uint32_t flags = kRenderStateDefaultFlags;
  float depthBias = 0;
  float depthMin = 0;
  float depthMax = 1;
  uint8_t sampleCount = 1;  // 1, 2, 4, 8 or 16
  uint8_t padding[3] = {};  // the state is copied whole into pipeline keys: no byte is left undefined

  uint32_t GetBlendSource() const { return flags & kRenderBlendSrcMask; }
  uint32_t GetBlendDestination() const { return (flags & kRenderBlendDstMask) >> 4; }
  uint32_t GetDepthFunc() const { return (flags & kRenderDepthFuncMask) >> 12; }
  uint32_t GetCullMode() const { return (flags & kRenderCullMask) >> 18; }
};

// Whether a blend code names a factor where it is used; a renderer replaces an invalid code
// by a fixed factor of its own.
bool IsSourceBlendFactor(uint32_t code);
bool IsDestinationBlendFactor(uint32_t code);

// The depth function a renderer with reversed depth compares with: less and greater,
// less-or-equal and greater-or-equal trade places.
uint32_t ReverseDepthFunc(uint32_t code);

}  // namespace zyr
