// Reading the screen back into memory.
#include <cstring>
#include <utility>

#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {

// Copies a rectangle of the acquired swap chain image through a temporary host-visible buffer and
// waits for the GPU to finish. On success the caller owns the array, which came from new[]. With
// no image acquired it gets a zeroed array of the same size.
void VulkanRenderer::GetDataFromScreen(uint8_t** pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  // At 4 bytes per pixel a 640 by 480 rectangle takes 1228800 bytes.
  const uint32_t bytes = width * height * bytesPerPixel;
  if (acquiredImage < 0) {
    *pixels = new uint8_t[bytes]();
    return;
  }
  // The frame's drawing recorded so far has to be submitted first, or the copy would miss it.
  Flush();
  const VkBufferCreateInfo bufferInfo{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, bytes,
                                      VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
  VmaAllocationCreateInfo allocationInfo;
  // Host-visible memory can be mapped, and coherent memory needs no explicit invalidation before
  // the CPU reads it.
  allocationInfo.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  VkBuffer buffer;
  VmaAllocation allocation;
  VkResult result = vmaCreateBuffer(allocator, &bufferInfo, &allocationInfo, &buffer, &allocation, nullptr);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create buffer: %d", result);
    return;
  }
  void* mapped = nullptr;
  result = vmaMapMemory(allocator, allocation, &mapped);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to map buffer memory: %d", result);
    vmaDestroyBuffer(allocator, buffer, allocation);
    return;
  }

  const VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO, nullptr,
                                       VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr};
  vkBeginCommandBuffer(oneTimeCommands, &begin);
  VkImageMemoryBarrier barrier{};
  barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
  barrier.srcAccessMask = 0;
  barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  // The screen passes leave the image in the present layout. The copy needs the transfer source
  // layout, and the second barrier puts the image back so that it can still be presented.
  barrier.oldLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = swapChainImages[acquiredImage];
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(oneTimeCommands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr,
                       0, nullptr, 1, &barrier);
  // Zero row length and image height mean tightly packed rows, which is the layout that the size
  // in bytes assumes.
  const VkBufferImageCopy region{0, 0, 0, {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1}, {x, y, 0}, {width, height, 1}};
  vkCmdCopyImageToBuffer(oneTimeCommands, barrier.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &region);
  barrier.srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
  barrier.dstAccessMask = 0;
  barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
  barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  vkCmdPipelineBarrier(oneTimeCommands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0,
                       nullptr, 0, nullptr, 1, &barrier);
  vkEndCommandBuffer(oneTimeCommands);
  // A fence must be unsignalled when it is submitted, and this one is used again for each
  // readback.
  vkResetFences(device, 1, &oneTimeFence);
  const VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, 0, nullptr, nullptr, 1, &oneTimeCommands, 0, nullptr};
  vkQueueSubmit(graphicsQueue, 1, &submit, oneTimeFence);
  // The buffer may be read and destroyed only after the copy has finished, so this blocks without
  // a time limit.
  vkWaitForFences(device, 1, &oneTimeFence, VK_TRUE, UINT64_MAX);

  uint8_t* out = new uint8_t[bytes];
  std::memcpy(out, mapped, bytes);
  vmaUnmapMemory(allocator, allocation);
  vmaDestroyBuffer(allocator, buffer, allocation);
  // Callers get red first: for a blue-first surface bytes 0 and 2 of each pixel change places, so
  // 10 20 30 255 becomes 30 20 10 255.
  if (surfaceFormat.format == VK_FORMAT_B8G8R8A8_UNORM)
    for (uint32_t i = 0; i + 3 < bytes; i += 4) std::swap(out[i], out[i + 2]);
  *pixels = out;
  // Comes last because it may throw: the buffer is already released and the pixels handed over.
  RaiseValidationError();
}

}  // namespace zyr
