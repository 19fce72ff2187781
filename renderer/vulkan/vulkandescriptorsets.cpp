// Descriptor set data: a descriptor set of one set of a shader, allocated from that set's pools
// of 16, with its own uniform buffer mapped for its whole life; and the end of a shader's data
// with every set data and pool it made.
#include <cstring>

#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {

namespace {

constexpr uint32_t kSetsPerPool = 16;

// Works on half-built set data as well: kBufferMade is set after mapping succeeds, so a buffer
// that was made but not mapped is destroyed without an unmap. The descriptor set itself is not
// freed here; it goes with its pool.
void DestroySetData(VmaAllocator allocator, VulkanDescriptorSetData* setData) {
  if (setData->flags & VulkanDescriptorSetData::kBufferMade) vmaUnmapMemory(allocator, setData->allocation);
  if (setData->uniformBuffer) vmaDestroyBuffer(allocator, setData->uniformBuffer, setData->allocation);
  delete[] setData->memberStates;
  delete[] setData->samplerVersions;
  delete[] setData->samplers;
  delete setData;
}

}  // namespace

// Returns null on failure, after undoing the set data made so far; a pool created on the way stays
// with the shader set and serves the next call. The caller gets a set whose bindings are all
// written, so it can be bound before real textures are assigned.
VulkanDescriptorSetData* VulkanRenderer::CreateDescriptorSetData(VulkanShaderData* data, uint32_t setIndex) {
  if (setIndex >= data->setCount) return nullptr;
  VulkanShaderSet& set = data->sets[setIndex];
  // Sets come from the newest pool alone. The seventeenth set therefore makes a second pool, and
  // the full one is kept because its sets are still in use.
  if (set.poolCount == 0 || set.setsFromCurrentPool >= kSetsPerPool) {
    VkDescriptorPoolSize sizes[2];
    uint32_t sizeCount = 0;
    // Sizes count descriptors for the whole pool, not per set: 2 blocks and 3 samplers give 32
    // uniform buffers and 48 image samplers. A kind with no bindings is left out, since a pool
    // size of zero descriptors is not allowed.
    if (set.blockCount) sizes[sizeCount++] = {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, set.blockCount * kSetsPerPool};
    if (set.samplerCount)
      sizes[sizeCount++] = {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, set.samplerCount * kSetsPerPool};
    const VkDescriptorPoolCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO, nullptr, 0, kSetsPerPool,
                                         sizeCount, sizes};
    VkDescriptorPool pool = VK_NULL_HANDLE;
    const VkResult result = vkCreateDescriptorPool(device, &info, nullptr, &pool);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create descriptor pool: %d", result);
      return nullptr;
    }
    if (set.poolCount == set.poolCapacity) {
      // Capacity runs 2, 3, 4, 6, 9. The floor of 2 matters because adding half of 0 or 1 would
      // not grow the array.
      set.poolCapacity = set.poolCapacity < 2 ? 2 : set.poolCapacity + set.poolCapacity / 2;
      auto* pools = new VkDescriptorPool[set.poolCapacity];
      for (uint32_t i = 0; i < set.poolCount; ++i) pools[i] = set.pools[i];
      delete[] set.pools;
      set.pools = pools;
    }
    set.pools[set.poolCount++] = pool;
    set.setsFromCurrentPool = 0;
  }

  auto* setData = new VulkanDescriptorSetData{};
  setData->memberCount = set.memberCount;
  setData->samplerCount = set.samplerCount;
  // The arrays start zeroed. Version ids of images start at 1, so a sampler version of 0 matches
  // no image version.
  setData->memberStates = new VulkanMemberState[set.memberCount ? set.memberCount : 1]();
  setData->samplerVersions = new uint64_t[set.samplerCount ? set.samplerCount : 1]();
  setData->samplers = new VkSampler[set.samplerCount ? set.samplerCount : 1]();

  if (set.blockCount) {
    const VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, set.bufferSize,
                                  VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
    VmaAllocationCreateInfo memory;
    memory.usage = VMA_MEMORY_USAGE_CPU_ONLY;
    // Coherent memory lets writes through the lasting mapping reach the device without a flush.
    memory.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    VmaAllocationInfo placed{};
    VkResult result =
        vmaCreateBuffer(allocator, &info, &memory, &setData->uniformBuffer, &setData->allocation, &placed);
    if (result != VK_SUCCESS) {
      setData->uniformBuffer = VK_NULL_HANDLE;
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create uniform buffer: %d", result);
      DestroySetData(allocator, setData);
      return nullptr;
    }
    const VkDeviceSize alignment = properties.limits.minUniformBufferOffsetAlignment;
    if (alignment && placed.offset % alignment) {
      ReportMessage("Error", __FILE__, __LINE__, "Uniform offset %d is not aligned", int(placed.offset));
      DestroySetData(allocator, setData);
      return nullptr;
    }
    void* mapped = nullptr;
    result = vmaMapMemory(allocator, setData->allocation, &mapped);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to map uniform buffer: %d", result);
      DestroySetData(allocator, setData);
      return nullptr;
    }
    setData->mapped = static_cast<uint8_t*>(mapped);
    // Set only now, because DestroySetData takes this flag as proof that there is a mapping to
    // undo.
    setData->flags |= VulkanDescriptorSetData::kBufferMade;
    std::memset(setData->mapped, 0, set.bufferSize);
  }

  const VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO, nullptr,
                                             set.pools[set.poolCount - 1], 1, &set.layout};
  const VkResult result = vkAllocateDescriptorSets(device, &allocate, &setData->descriptorSet);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create descriptor set: %d", result);
    DestroySetData(allocator, setData);
    return nullptr;
  }
  // Counted after the allocation succeeded, so a failed call does not use up one of the 16 places.
  ++set.setsFromCurrentPool;

  const uint32_t writeCount = set.blockCount + set.samplerCount;
  VkWriteDescriptorSet* writes = new VkWriteDescriptorSet[writeCount ? writeCount : 1]();
  VkDescriptorBufferInfo* buffers = new VkDescriptorBufferInfo[set.blockCount ? set.blockCount : 1];
  // Each sampler binding first points at the default image. One image info serves all of them, and
  // it must outlive the vkUpdateDescriptorSets call, as must the buffers array the writes point
  // into.
  const VkDescriptorImageInfo image{GetImageSampler(defaultImage), defaultImage->Current()->sampledView,
                                    VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  for (uint32_t i = 0; i < writeCount; ++i) {
    VkWriteDescriptorSet& write = writes[i];
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = setData->descriptorSet;
    write.descriptorCount = 1;
    if (i < set.blockCount) {
      const VulkanUniformBlock& block = set.blocks[i];
      buffers[i] = {setData->uniformBuffer, block.offset, block.size};
      write.dstBinding = uint32_t(block.binding);
      write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
      write.pBufferInfo = &buffers[i];
    } else {
      write.dstBinding = uint32_t(set.samplerBindings[i - set.blockCount]);
      write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
      write.pImageInfo = &image;
    }
  }
  vkUpdateDescriptorSets(device, writeCount, writes, 0, nullptr);
  delete[] writes;
  delete[] buffers;
  return setData;
}

// Nothing here waits for the device, so the caller must be sure that no submitted work still uses
// the sets.
void VulkanRenderer::DestroyShaderData(VulkanShaderData* data) {
  for (uint32_t s = 0; s < data->setCount; ++s) {
    VulkanShaderSet& set = data->sets[s];
    for (uint32_t i = 0; i < set.freeSetCount; ++i) DestroySetData(allocator, set.freeSetData[i]);
    delete[] set.freeSetData;
    set.freeSetData = nullptr;
    set.freeSetCount = set.freeSetCapacity = 0;
    // Destroying a pool frees the descriptor sets allocated from it, which is why none is freed
    // singly.
    for (uint32_t i = 0; i < set.poolCount; ++i) vkDestroyDescriptorPool(device, set.pools[i], nullptr);
    delete[] set.pools;
    set.pools = nullptr;
    set.poolCount = set.poolCapacity = 0;
  }
  // Comes last because the loop reaches the pools and set data through data->sets.
  shaders.Destroy(data);
}

}  // namespace zyr
