// The Vulkan renderer's pipeline records: one graphics pipeline with the key it was made for,
// kept in a cache sorted by key and found again through the caller's handle.
#pragma once

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan.h>

#include <cstdint>

#include "renderer.h"
#include "vulkanpipelinekey.h"

namespace zyr {

struct VulkanPipeline : RendererPipeline {
  enum UseFlag : uint8_t {
    kUsedThisFrame = 0x1,
    kUsedLastFrame = 0x2,
    kRetired = 0x4,  // its shader was deleted: destroyed once no frame in flight uses it
  };
  VulkanPipelineKey key;  // its offsets array is the record's own
  uint8_t useFlags = 0;
  int32_t handleCount = 0;  // caller-held handles that point here
  VkPipeline pipeline = VK_NULL_HANDLE;
};

// The registry key of a record's address; the registry then holds the very pointer, or not.
inline uint32_t PipelineAddressKey(const void* record) {
  const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(record));
  return uint32_t(address ^ (address >> 32));
}

}  // namespace zyr
