// Reading level 0 of an image back, and image records around images made outside the engine.
#include <cstring>

#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {

// Copies level 0 of an image into host memory, and sets up image records for callers that bring
// their own size and format. GetImageData picks the cheapest source that is up to date: zeros for
// a version without content, the staging memory of a pending whole upload, or else a copy on the
// device that it waits for. It returns the byte count and a new[] array that the caller must
// release, or 0 with the caller's pointer untouched. WrapExternalImage creates or reuses a record
// and makes a version current that no recent frame is using.
uint32_t VulkanRenderer::GetImageData(RendererImage** handle, uint8_t** pixels) {
  auto* image = handle ? static_cast<VulkanImage*>(*handle) : nullptr;
  if (!image || !pixels || !image->Current()) return 0;
  const uint32_t bytes = image->width * image->height * image->bytesPerPixel;
  if (bytes == 0) return 0;
  VulkanImageVersion* version = image->Current();
  if (version->layoutState == kLayoutNoContent) {
    *pixels = new uint8_t[bytes]();
    return bytes;
  }
  // A copy record in any state, or a partial upload still pending, means that no single staging
  // buffer need hold the whole picture, so these cases go through Flush.
  bool pendingPieces = image->imageCopies.GetCount() > 0;
  for (uint32_t i = 0; i < image->partialUploads.GetCount(); ++i)
    pendingPieces = pendingPieces || image->partialUploads.GetItem(i)->state == VulkanImageUpload::kPending;
  if ((version->flags & VulkanImageVersion::kRenderedThisFrame) || pendingPieces) {
    Flush();
  } else if (image->flags & VulkanImage::kPendingTransfers) {
    if (image->wholeUploads.GetCount() == 0) {
      ReportMessage("Error", __FILE__, __LINE__, "Image says it has transfers but none found");
      return 0;
    }
    for (uint32_t i = image->wholeUploads.GetCount(); i-- > 0;) {
      const VulkanImageUpload* upload = image->wholeUploads.GetItem(i);
      if (upload->state != VulkanImageUpload::kPending || upload->version != version) continue;
      *pixels = new uint8_t[bytes];
      std::memcpy(*pixels, upload->mapped, bytes);
      return bytes;
    }
    // No pending whole upload belongs to the current version, so host memory has nothing to offer
    // and the device must be asked.
    Flush();
  } else if (previousFrameSlot >= 0) {
    vkWaitForFences(device, 1, &frameFences[previousFrameSlot], VK_TRUE, UINT64_MAX);
  }
  // Looked up again, in case the current version changed during a flush.
  version = image->Current();

  const VkBufferCreateInfo bufferInfo{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, bytes,
                                      VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
  VmaAllocationCreateInfo memory;
  // Host visible so that it can be mapped; coherent so that no explicit invalidate is needed
  // before the memcpy.
  memory.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  VkBuffer buffer;
  VmaAllocation allocation;
  VkResult result = vmaCreateBuffer(allocator, &bufferInfo, &memory, &buffer, &allocation, nullptr);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateBuffer error: %d", result);
    return 0;
  }
  void* mapped = nullptr;
  result = vmaMapMemory(allocator, allocation, &mapped);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkMapMemory error: %d", result);
    vmaDestroyBuffer(allocator, buffer, allocation);
    return 0;
  }
  const VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO, nullptr,
                                       VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr};
  vkBeginCommandBuffer(oneTimeCommands, &begin);
  // Kept because the transition below overwrites layoutState, and the image must go back to a
  // state that later barriers expect.
  const uint32_t state = version->layoutState;
  TransitionImage(oneTimeCommands, image, kLayoutTransferSource);
  const VkImageAspectFlags aspect = image->flags & VulkanImage::kDepth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
  // Zero row length and image height mean tightly packed rows, which matches the size of the
  // buffer: a 256 by 128 image with 4 bytes per pixel takes 131072 bytes.
  const VkBufferImageCopy region{0, 0, 0, {aspect, 0, 0, 1}, {0, 0, 0}, {image->width, image->height, 1}};
  vkCmdCopyImageToBuffer(oneTimeCommands, version->image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &region);
  // A barrier to kLayoutRendered keeps the old layout, which here would leave the image a transfer
  // source. Sampled names the shader read-only layout that a rendered image had before.
  TransitionImage(oneTimeCommands, image, state == kLayoutRendered ? kLayoutSampled : state);
  vkEndCommandBuffer(oneTimeCommands);
  // A fence must be unsignalled when it is submitted, and the last use left it signalled.
  vkResetFences(device, 1, &oneTimeFence);
  const VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, 0, nullptr, nullptr, 1, &oneTimeCommands, 0, nullptr};
  vkQueueSubmit(graphicsQueue, 1, &submit, oneTimeFence);
  // The pixels, the buffer and the shared command buffer may only be touched again once the device
  // has finished.
  vkWaitForFences(device, 1, &oneTimeFence, VK_TRUE, UINT64_MAX);
  *pixels = new uint8_t[bytes];
  std::memcpy(*pixels, mapped, bytes);
  vmaUnmapMemory(allocator, allocation);
  vmaDestroyBuffer(allocator, buffer, allocation);
  RaiseValidationError();
  return bytes;
}

int VulkanRenderer::WrapExternalImage(uint32_t width, uint32_t height, uint32_t code, uint32_t,
                                      RendererImage** handle) {
  VkFormat format;
  uint32_t bytes;
  // The range test comes first, so a code above the last known one never reaches the lookup.
  // Format and bytes are only used after the lookup succeeds.
  if (code > kImageFormatRGBA32F || !VulkanImageFormat(code, format, bytes)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", int(code));
    return kVulkanUnknownFormat;
  }
  if (!handle) return kRendererNullArgument;
  auto* image = static_cast<VulkanImage*>(*handle);
  if (!image) {
    // A new record goes to the head of the list of all images. An existing one keeps its size and
    // format, whatever the arguments say.
    image = new VulkanImage;
    image->next = images;
    if (images) images->previous = image;
    images = image;
    image->format = format;
    image->bytesPerPixel = bytes;
    image->width = width;
    image->height = height;
    image->usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    *handle = image;
  }
  // The first version neither used this frame nor in flight will do; one marked free or idle, or
  // with no age at all, qualifies. A new record has no versions, so it goes on to
  // CreateImageVersion.
  int free = -1;
  for (uint32_t i = 0; i < image->versions.GetCount() && free < 0; ++i)
    if (!(image->versions.GetItem(i)->flags & (VulkanImageVersion::kUsedThisFrame | VulkanImageVersion::kInFlight)))
      free = int(i);
  if (free >= 0) {
    image->currentVersion = uint32_t(free);
  } else {
    image->currentVersion = image->versions.GetCount();
    if (const int result = CreateImageVersion(image)) return result;
  }
  // With the state left at no content, GetImageData would return zeros and TransitionImage would
  // refuse to make the version readable.
  image->Current()->layoutState = kLayoutSampled;
  return 0;
}

}  // namespace zyr
