/*
 * Creates Vulkan images and buffers together with the memory they are bound to, and frees both
 * together. A create call makes the resource, asks the device for its requirements, picks a memory
 * type, then takes either a range of a shared mapped block or a memory object of its own, and
 * binds it; a failure at a later step undoes the earlier ones. The block pointer in each
 * allocation records which way was taken, and mapping, freeing and reporting branch on it. The
 * allocator's block list and counter change without locks.
 */
#include "vulkanallocator.h"

#include <algorithm>

struct VmaAllocation_T {
  VkDeviceMemory memory = VK_NULL_HANDLE;
  uint32_t memoryType = 0;
  VkDeviceSize offset = 0;
  VkDeviceSize size = 0;
  VmaBlock* block = nullptr;    // null: the allocation has its memory object to itself
  VkDeviceSize rangeStart = 0;  // in the block, before the alignment padding
  uint8_t* mapped = nullptr;    // of its own memory object
  // Outstanding vmaMapMemory calls on the allocation's own memory object; it stays 0 for a shared
  // allocation.
  uint32_t mapCount = 0;
  // Set when the mapping was made at creation. That mapping holds one count of its own when the
  // memory is not shared, so later map and unmap calls must pair up or they would end it.
  bool persistent = false;
};

namespace {

constexpr VkDeviceSize kBlockSize = 8 * 1024 * 1024;
// Exclusive limit: 262143 bytes may share a block, 262144 get their own memory object.
constexpr VkDeviceSize kLargestShared = 256 * 1024;

// Rounds up to a multiple of alignment, which must not be 0: 300 with alignment 256 gives 555 /
// 256 * 256 = 512.
VkDeviceSize AlignUp(VkDeviceSize value, VkDeviceSize alignment) { return (value + alignment - 1) / alignment * alignment; }

bool HostVisible(const VmaAllocator allocator, uint32_t memoryType) {
  return allocator->memoryProperties.memoryTypes[memoryType].propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
}

// next becomes the pNext chain, which is how the dedicated-allocation info reaches the driver. The
// counter grows on success alone, so FreeMemory must be called exactly once for each success.
VkResult AllocateMemory(VmaAllocator allocator, VkDeviceSize size, uint32_t memoryType, const void* next,
                        VkDeviceMemory* memory) {
  VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, next, size, memoryType};
  const VkResult result = allocator->functions.vkAllocateMemory(allocator->device, &info, nullptr, memory);
  if (result == VK_SUCCESS) ++allocator->memoryAllocations;
  return result;
}

void FreeMemory(VmaAllocator allocator, VkDeviceMemory memory) {
  allocator->functions.vkFreeMemory(allocator->device, memory, nullptr);
  --allocator->memoryAllocations;
}

// First fit in the blocks of the memory type; a new block when none has room.
VkResult AllocateShared(VmaAllocator allocator, const VkMemoryRequirements& requirements, uint32_t memoryType,
                        VmaAllocation allocation) {
  // Vulkan alignments are powers of two, so the larger is a multiple of the other and satisfies
  // both. Since each range handed out starts on such a boundary, no two allocations share a
  // non-coherent atom.
  const VkDeviceSize alignment = std::max(requirements.alignment, allocator->minimumAlignment);
  // The first pass searches the existing blocks; if none fits, a block is added and the second
  // pass finds it. Shared requests are under 256 KB and a new block is free from offset 0, so the
  // second search succeeds.
  for (int pass = 0; pass < 2; ++pass) {
    for (VmaBlock* block : allocator->blocks) {
      if (block->memoryType != memoryType) continue;
      for (size_t i = 0; i < block->free.size(); ++i) {
        VmaBlock::Range& range = block->free[i];
        const VkDeviceSize offset = AlignUp(range.offset, alignment);
        const VkDeviceSize end = offset + requirements.size;
        // The alignment padding counts too. With {300, 1000} free, 500 bytes at alignment 256 go
        // to offset 512 and end at 1012, which is within 1300.
        if (end > range.offset + range.size) continue;
        allocation->block = block;
        allocation->memory = block->memory;
        allocation->memoryType = memoryType;
        // The padding belongs to the allocation, so that freeing it returns the gap as well. In
        // the example above, rangeStart is 300 while offset is 512.
        allocation->rangeStart = range.offset;
        allocation->offset = offset;
        allocation->size = requirements.size;
        // Takes padding and payload off the front of the range: {300, 1000} becomes {1012, 288}.
        // The size must be reduced first, because it is computed from the old offset.
        range.size -= end - range.offset;
        range.offset = end;
        // An exhausted range is removed, so the list holds no empty ranges. The erase invalidates
        // the range reference, which is not used after this.
        if (range.size == 0) block->free.erase(block->free.begin() + std::ptrdiff_t(i));
        ++block->allocations;
        return VK_SUCCESS;
      }
    }
    if (pass == 1) break;
    auto* block = new VmaBlock;
    block->memoryType = memoryType;
    VkResult result = AllocateMemory(allocator, kBlockSize, memoryType, nullptr, &block->memory);
    if (result == VK_SUCCESS) {
      void* data = nullptr;
      // The whole block is mapped once, because Vulkan does not allow a memory object to be mapped
      // again while it is mapped. Buffers in it then get their pointers by adding their offset.
      result = allocator->functions.vkMapMemory(allocator->device, block->memory, 0, VK_WHOLE_SIZE, 0, &data);
      if (result != VK_SUCCESS) FreeMemory(allocator, block->memory);
      block->mapped = static_cast<uint8_t*>(data);
    }
    if (result != VK_SUCCESS) {
      delete block;
      return result;
    }
    // The block joins the list only after both allocation and mapping have succeeded, so each
    // listed block has a valid mapped pointer.
    block->free.push_back({0, kBlockSize});
    allocator->blocks.push_back(block);
  }
  return VK_ERROR_OUT_OF_DEVICE_MEMORY;
}

// Puts the range back in offset order, merges it with its free neighbours and releases the block
// when its last allocation goes. The allocation record itself is left for the caller to delete.
void FreeShared(VmaAllocator allocator, VmaAllocation allocation) {
  VmaBlock* block = allocation->block;
  // Covers the padding as well: rangeStart 300, offset 512 and size 500 give back {300, 712}.
  const VmaBlock::Range freed{allocation->rangeStart, allocation->offset + allocation->size - allocation->rangeStart};
  auto next = std::lower_bound(block->free.begin(), block->free.end(), freed.offset,
                               [](const VmaBlock::Range& range, VkDeviceSize offset) { return range.offset < offset; });
  next = block->free.insert(next, freed);
  // The following range is merged first: erasing behind next leaves next valid for the check
  // against the preceding range, whose own merge erases next.
  if (next + 1 != block->free.end() && next->offset + next->size == (next + 1)->offset) {
    next->size += (next + 1)->size;
    block->free.erase(next + 1);
  }
  if (next != block->free.begin() && (next - 1)->offset + (next - 1)->size == next->offset) {
    (next - 1)->size += next->size;
    block->free.erase(next);
  }
  // An empty block goes back to the device at once, so a later small buffer of that memory type
  // may have to allocate and map a new one.
  if (--block->allocations > 0) return;
  allocator->functions.vkUnmapMemory(allocator->device, block->memory);
  FreeMemory(allocator, block->memory);
  allocator->blocks.erase(std::find(allocator->blocks.begin(), allocator->blocks.end(), block));
  delete block;
}

// requirements2 is the device's answer with its dedicated-allocation preference, when asked.
VkResult Allocate(VmaAllocator allocator, const VkMemoryRequirements& requirements, bool wantsDedicated,
                  const VkMemoryDedicatedAllocateInfo& dedicated, const VmaAllocationCreateInfo& create,
                  bool mayShare, VmaAllocation* out) {
  VkMemoryPropertyFlags required = create.requiredFlags;
  VkMemoryPropertyFlags preferred = create.preferredFlags;
  // Merely a preference: without a matching device-local type, the search falls back to the
  // required flags.
  if (create.usage == VMA_MEMORY_USAGE_GPU_ONLY) preferred |= VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
  // Coherent memory is demanded as well as visible, so CPU writes need no explicit flush.
  if (create.usage == VMA_MEMORY_USAGE_CPU_ONLY)
    required |= VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  const uint32_t memoryType =
      VmaFindMemoryType(allocator->memoryProperties, requirements.memoryTypeBits, required, preferred);
  // Nothing has been allocated yet, so there is nothing to undo.
  if (memoryType == UINT32_MAX) return VK_ERROR_FEATURE_NOT_PRESENT;

  auto* allocation = new VmaAllocation_T;
  VkResult result;
  // The test looks at the memory type found, not at the requested usage: a small GPU_ONLY buffer
  // also lands in a block when its device-local type is host visible. Other types must stay out,
  // since a block is mapped as soon as it is made.
  if (mayShare && !wantsDedicated && requirements.size < kLargestShared && HostVisible(allocator, memoryType)) {
    result = AllocateShared(allocator, requirements, memoryType, allocation);
  } else {
    allocation->memoryType = memoryType;
    allocation->size = requirements.size;
    result = AllocateMemory(allocator, requirements.size, memoryType, wantsDedicated ? &dedicated : nullptr,
                            &allocation->memory);
  }
  // Going through vmaMapMemory gives the persistent mapping its own count on an unshared memory
  // object; for a shared one it merely computes the pointer.
  if (result == VK_SUCCESS && (create.flags & VMA_ALLOCATION_CREATE_MAPPED_BIT)) {
    void* data = nullptr;
    result = vmaMapMemory(allocator, allocation, &data);
    allocation->persistent = result == VK_SUCCESS;
  }
  // Also reached when the memory was obtained but mapping it failed. AllocateShared sets block
  // only when it has taken a range, so the pointer tells which release is due.
  if (result != VK_SUCCESS) {
    if (allocation->block) FreeShared(allocator, allocation);
    else if (allocation->memory) FreeMemory(allocator, allocation->memory);
    delete allocation;
    return result;
  }
  *out = allocation;
  return VK_SUCCESS;
}

void Free(VmaAllocator allocator, VmaAllocation allocation) {
  if (allocation->block) {
    FreeShared(allocator, allocation);
  } else {
    // However high mapCount is, there is one vkMapMemory behind it, so one unmap is enough.
    if (allocation->mapCount) allocator->functions.vkUnmapMemory(allocator->device, allocation->memory);
    FreeMemory(allocator, allocation->memory);
  }
  delete allocation;
}

}  // namespace

uint32_t VmaFindMemoryType(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                           VkMemoryPropertyFlags required, VkMemoryPropertyFlags preferred) {
  // The lowest index wins within each pass. With type 0 device local, type 1 host visible,
  // typeBits 0b10, nothing required and device local preferred, the first pass finds nothing and
  // the second returns 1.
  for (VkMemoryPropertyFlags wanted : {required | preferred, required})
    for (uint32_t i = 0; i < properties.memoryTypeCount; ++i)
      if ((typeBits & (1u << i)) && (properties.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
  return UINT32_MAX;
}

// On missing input it fails without writing *allocator. The function table is copied, so the
// caller's need not outlive the call.
VkResult vmaCreateAllocator(const VmaAllocatorCreateInfo* createInfo, VmaAllocator* allocator) {
  if (!createInfo || !createInfo->pVulkanFunctions || !createInfo->device) return VK_ERROR_INITIALIZATION_FAILED;
  auto* made = new VmaAllocator_T;
  made->physicalDevice = createInfo->physicalDevice;
  made->device = createInfo->device;
  made->functions = *createInfo->pVulkanFunctions;
  // The flag alone is not enough: both KHR queries must be loaded, because the create functions
  // call them without a further check.
  made->dedicated = (createInfo->flags & VMA_ALLOCATOR_CREATE_KHR_DEDICATED_ALLOCATION_BIT) &&
                    made->functions.vkGetBufferMemoryRequirements2KHR && made->functions.vkGetImageMemoryRequirements2KHR;
  made->functions.vkGetPhysicalDeviceMemoryProperties(made->physicalDevice, &made->memoryProperties);
  VkPhysicalDeviceProperties properties;
  made->functions.vkGetPhysicalDeviceProperties(made->physicalDevice, &properties);
  // Both limits are powers of two, so the larger serves both: an atom size of 64 and a uniform
  // offset alignment of 256 give 256.
  made->minimumAlignment =
      std::max(properties.limits.nonCoherentAtomSize, properties.limits.minUniformBufferOffsetAlignment);
  *allocator = made;
  return VK_SUCCESS;
}

void vmaDestroyAllocator(VmaAllocator allocator) {
  if (!allocator) return;
  // FreeShared removes a block with its last allocation, so this list is empty if all allocations
  // were destroyed beforehand.
  for (VmaBlock* block : allocator->blocks) {
    allocator->functions.vkUnmapMemory(allocator->device, block->memory);
    FreeMemory(allocator, block->memory);
    delete block;
  }
  delete allocator;
}

// On failure both handles passed back are null once the image had been created, and info is not
// written. info may be null.
VkResult vmaCreateImage(VmaAllocator allocator, const VkImageCreateInfo* imageInfo,
                        const VmaAllocationCreateInfo* allocationInfo, VkImage* image, VmaAllocation* allocation,
                        VmaAllocationInfo* info) {
  const VmaVulkanFunctions& vk = allocator->functions;
  *allocation = nullptr;
  VkResult result = vk.vkCreateImage(allocator->device, imageInfo, nullptr, image);
  if (result != VK_SUCCESS) return result;
  VkMemoryRequirements requirements;
  // Starts as zero, so without the dedicated query below both answers read false and an ordinary
  // allocation follows.
  VkMemoryDedicatedRequirements dedicatedRequirements{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_REQUIREMENTS, nullptr, 0, 0};
  if (allocator->dedicated) {
    VkImageMemoryRequirementsInfo2 query{VK_STRUCTURE_TYPE_IMAGE_MEMORY_REQUIREMENTS_INFO_2, nullptr, *image};
    // Chaining dedicatedRequirements into the answer makes the driver fill it in along with the
    // size, alignment and type bits.
    VkMemoryRequirements2 answer{VK_STRUCTURE_TYPE_MEMORY_REQUIREMENTS_2, &dedicatedRequirements, {}};
    vk.vkGetImageMemoryRequirements2KHR(allocator->device, &query, &answer);
    requirements = answer.memoryRequirements;
  } else {
    vk.vkGetImageMemoryRequirements(allocator->device, *image, &requirements);
  }
  const bool dedicated = dedicatedRequirements.prefersDedicatedAllocation || dedicatedRequirements.requiresDedicatedAllocation;
  const VkMemoryDedicatedAllocateInfo dedicatedInfo{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_ALLOCATE_INFO, nullptr, *image,
                                                    VK_NULL_HANDLE};
  // false keeps images out of the blocks, so buffers and images never share a memory object and
  // bufferImageGranularity needs no padding.
  result = Allocate(allocator, requirements, dedicated, dedicatedInfo, *allocationInfo, false, allocation);
  if (result == VK_SUCCESS) result = vk.vkBindImageMemory(allocator->device, *image, (*allocation)->memory, (*allocation)->offset);
  if (result != VK_SUCCESS) {
    // Allocate sets *allocation only on success, so non-null here means that binding failed and
    // the memory must be given back.
    if (*allocation) Free(allocator, *allocation);
    vk.vkDestroyImage(allocator->device, *image, nullptr);
    *image = VK_NULL_HANDLE;
    *allocation = nullptr;
    return result;
  }
  if (info) vmaGetAllocationInfo(allocator, *allocation, info);
  return VK_SUCCESS;
}

// Follows the same steps as vmaCreateImage, but lets the buffer share a block and names the
// buffer, not an image, in the dedicated info.
VkResult vmaCreateBuffer(VmaAllocator allocator, const VkBufferCreateInfo* bufferInfo,
                         const VmaAllocationCreateInfo* allocationInfo, VkBuffer* buffer, VmaAllocation* allocation,
                         VmaAllocationInfo* info) {
  const VmaVulkanFunctions& vk = allocator->functions;
  *allocation = nullptr;
  VkResult result = vk.vkCreateBuffer(allocator->device, bufferInfo, nullptr, buffer);
  if (result != VK_SUCCESS) return result;
  VkMemoryRequirements requirements;
  VkMemoryDedicatedRequirements dedicatedRequirements{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_REQUIREMENTS, nullptr, 0, 0};
  if (allocator->dedicated) {
    VkBufferMemoryRequirementsInfo2 query{VK_STRUCTURE_TYPE_BUFFER_MEMORY_REQUIREMENTS_INFO_2, nullptr, *buffer};
    VkMemoryRequirements2 answer{VK_STRUCTURE_TYPE_MEMORY_REQUIREMENTS_2, &dedicatedRequirements, {}};
    vk.vkGetBufferMemoryRequirements2KHR(allocator->device, &query, &answer);
    requirements = answer.memoryRequirements;
  } else {
    vk.vkGetBufferMemoryRequirements(allocator->device, *buffer, &requirements);
  }
  const bool dedicated = dedicatedRequirements.prefersDedicatedAllocation || dedicatedRequirements.requiresDedicatedAllocation;
  const VkMemoryDedicatedAllocateInfo dedicatedInfo{VK_STRUCTURE_TYPE_MEMORY_DEDICATED_ALLOCATE_INFO, nullptr,
                                                    VK_NULL_HANDLE, *buffer};
  result = Allocate(allocator, requirements, dedicated, dedicatedInfo, *allocationInfo, true, allocation);
  // The offset is 0 for a buffer with its own memory and may be anything aligned inside a block.
  if (result == VK_SUCCESS)
    result = vk.vkBindBufferMemory(allocator->device, *buffer, (*allocation)->memory, (*allocation)->offset);
  if (result != VK_SUCCESS) {
    if (*allocation) Free(allocator, *allocation);
    vk.vkDestroyBuffer(allocator->device, *buffer, nullptr);
    *buffer = VK_NULL_HANDLE;
    *allocation = nullptr;
    return result;
  }
  if (info) vmaGetAllocationInfo(allocator, *allocation, info);
  return VK_SUCCESS;
}

// Either handle may be null and is then skipped. The allocation record is deleted, so the handle
// must not be used again.
void vmaDestroyImage(VmaAllocator allocator, VkImage image, VmaAllocation allocation) {
  if (image) allocator->functions.vkDestroyImage(allocator->device, image, nullptr);
  if (allocation) Free(allocator, allocation);
}

void vmaDestroyBuffer(VmaAllocator allocator, VkBuffer buffer, VmaAllocation allocation) {
  if (buffer) allocator->functions.vkDestroyBuffer(allocator->device, buffer, nullptr);
  if (allocation) Free(allocator, allocation);
}

// A shared allocation needs no driver call and no count. Otherwise the first call maps the whole
// object and later ones reuse the pointer; a failed mapping leaves the count at 0 and *data
// unwritten.
VkResult vmaMapMemory(VmaAllocator allocator, VmaAllocation allocation, void** data) {
  if (allocation->block) {
    *data = allocation->block->mapped + allocation->offset;
    return VK_SUCCESS;
  }
  if (allocation->mapCount == 0) {
    void* mapped = nullptr;
    const VkResult result =
        allocator->functions.vkMapMemory(allocator->device, allocation->memory, 0, VK_WHOLE_SIZE, 0, &mapped);
    if (result != VK_SUCCESS) return result;
    allocation->mapped = static_cast<uint8_t*>(mapped);
  }
  ++allocation->mapCount;
  *data = allocation->mapped;
  return VK_SUCCESS;
}

void vmaUnmapMemory(VmaAllocator allocator, VmaAllocation allocation) {
  // Unmapping a shared allocation must not touch the block, whose other buffers rely on the same
  // mapping.
  if (allocation->block || allocation->mapCount == 0) return;
  if (--allocation->mapCount == 0) {
    allocator->functions.vkUnmapMemory(allocator->device, allocation->memory);
    allocation->mapped = nullptr;
  }
}

void vmaGetAllocationInfo(VmaAllocator, VmaAllocation allocation, VmaAllocationInfo* info) {
  info->memoryType = allocation->memoryType;
  info->deviceMemory = allocation->memory;
  info->offset = allocation->offset;
  info->size = allocation->size;
  // Only a persistent mapping is reported: an allocation mapped later through vmaMapMemory still
  // gives null here.
  if (allocation->block) info->pMappedData = allocation->persistent ? allocation->block->mapped + allocation->offset : nullptr;
  else info->pMappedData = allocation->persistent ? allocation->mapped : nullptr;
}
