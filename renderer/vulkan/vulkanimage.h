// The Vulkan renderer's image records. An image keeps one or more storage versions, so that the
// engine can replace its content while earlier frames still read it; uploads travel through
// staging buffers that the next submission records. Records age through the per-frame sweep.
#pragma once

#include <cstdint>

#include "core/carray.h"
#include "renderer.h"
#include "vulkanallocator.h"

namespace zyr {

// What a barrier assumes for an image version.
enum VulkanLayoutState : uint32_t {
  kLayoutNoContent = 0,
  kLayoutSampled = 1,
  kLayoutRendered = 2,  // by a render pass that leaves it shader read-only
  kLayoutTransferDestination = 3,
  kLayoutTransferSource = 4,
};

struct VulkanImageVersion {
  enum Flag : uint32_t {
    kUsedThisFrame = 0x40000,
    kInFlight = 0x80000,
    kFree = 0x100000,
    kIdle = 0x200000,
    kRenderTarget = 0x400000,
    kNeedsMipmaps = 0x1000000,
    kRenderedThisFrame = 0x20000000,
    kRenderedLastFrame = 0x40000000,
  };
  uint64_t id = 0;
  VkImageView sampledView = VK_NULL_HANDLE;
  VkImageView attachmentView = VK_NULL_HANDLE;
  VkImage image = VK_NULL_HANDLE;
  VmaAllocation allocation = nullptr;
  uint32_t flags = 0;
  uint32_t layoutState = kLayoutNoContent;
  uint32_t definedLevels = 0;  // bit per mip level that the device has written; barriers start the rest undefined
};

struct VulkanImageUpload {
  enum State : uint32_t { kPending = 1, kSubmitted = 2, kFree = 3, kIdle = 4 };
  VulkanImageVersion* version = nullptr;
  VkBuffer buffer = VK_NULL_HANDLE;
  VmaAllocation allocation = nullptr;
  uint8_t* mapped = nullptr;
  uint32_t width = 0, height = 0, x = 0, y = 0, mipLevel = 0;
  uint32_t state = kFree;
};

struct VulkanImageCopy {
  enum State : uint32_t { kPending = 1, kSubmitted = 2, kDone = 3 };
  VulkanImageVersion* destination = nullptr;
  VulkanImageVersion* source = nullptr;
  uint32_t state = kPending;
};

// What an outside VR runtime needs to read an image; owned by the image it describes.
struct VulkanVRImageData {
  VkImage image;
  VkDevice device;
  VkPhysicalDevice physicalDevice;
  VkInstance instance;
  VkQueue queue;
  uint32_t queueFamily;
  uint32_t width, height;
  uint32_t format;
  uint32_t sampleCount;
};

struct VulkanImage : RendererImage {
  enum Flag : uint32_t {
    kMipmapped = 0x1,
    kGenerateMipmaps = 0x2,
    kRenderTarget = 0x4,
    kNearestMin = 0x8,
    kNearestMag = 0x10,
    kNearestMip = 0x20,
    kRepeatU = 0x40,
    kRepeatV = 0x80,
    kSamplingBits = 0xF9,
    kDepth = 0x10000,
    kInFlight = 0x20000,
    kDeleted = 0x800000,
    kPendingTransfers = 0x4000000,
    kSamplingChanged = 0x8000000,
    kAttachmentOnly = 0x10000000,
    kVR = 0x80000000,
  };
  VulkanImage* previous = nullptr;  // in the renderer's list of all images, newest first
  VulkanImage* next = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipLevels = 1;
  uint32_t flags = 0;
  uint32_t bytesPerPixel = 0;
  uint32_t format = 0;  // VkFormat
  uint32_t usage = 0;   // VkImageUsageFlags
  uint32_t currentVersion = 0;
  cArray<VulkanImageVersion> versions{2};
  cArray<VulkanImageUpload> partialUploads{2};
  cArray<VulkanImageUpload> wholeUploads{2};
  cArray<VulkanImageCopy> imageCopies{2};
  VkSampler sampler = VK_NULL_HANDLE;  // owned by the sampler cache
  VulkanVRImageData* vrData = nullptr;  // made by the first GetVRImageData, freed with the image

  VulkanImageVersion* Current() const { return versions.GetItem(currentVersion); }
};

// The Vulkan format and bytes per pixel of an image format code; false for an unknown code.
bool VulkanImageFormat(uint32_t code, VkFormat& format, uint32_t& bytesPerPixel);
// floor(log2(max(width, height))) + 1, at least 1.
uint32_t MipLevelCount(uint32_t width, uint32_t height);

}  // namespace zyr
