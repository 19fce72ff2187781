// A graphics pipeline from its key: every field of the render state and the vertex layout as
// Vulkan pipeline state, with viewport and scissor built in.
#include "core/apperrors.h"
#include "zyrshader.h"
#include "zyrvulkan.h"

namespace zyr {

namespace {

// Indexed directly by the render state's blend code, so the order is fixed: code 0 is zero, 1 is
// one, 2 is source alpha. A new factor has to go at the position of its code.
constexpr VkBlendFactor kBlendFactors[] = {
    VK_BLEND_FACTOR_ZERO,      VK_BLEND_FACTOR_ONE,           VK_BLEND_FACTOR_SRC_ALPHA,
    VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, VK_BLEND_FACTOR_DST_ALPHA, VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA,
    VK_BLEND_FACTOR_SRC_COLOR, VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR, VK_BLEND_FACTOR_DST_COLOR,
    VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR, VK_BLEND_FACTOR_SRC_ALPHA_SATURATE,
};

// A code that is not valid where it is used blends with factor zero.
VkBlendFactor VulkanBlend(uint32_t code, bool source) {
  // Source and destination have separate checks, and the table is read only after the matching one
  // passes.
  const bool valid = source ? IsSourceBlendFactor(code) : IsDestinationBlendFactor(code);
  return valid ? kBlendFactors[code] : VK_BLEND_FACTOR_ZERO;
}

// Values above 4 fall through to a point list, so no primitive number is refused.
VkPrimitiveTopology Topology(uint8_t primitive) {
  switch (primitive) {
    case 0: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    case 1: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
    case 2: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN;
    case 3: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
    case 4: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
    default: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
  }
}

// Vulkan gives each sample count bit the value of the count itself, so 4 casts straight to
// VK_SAMPLE_COUNT_4_BIT. Other counts, such as 0 or 3, mean one sample.
VkSampleCountFlagBits Samples(uint8_t count) {
  switch (count) {
    case 2: case 4: case 8: case 16: return VkSampleCountFlagBits(count);
    default: return VK_SAMPLE_COUNT_1_BIT;
  }
}

// Indexed by the component count less one: three components use entry 2.
constexpr VkFormat kAttributeFormats[] = {VK_FORMAT_R32_SFLOAT, VK_FORMAT_R32G32_SFLOAT, VK_FORMAT_R32G32B32_SFLOAT,
                                          VK_FORMAT_R32G32B32A32_SFLOAT};

}  // namespace

// Returns 0 with the new pipeline in made, or an error code after a report. The checks at the top
// leave made untouched; a failed Vulkan call sets it to null. The state structures are locals that
// point at one another, so they must all stay in scope until vkCreateGraphicsPipelines returns.
int VulkanRenderer::CreatePipeline(const VulkanPipelineKey& key, VkPipeline* made) {
  ZYRShader* shader = key.shader;
  if (!shader) {
    ReportMessage("Error", __FILE__, __LINE__, "Tried to create a pipeline without a shader");
    return kRendererUnusable;
  }
  const auto* data = static_cast<const VulkanShaderData*>(shader->m_pRendererData);
  if (!data || !(shader->m_iFlags & ZYRShader::kValid)) {
    ReportMessage("Error", __FILE__, __LINE__, "Tried to create a pipeline with an invalid shader");
    return kRendererUnusable;
  }
  // Each layout entry feeds the shader attribute of its index.
  if (key.attributeCount != shader->m_iNumAttributes) {
    ReportMessage("Error", __FILE__, __LINE__, "Vertex layout has %d attributes but the shader has %d",
                  int(key.attributeCount), int(shader->m_iNumAttributes));
    return kRendererUnusable;
  }

  const VkPipelineShaderStageCreateInfo stages[2] = {
      {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_VERTEX_BIT, data->vertexModule,
       "main", nullptr},
      {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT,
       data->pixelModule, "main", nullptr},
  };

  const VkVertexInputBindingDescription binding{0, key.stride, VK_VERTEX_INPUT_RATE_VERTEX};
  // The key's attribute count is eight bits wide, at most 255, so this array cannot overflow.
  VkVertexInputAttributeDescription attributes[256];
  for (uint32_t i = 0; i < key.attributeCount; ++i) {
    const ZYRShaderAttribute& attribute = shader->m_pAttributes[i];
    // Clamped to 1 to 4 to keep the format index inside its table: 0 becomes 1, and 6 becomes 4.
    const uint32_t components = attribute.components < 1 ? 1 : attribute.components > 4 ? 4 : attribute.components;
    // The location comes from the shader and the byte offset from the layout. All attributes read
    // from binding 0, the single interleaved buffer whose step is key.stride.
    attributes[i] = {attribute.location, 0, kAttributeFormats[components - 1], key.offsets[i]};
  }
  VkPipelineVertexInputStateCreateInfo vertexInput{};
  vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
  vertexInput.vertexBindingDescriptionCount = 1;
  vertexInput.pVertexBindingDescriptions = &binding;
  vertexInput.vertexAttributeDescriptionCount = key.attributeCount;
  vertexInput.pVertexAttributeDescriptions = attributes;

  VkPipelineInputAssemblyStateCreateInfo assembly{};
  assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
  assembly.topology = Topology(key.primitive);

  const ZYRRenderState& state = key.renderState;
  // No dynamic state is given to the pipeline, so these values are fixed once it is made. Another
  // viewport or scissor needs another pipeline, which is why both are part of the key.
  const VkViewport viewport{float(key.viewportX), float(key.viewportY), float(key.viewportWidth),
                            float(key.viewportHeight), state.depthMin, state.depthMax};
  const VkRect2D scissor{{state.scissorX, state.scissorY}, {state.scissorWidth, state.scissorHeight}};
  VkPipelineViewportStateCreateInfo viewportState{};
  viewportState.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
  viewportState.viewportCount = 1;
  viewportState.pViewports = &viewport;
  viewportState.scissorCount = 1;
  viewportState.pScissors = &scissor;

  const uint32_t flags = state.flags;
  VkPipelineRasterizationStateCreateInfo raster{};
  raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
  // Vulkan allows depth clamping only where the device feature is enabled; without it the request
  // is dropped and the pipeline is still made.
  raster.depthClampEnable = (flags & kRenderDepthClamp) && features.depthClamp;
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // Any mode other than back or front culls nothing.
  raster.cullMode = state.GetCullMode() == kCullBack    ? VK_CULL_MODE_BACK_BIT
                    : state.GetCullMode() == kCullFront ? VK_CULL_MODE_FRONT_BIT
                                                        : VK_CULL_MODE_NONE;
  raster.frontFace = flags & kRenderFrontCCW ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
  // The bias as the OpenGL 2 renderer applies it: units of the amount, slope factor 1.
  raster.depthBiasEnable = (flags & kRenderDepthBias) != 0;
  // With the bias off, both factors keep the zero from the initialisation above.
  if (raster.depthBiasEnable) {
    raster.depthBiasConstantFactor = state.depthBias;
    raster.depthBiasSlopeFactor = 1;
  }
  raster.lineWidth = 1;

  VkPipelineMultisampleStateCreateInfo multisample{};
  multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
  multisample.rasterizationSamples = Samples(state.sampleCount);
  // Also depends on a device feature. When it is on, the minimum of 1 below asks for shading at
  // every sample.
  multisample.sampleShadingEnable = (flags & kRenderSampleShading) && features.sampleRateShading;
  multisample.minSampleShading = 1;

  VkPipelineDepthStencilStateCreateInfo depth{};
  depth.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
  // A VkBool32 must be exactly 0 or 1, so the masked flag is compared with zero and not assigned
  // as it is.
  depth.depthTestEnable = (flags & kRenderDepthTest) != 0;
  depth.depthWriteEnable = (flags & kRenderDepthWrite) != 0;
  // The plain cast relies on the state's depth function codes having the same numbering as
  // VkCompareOp.
  depth.depthCompareOp = VkCompareOp(state.GetDepthFunc());
  // The depth bounds test is left disabled by the initialisation, so these two limits have no
  // effect.
  depth.minDepthBounds = 0;
  depth.maxDepthBounds = 1;

  VkPipelineColorBlendAttachmentState blend{};
  blend.blendEnable = (flags & kRenderBlend) != 0;
  blend.srcColorBlendFactor = VulkanBlend(state.GetBlendSource(), true);
  blend.dstColorBlendFactor = VulkanBlend(state.GetBlendDestination(), false);
  blend.colorBlendOp = VK_BLEND_OP_ADD;
  // Alpha ignores the state's blend codes and accumulates coverage: source × (1 − destination) +
  // destination. With 0.5 drawn over 0.5 that is 0.5 × 0.5 + 0.5 = 0.75.
  blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
  blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
  blend.alphaBlendOp = VK_BLEND_OP_ADD;
  blend.colorWriteMask =
      VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  VkPipelineColorBlendStateCreateInfo blending{};
  blending.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
  // The count must match the colour attachments of the subpass, and the depth-only pass has none.
  blending.attachmentCount = key.renderPassIndex == kPassDepthOnly ? 0 : 1;
  blending.pAttachments = &blend;

  VkGraphicsPipelineCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
  info.stageCount = 2;
  info.pStages = stages;
  info.pVertexInputState = &vertexInput;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewportState;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pDepthStencilState = &depth;
  info.pColorBlendState = &blending;
  info.layout = data->pipelineLayout;
  // The pipeline can be used only in render passes compatible with this one, so the index belongs
  // to the key.
  info.renderPass = renderPasses[key.renderPassIndex];
  info.subpass = 0;
  info.basePipelineIndex = -1;
  // No pipeline cache is passed, so nothing from earlier creations is handed to the driver here.
  const VkResult result = vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, made);
  if (result != VK_SUCCESS) {
    *made = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateGraphicsPipelines error: %d", result);
    return kVulkanCreatePipeline;
  }
  return 0;
}

}  // namespace zyr
