// The engine's own Vulkan memory allocator, under the names the renderer calls. Images and
// device-local buffers get one memory allocation each (dedicated when the device prefers it and
// the dedicated-allocation extensions are on); host-visible buffers under 256 KB share 8 MB
// blocks, each mapped once, so the renderer stays far below the device's allocation limit.
// Externally synchronised: the renderer calls it from the main thread only.
#pragma once

#include <winapi/winapi_vulkan.h>

#include <vector>

struct VmaAllocator_T;
struct VmaAllocation_T;
using VmaAllocator = VmaAllocator_T*;
using VmaAllocation = VmaAllocation_T*;

enum VmaAllocatorCreateFlagBits : VkFlags {
  VMA_ALLOCATOR_CREATE_EXTERNALLY_SYNCHRONIZED_BIT = 0x1,
  VMA_ALLOCATOR_CREATE_KHR_DEDICATED_ALLOCATION_BIT = 0x2,
};

struct VmaVulkanFunctions {
  PFN_vkGetPhysicalDeviceProperties vkGetPhysicalDeviceProperties;
  PFN_vkGetPhysicalDeviceMemoryProperties vkGetPhysicalDeviceMemoryProperties;
  PFN_vkAllocateMemory vkAllocateMemory;
  PFN_vkFreeMemory vkFreeMemory;
  PFN_vkMapMemory vkMapMemory;
  PFN_vkUnmapMemory vkUnmapMemory;
  PFN_vkFlushMappedMemoryRanges vkFlushMappedMemoryRanges;
  PFN_vkInvalidateMappedMemoryRanges vkInvalidateMappedMemoryRanges;
  PFN_vkBindBufferMemory vkBindBufferMemory;
  PFN_vkBindImageMemory vkBindImageMemory;
  PFN_vkGetBufferMemoryRequirements vkGetBufferMemoryRequirements;
  PFN_vkGetImageMemoryRequirements vkGetImageMemoryRequirements;
  PFN_vkCreateBuffer vkCreateBuffer;
  PFN_vkDestroyBuffer vkDestroyBuffer;
  PFN_vkCreateImage vkCreateImage;
  PFN_vkDestroyImage vkDestroyImage;
  PFN_vkCmdCopyBuffer vkCmdCopyBuffer;
  PFN_vkGetBufferMemoryRequirements2KHR vkGetBufferMemoryRequirements2KHR;
  PFN_vkGetImageMemoryRequirements2KHR vkGetImageMemoryRequirements2KHR;
};

// frameInUseCount is accepted and ignored: there are no lost allocations.
struct VmaAllocatorCreateInfo {
  VkFlags flags = 0;
  VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  uint32_t frameInUseCount = 0;
  const VmaVulkanFunctions* pVulkanFunctions = nullptr;
};

enum VmaMemoryUsage : uint32_t {
  VMA_MEMORY_USAGE_UNKNOWN = 0,
  VMA_MEMORY_USAGE_GPU_ONLY = 1,
  VMA_MEMORY_USAGE_CPU_ONLY = 2,
};

enum VmaAllocationCreateFlagBits : VkFlags {
  VMA_ALLOCATION_CREATE_MAPPED_BIT = 0x4,  // persistently mapped; pMappedData is set
};

struct VmaAllocationCreateInfo {
  VkFlags flags = 0;
  VmaMemoryUsage usage = VMA_MEMORY_USAGE_UNKNOWN;
  VkMemoryPropertyFlags requiredFlags = 0;
  VkMemoryPropertyFlags preferredFlags = 0;
};

struct VmaAllocationInfo {
  uint32_t memoryType;
  VkDeviceMemory deviceMemory;
  VkDeviceSize offset;
  VkDeviceSize size;
  void* pMappedData;
};

// A memory block that host-visible buffers share: mapped once, free ranges kept by offset.
struct VmaBlock {
  VkDeviceMemory memory = VK_NULL_HANDLE;
  uint32_t memoryType = 0;
  uint8_t* mapped = nullptr;
  uint32_t allocations = 0;
  struct Range {
    VkDeviceSize offset, size;
  };
  std::vector<Range> free;  // sorted by offset, neighbours merged
};

struct VmaAllocator_T {
  VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
  VkDevice device = VK_NULL_HANDLE;
  VmaVulkanFunctions functions{};
  bool dedicated = false;
  VkPhysicalDeviceMemoryProperties memoryProperties{};
  VkDeviceSize minimumAlignment = 1;  // of sub-allocations: atom size and uniform-buffer offsets
  std::vector<VmaBlock*> blocks;
  uint32_t memoryAllocations = 0;  // live vkAllocateMemory results
};

VkResult vmaCreateAllocator(const VmaAllocatorCreateInfo* createInfo, VmaAllocator* allocator);
// Every allocation must have been destroyed first.
void vmaDestroyAllocator(VmaAllocator allocator);

VkResult vmaCreateImage(VmaAllocator allocator, const VkImageCreateInfo* imageInfo,
                        const VmaAllocationCreateInfo* allocationInfo, VkImage* image, VmaAllocation* allocation,
                        VmaAllocationInfo* info);
void vmaDestroyImage(VmaAllocator allocator, VkImage image, VmaAllocation allocation);
VkResult vmaCreateBuffer(VmaAllocator allocator, const VkBufferCreateInfo* bufferInfo,
                         const VmaAllocationCreateInfo* allocationInfo, VkBuffer* buffer, VmaAllocation* allocation,
                         VmaAllocationInfo* info);
void vmaDestroyBuffer(VmaAllocator allocator, VkBuffer buffer, VmaAllocation allocation);

// Mapping is counted per memory object; a block stays mapped for its whole life.
VkResult vmaMapMemory(VmaAllocator allocator, VmaAllocation allocation, void** data);
void vmaUnmapMemory(VmaAllocator allocator, VmaAllocation allocation);
void vmaGetAllocationInfo(VmaAllocator allocator, VmaAllocation allocation, VmaAllocationInfo* info);

// The first memory type in typeBits with the required and preferred flags, else the first with
// the required flags only; UINT32_MAX when there is none.
uint32_t VmaFindMemoryType(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                           VkMemoryPropertyFlags required, VkMemoryPropertyFlags preferred);
