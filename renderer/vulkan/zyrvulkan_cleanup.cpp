// CleanUp: every Vulkan object the renderer made, in order.
#include "zyrvulkan.h"

namespace zyr {

// Tears the renderer down in dependency order, and returns 0 at once when there is no device, so a
// second call does nothing. PresentFrame runs first and the device is then idled, because Vulkan
// objects may not be destroyed while the GPU still uses them. Objects made from the device go
// next, then the surface, the allocator, the device and last the instance.
int VulkanRenderer::CleanUp() {
  if (!device) return 0;
  PresentFrame();
  vkDeviceWaitIdle(device);
  if (validation && debugCallback) vkDestroyDebugReportCallbackEXT(instance, debugCallback, nullptr);
  debugCallback = VK_NULL_HANDLE;
  for (int slot = 0; slot < 2; ++slot) {
    for (VkSemaphore* semaphore : {&bufferTransferDone[slot], &imageTransferDone[slot], &imageAvailable[slot],
                                   &renderFinished[slot]}) {
      vkDestroySemaphore(device, *semaphore, nullptr);
      *semaphore = VK_NULL_HANDLE;
    }
    vkDestroyFence(device, frameFences[slot], nullptr);
    frameFences[slot] = VK_NULL_HANDLE;
  }
  vkDestroyFence(device, oneTimeFence, nullptr);
  // Destroying a pool also frees the command buffers allocated from it, so the per-slot buffers
  // and oneTimeCommands need no freeing of their own.
  vkDestroyCommandPool(device, commandPool, nullptr);
  vkDestroyCommandPool(device, transferCommandPool, nullptr);
  oneTimeFence = VK_NULL_HANDLE;
  commandPool = transferCommandPool = VK_NULL_HANDLE;

  DestroySwapChainObjects(true);
  for (VkRenderPass& pass : renderPasses) {
    if (pass) vkDestroyRenderPass(device, pass, nullptr);
    pass = VK_NULL_HANDLE;
  }
  while (images) DestroyImage(images);
  while (vertexObjects) DestroyVertices(vertexObjects);
  defaultImage = nullptr;
  while (frameBuffers) {
    VulkanFrameBuffer* frameBuffer = frameBuffers;
    // The list head moves on before the delete, as the next link lives inside the node that is
    // freed.
    frameBuffers = frameBuffer->next;
    if (frameBuffer->framebuffer) vkDestroyFramebuffer(device, frameBuffer->framebuffer, nullptr);
    delete frameBuffer;
  }
  boundFrameBuffer = nullptr;
  for (uint32_t i = 0; i < samplerCount; ++i) vkDestroySampler(device, samplers[i].sampler, nullptr);
  samplerCount = 0;

  DestroyAllPipelines();
  while (bindings) DestroyShaderBinding(bindings);
  while (shaders.first) DestroyShaderData(shaders.first);
  if (surface) vkDestroySurfaceKHR(instance, surface, nullptr);
  surface = VK_NULL_HANDLE;
  // The allocator works through the device, so it has to go before it, and after the images and
  // vertices.
  vmaDestroyAllocator(allocator);
  allocator = nullptr;
  vkDestroyDevice(device, nullptr);
  vkDestroyInstance(instance, nullptr);
  device = VK_NULL_HANDLE;
  instance = VK_NULL_HANDLE;
  delete[] deviceExtensionProperties;
  delete[] instanceExtensionProperties;
  deviceExtensionProperties = instanceExtensionProperties = nullptr;
  RaiseValidationError();
  return 0;
}

}  // namespace zyr
