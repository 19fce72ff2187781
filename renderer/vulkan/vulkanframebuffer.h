// The Vulkan renderer's frame buffers: render targets over images, and shadow maps.
#pragma once

#include <cstdint>

#include "renderer.h"
#include "vulkanimage.h"

namespace zyr {

// Render-pass table entries of the frame buffers; the odd entry after each even one is the same
// pass without the colour clear.
enum VulkanRenderPassIndex : uint8_t {
  kScreenPassClear = 0,
  kScreenPassKeep = 1,
  kPassOwnDepth = 2,
  kPassCallerDepth = 4,
  kPassColourOnly = 6,
  kPassDepthOnly = 8,
};
inline constexpr uint32_t kRenderPassCount = 9;

struct VulkanFrameBuffer : RendererFrameBuffer {
  enum Flag : uint16_t {
    kOwnsDepth = 0x1,
    kUsedThisFrame = 0x2,
    kUsedLastFrame = 0x4,
    kDeleted = 0x8,
    kClearAsked = 0x10,
    kShadowMap = 0x20,
  };
  VulkanFrameBuffer* previous = nullptr;
  VulkanFrameBuffer* next = nullptr;
  VulkanImage* colourImage = nullptr;
  VulkanImage* depthImage = nullptr;
  float clearColour[4] = {0, 0, 0, 0};
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  uint16_t flags = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t renderPassIndex = kPassColourOnly;
};

}  // namespace zyr
