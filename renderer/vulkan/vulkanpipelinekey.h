// The key of a Vulkan pipeline: what a (shader, render state, vertex layout) triple needs of a
// graphics pipeline, with the render state adjusted for the renderer and normalised so that
// settings without effect (blend factors without blending, depth settings without depth
// testing) do not tell pipelines apart.
#pragma once

#include <cstdint>

#include "renderstate.h"

namespace zyr {

class ZYRShader;
class ZYRVertexLayout;

struct VulkanPipelineKey {
  ZYRShader* shader = nullptr;
  uint64_t shaderSerial = 0;
  uint16_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  const uint16_t* offsets = nullptr;  // the layout's, not owned
  uint16_t stride = 0;
  uint8_t attributeCount = 0;
  uint8_t primitive = 0;
  ZYRRenderState renderState;
  uint8_t renderPassIndex = 0;  // 0 the screen, else the bound frame buffer's even entry
};

// What BindPipeline draws with: the caller's state with reversed depth applied (less and
// greater trade places and the depth range is mirrored), the renderer's scissor where the state
// has none, and a zero scissor opened to the full range.
struct PipelineTarget {
  uint16_t viewport[4];
  uint16_t scissor[4];
  uint8_t renderPassIndex;
  bool reversedDepth;
};
VulkanPipelineKey MakePipelineKey(ZYRShader* shader, uint64_t shaderSerial, const ZYRRenderState& state,
                                  const ZYRVertexLayout& layout, const PipelineTarget& target);

// A total order; 0 when both keys make the same pipeline.
int ComparePipelineKeys(const VulkanPipelineKey& a, const VulkanPipelineKey& b);

}  // namespace zyr
