// The Vulkan renderer's constant bindings: per drawable, for each descriptor set of its shader,
// descriptor sets with their own persistently mapped uniform buffers. A draw takes a set of its
// own; a set returns to use once it sat idle for a whole frame, so the device never reads a set
// that is being rewritten.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "renderer.h"
#include "vulkanallocator.h"
#include "vulkanshaders.h"

namespace zyr {

class ZYRShaderConstantValue;

// What a uniform buffer holds for one member.
struct VulkanMemberState {
  enum Flag : uint8_t {
    kSetThisBind = 0x1,
    kOwnsValue = 0x2,   // a product computed by the renderer
    kMustUpload = 0x4,
  };
  ZYRShaderConstantValue* value;
  uint32_t uploadedCounter;
  uint8_t flags;
};

struct VulkanDescriptorSetData {
  enum Flag : uint16_t {
    kUsedThisFrame = 0x2,
    kUsedLastFrame = 0x4,
    kBufferMade = 0x8,
  };
  VulkanMemberState* memberStates;  // one per member of the set
  uint64_t* samplerVersions;        // the image version last written into each sampler, 0 at first
  VkSampler* samplers;              // and the sampler written with it, so that new settings are written too
  VkDescriptorSet descriptorSet;
  VkBuffer uniformBuffer;
  VmaAllocation allocation;
  uint8_t* mapped;
  uint16_t memberCount;
  uint16_t flags;
  uint8_t samplerCount;
};

struct VulkanBindingSet {
  cArray<VulkanDescriptorSetData> used{2};
  cArray<VulkanDescriptorSetData> free{2};
  VulkanDescriptorSetData* current = nullptr;  // taken for the draw being bound
};

struct VulkanBinding : RendererBinding {
  enum Flag : uint8_t { kDeletionRequested = 0x1 };
  VulkanBinding* next = nullptr;
  VulkanBinding* previous = nullptr;
  VulkanShaderData* shaderData = nullptr;
  uint64_t shaderSerial = 0;
  VulkanBindingSet* sets = nullptr;
  uint8_t setCount = 0;
  uint8_t flags = 0;
};

// Copies a value into a member's place in a mapped uniform buffer by the member's strides.
// Returns false and writes nothing when the value holds fewer floats than the elements it
// would fill, or when the member's type is outside 1 to 7 (both reported).
bool CopyConstantValue(const VulkanUniformMember& member, const ZYRShaderConstantValue& value, uint8_t* buffer);

}  // namespace zyr
