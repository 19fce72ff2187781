// The window surface, the swap chain with the screen's depth buffer, render passes and frame
// buffers, presentation, vsync and rebuilds.
#include <vector>

#include "core/apperrors.h"
#include "vulkanchoice.h"
#include "zyr.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Reads the formats the surface offers and lets ChooseSurfaceFormat pick one. An empty list and a
// list without a usable format get different codes.
int ChooseFormat(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface, VkSurfaceFormatKHR& chosen) {
  uint32_t count = 0;
  vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(count);
  vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, formats.data());
  if (count == 0) {
    ReportMessage("Error", __FILE__, __LINE__, "No surface formats found");
    return kVulkanNoSurfaceFormats;
  }
  if (!ChooseSurfaceFormat(formats.data(), count, chosen)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to find RGBA surface format");
    return kRendererUnusable;
  }
  return 0;
}

}  // namespace

// Makes the surface for a window, checks that the graphics family can present to it, and takes
// over its format and size. After a failure past creation the surface is still held, and the
// caller has to destroy it.
int VulkanRenderer::CreateSurface(void* moduleInstance, void* windowHandle) {
  // Cleared first and set again only at the end, so a failure or an empty window leaves the
  // renderer marked as having nothing to draw on.
  frameFlags &= ~kSizedSurface;
  suboptimalRebuilt = 0;
  window = windowHandle;
  const winapi::VkWin32SurfaceCreateInfoKHR info{winapi::VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR, nullptr, 0,
                                                 static_cast<winapi::HINSTANCE>(moduleInstance),
                                                 static_cast<winapi::HWND>(windowHandle)};
  // The function is null when the surface extension was not loaded; that is turned into an
  // ordinary error code.
  VkResult result = vkCreateWin32SurfaceKHR ? vkCreateWin32SurfaceKHR(instance, &info, nullptr, &surface)
                                            : VK_ERROR_EXTENSION_NOT_PRESENT;
  if (result != VK_SUCCESS) {
    surface = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateSurface error: %d", result);
    return kVulkanCreateSurface;
  }
  VkBool32 supported = VK_FALSE;
  result = vkGetPhysicalDeviceSurfaceSupportKHR(physicalDevice, uint32_t(graphicsFamily), surface, &supported);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkGetPhysicalDeviceSurfaceSupportKHR error: %d", result);
    return kVulkanSurfaceSupportQuery;
  }
  if (!supported) {
    ReportMessage("Error", __FILE__, __LINE__, "Window surface is not supported by the device");
    return kVulkanSurfaceUnsupported;
  }
  if (const int code = ChooseFormat(physicalDevice, surface, surfaceFormat)) return code;
  VkSurfaceCapabilitiesKHR capabilities;
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities);
  // The size goes in as the wish and comes back as what the surface allows.
  const SwapChainFit fit = FitSwapChain(capabilities, {surfaceWidth, surfaceHeight});
  surfaceWidth = fit.extent.width;
  surfaceHeight = fit.extent.height;
  bytesPerPixel = 4;
  // A minimised window can report a size of zero, for which no swap chain can be made. This is
  // success without the flag, not an error.
  if (surfaceWidth > 0 && surfaceHeight > 0) frameFlags |= kSizedSurface;
  if (validation)
    ReportMessage("Info", __FILE__, __LINE__, "Surface Size: %dx%d", int(surfaceWidth), int(surfaceHeight));
  return 0;
}

// First set-up of a window. A window without area gives 0 and keeps no surface; ResizeWindow makes
// one once the window has a size.
int VulkanRenderer::SetupWindow(void* moduleInstance, void* windowHandle, uint32_t width, uint32_t height) {
  surfaceWidth = width;  // only where the surface leaves its size to the swap chain
  surfaceHeight = height;
  int code = CreateSurface(moduleInstance, windowHandle);
  if (code == 0 && !(frameFlags & kSizedSurface)) {
    vkDestroySurfaceKHR(instance, surface, nullptr);
    surface = VK_NULL_HANDLE;
    return 0;
  }
  if (code == 0) code = CreateSwapChain(VK_PRESENT_MODE_FIFO_KHR);
  else if (surface) {
    vkDestroySurfaceKHR(instance, surface, nullptr);
    surface = VK_NULL_HANDLE;
  }
  RaiseValidationError();
  return code;
}

// Makes the swap chain, fetches its images and makes a view for each, at the size held in
// surfaceWidth and surfaceHeight. The previous chain must already be gone. What a failure leaves
// behind is for DestroySwapChainObjects to free.
int VulkanRenderer::CreateSwapChain(VkPresentModeKHR requested) {
  uint32_t modeCount = 0;
  vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &modeCount, nullptr);
  std::vector<VkPresentModeKHR> modes(modeCount);
  vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &modeCount, modes.data());
  // Holds the mode really chosen, which may differ from the one asked for; RebuildSwapChain asks
  // for it again.
  swapChainPresentMode = ChoosePresentMode(requested, modes.data(), modeCount);

  VkSurfaceCapabilitiesKHR capabilities;
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities);
  const SwapChainFit fit = FitSwapChain(capabilities, {surfaceWidth, surfaceHeight});
  VkSwapchainCreateInfoKHR info{};
  info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
  info.surface = surface;
  info.minImageCount = fit.imageCount;
  info.imageFormat = surfaceFormat.format;
  info.imageColorSpace = surfaceFormat.colorSpace;
  // Taken from the fields and not from fit, because the depth image and the frame buffers are made
  // from the same fields and have to match.
  info.imageExtent = {surfaceWidth, surfaceHeight};
  info.imageArrayLayers = 1;
  // The transfer bit is what lets GetDataFromScreen copy from these images.
  info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
  info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.preTransform = fit.transform;
  info.compositeAlpha = fit.compositeAlpha;
  info.presentMode = swapChainPresentMode;
  info.clipped = VK_TRUE;
  VkResult result = vkCreateSwapchainKHR(device, &info, nullptr, &swapChain);
  if (result != VK_SUCCESS) {
    swapChain = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateSwapchainKHR error: %d", result);
    return kVulkanCreateSwapChain;
  }
  result = vkGetSwapchainImagesKHR(device, swapChain, &swapChainImageCount, nullptr);
  if (result == VK_SUCCESS) {
    swapChainImages = new VkImage[swapChainImageCount];
    // Zeroed, so that after a failure halfway the clean-up can tell which views exist.
    swapChainViews = new VkImageView[swapChainImageCount]();
    result = vkGetSwapchainImagesKHR(device, swapChain, &swapChainImageCount, swapChainImages);
  }
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkGetSwapchainImagesKHR error: %d", result);
    return kVulkanSwapChainImages;
  }
  for (uint32_t i = 0; i < swapChainImageCount; ++i) {
    VkImageViewCreateInfo view{};
    view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view.image = swapChainImages[i];
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = surfaceFormat.format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    result = vkCreateImageView(device, &view, nullptr, &swapChainViews[i]);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateImageView error: %d", result);
      return kVulkanSwapChainImages;
    }
  }
  // Indices into the previous chain mean nothing in this one; -1 stands for no image.
  acquiredImage = presentImage = -1;
  return 0;
}

// Makes what depends on the surface's format and size but not on single images: the depth buffer
// and the two screen passes. The frame buffers follow. CreateSwapChain must have run first.
int VulkanRenderer::CreateScreenObjects() {
  // Prefers 32-bit float depth, then 24 bits; 16 bits is the fallback and is taken without asking.
  uint32_t format = kImageFormatDepth16;
  for (uint32_t candidate : {kImageFormatDepth32F, kImageFormatDepth24}) {
    if (IsImageFormatSupported(candidate)) {
      format = candidate;
      break;
    }
  }
  RendererImage* made = nullptr;
  if (const int code = CreateDepthImage2D(format, surfaceWidth, surfaceHeight, VulkanImage::kAttachmentOnly, &made))
    return code;
  depthImage = static_cast<VulkanImage*>(made);

  for (int entry : {kScreenPassClear, kScreenPassKeep}) {
    VkAttachmentDescription attachments[2] = {};
    attachments[0].format = VkFormat(depthImage->format);
    attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachments[0].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    // Colour starts as a copy of the depth description, so it keeps the single sample and the
    // undefined initial layout; the lines below change only what differs.
    attachments[1] = attachments[0];
    attachments[1].format = surfaceFormat.format;
    attachments[1].loadOp = entry == kScreenPassClear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachments[1].finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    // Depth is attachment 0 and colour 1. The views in CreateScreenFrameBuffers must be listed in
    // the same order.
    const VkAttachmentReference colour{1, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depth{0, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colour;
    subpass.pDepthStencilAttachment = &depth;
    // The depth buffer is shared by the frames in flight: its clear waits for the previous frame's tests.
    const VkSubpassDependency dependency{
        VK_SUBPASS_EXTERNAL,
        0,
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT,
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT,
        VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
        VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
            VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
        0};
    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    info.attachmentCount = 2;
    info.pAttachments = attachments;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 1;
    info.pDependencies = &dependency;
    const VkResult result = vkCreateRenderPass(device, &info, nullptr, &renderPasses[entry]);
    if (result != VK_SUCCESS) {
      // Null marks the pass as not made, so that DestroySwapChainObjects skips it.
      renderPasses[entry] = VK_NULL_HANDLE;
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateRenderPass error: %d", result);
      return kVulkanCreateRenderPass;
    }
  }
  return CreateScreenFrameBuffers();
}

// One frame buffer per swap chain image, all sharing the one depth view. It is separate from
// CreateScreenObjects so that ChangePresentMode can remake these while keeping the depth buffer
// and the passes.
int VulkanRenderer::CreateScreenFrameBuffers() {
  screenFrameBuffers = new VkFramebuffer[swapChainImageCount]();
  depthImage->Current()->flags |= VulkanImageVersion::kRenderTarget;
  for (uint32_t i = 0; i < swapChainImageCount; ++i) {
    const VkImageView views[2] = {depthImage->Current()->attachmentView, swapChainViews[i]};
    // Made against the clear pass but usable with both, since compatible passes may share frame
    // buffers.
    const VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO, nullptr, 0,
                                       renderPasses[kScreenPassClear], 2, views, surfaceWidth, surfaceHeight, 1};
    const VkResult result = vkCreateFramebuffer(device, &info, nullptr, &screenFrameBuffers[i]);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateFramebuffer error: %d", result);
      return kVulkanCreateFramebuffer;
    }
  }
  return 0;
}

// Presents the finished image if one is waiting; with none it returns 0, so calling it twice in a
// row is harmless.
int VulkanRenderer::PresentFrame() {
  if (presentImage < 0) return 0;
  const uint32_t index = uint32_t(presentImage);
  // Presentation waits on the semaphore of the slot that drew the image, which by now is the
  // previous one.
  const VkPresentInfoKHR info{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR, nullptr, 1, &renderFinished[previousFrameSlot],
                              1, &swapChain, &index, nullptr};
  const VkResult result = vkQueuePresentKHR(graphicsQueue, &info);
  if (result == VK_ERROR_OUT_OF_DATE_KHR) {
    ReportMessage("Warning", __FILE__, __LINE__, "Present: Swap chain is out of date");
    // Only noted here: the chain is rebuilt by ApplyPendingChanges, once the frame is over.
    rebuildRequested = 1;
  } else if (result == VK_SUBOPTIMAL_KHR) {
    RebuildWhenSuboptimal();
  } else if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkQueuePresentKHR error: %d", result);
    return kVulkanPresent;
  }
  presentImage = -1;
  return 0;
}

// A window that changed size under the swap chain; its image is still used. The chain is made
// anew after the frame, once per window size: one that stays suboptimal is the best the surface
// offers, and is kept rather than made again every frame. An image of a chain already due to be
// made anew says nothing of the next one.
void VulkanRenderer::RebuildWhenSuboptimal() {
  if (suboptimalRebuilt || rebuildRequested) return;
  rebuildRequested = 1;
  suboptimalRebuilt = 1;
}

// Carries out what was only noted during the frame. A rebuild includes a vsync change, so at most
// one of the two branches remakes the chain.
void VulkanRenderer::ApplyPendingChanges() {
  if (rebuildRequested) {
    // RebuildSwapChain requests the mode stored in this field, so setting it first applies the new
    // vsync in the same rebuild.
    if (vsync != appliedVSync) swapChainPresentMode = vsync ? VK_PRESENT_MODE_FIFO_KHR : VK_PRESENT_MODE_IMMEDIATE_KHR;
    RebuildSwapChain();
  } else if (vsync != appliedVSync) {
    ChangePresentMode(vsync ? VK_PRESENT_MODE_FIFO_KHR : VK_PRESENT_MODE_IMMEDIATE_KHR);
  }
  appliedVSync = vsync;
  // Cleared after the rebuild, not before: the rebuild leads back into ResizeWindow, which sets
  // the request again and would otherwise cause a rebuild every frame.
  rebuildRequested = 0;
}

// Frees the chain and what hangs on it, and copes with parts that were never made. The device must
// be idle. With passes false the render passes, the depth image and the screen's pipelines survive
// for the next chain.
void VulkanRenderer::DestroySwapChainObjects(bool passes) {
  // The array is tested as well as the count, because the count can be set before the frame
  // buffers are allocated.
  for (uint32_t i = 0; screenFrameBuffers && i < swapChainImageCount; ++i)
    if (screenFrameBuffers[i]) vkDestroyFramebuffer(device, screenFrameBuffers[i], nullptr);
  for (uint32_t i = 0; swapChainViews && i < swapChainImageCount; ++i)
    if (swapChainViews[i]) vkDestroyImageView(device, swapChainViews[i], nullptr);
  delete[] screenFrameBuffers;
  delete[] swapChainViews;
  // Only the array is freed; the images belong to the swap chain and go with it.
  delete[] swapChainImages;
  screenFrameBuffers = nullptr;
  swapChainViews = nullptr;
  swapChainImages = nullptr;
  swapChainImageCount = 0;
  if (passes) {
    // The screen's pipelines were made for these passes, so they go first.
    DestroyScreenPipelines();
    for (int entry : {kScreenPassClear, kScreenPassKeep}) {
      if (renderPasses[entry]) vkDestroyRenderPass(device, renderPasses[entry], nullptr);
      renderPasses[entry] = VK_NULL_HANDLE;
    }
    if (depthImage) DestroyImage(depthImage);
    depthImage = nullptr;
  }
  if (swapChain) vkDestroySwapchainKHR(device, swapChain, nullptr);
  swapChain = VK_NULL_HANDLE;
  acquiredImage = presentImage = -1;
}

// Remakes the chain at the same size and format, which is why the passes, depth buffer and
// pipelines can stay. Without a sized surface there is no chain, and it does nothing.
int VulkanRenderer::ChangePresentMode(VkPresentModeKHR requested) {
  if (!(frameFlags & kSizedSurface)) return 0;
  vkDeviceWaitIdle(device);
  DestroySwapChainObjects(false);
  int code = CreateSwapChain(requested);
  if (code == 0) code = CreateScreenFrameBuffers();
  return code;
}

// Full rebuild on the existing surface: format, size, chain, passes, depth buffer and frame
// buffers are all chosen or made again, since any of them may have changed with the window.
int VulkanRenderer::RebuildSwapChain() {
  vkDeviceWaitIdle(device);
  DestroySwapChainObjects(true);
  surfaceFormat = {};
  if (const int code = ChooseFormat(physicalDevice, surface, surfaceFormat)) return code;
  VkSurfaceCapabilitiesKHR capabilities;
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities);
  const SwapChainFit fit = FitSwapChain(capabilities, {surfaceWidth, surfaceHeight});
  surfaceWidth = fit.extent.width;
  surfaceHeight = fit.extent.height;
  bytesPerPixel = 4;
  // The window has no area now. The old chain is already destroyed and clearing the flag stops
  // drawing; a later ResizeWindow starts again from a new surface.
  if (surfaceWidth < 1 || surfaceHeight < 1) {
    frameFlags &= ~kSizedSurface;
    return 0;
  }
  frameFlags |= kSizedSurface;
  int code = CreateSwapChain(swapChainPresentMode);
  if (code == 0) code = CreateScreenObjects();
  // Comes after the new objects exist, because it leads back into ResizeWindow with the size just
  // taken.
  UpdateDeviceSize(0, 0);
  return code;
}

// A rebuild reads the window's size back through the display, which calls here with the size the
// swap chain has just taken: that is no new size.
int VulkanRenderer::ResizeWindow(void* moduleInstance, void* windowHandle, uint32_t width, uint32_t height) {
  // A chain in use is not remade here, as a frame may be in progress; the request waits for
  // ApplyPendingChanges.
  if (frameFlags & kSizedSurface) {
    rebuildRequested = 1;
    // With a chain of 800 by 600, a call with the same size keeps the mark, so a suboptimal chain
    // is not rebuilt again. 1024 by 768 clears it and allows one more try.
    if (width != surfaceWidth || height != surfaceHeight) suboptimalRebuilt = 0;
    return 0;
  }
  // No swap chain can be left on this surface: without the flag it was either destroyed by the
  // rebuild or never made.
  if (surface) vkDestroySurfaceKHR(instance, surface, nullptr);
  surface = VK_NULL_HANDLE;
  int code = CreateSurface(moduleInstance, windowHandle);
  if (code == 0 && (frameFlags & kSizedSurface)) code = RebuildSwapChain();
  RaiseValidationError();
  return code;
}

void VulkanRenderer::RequestSwapChainRebuild() { rebuildRequested = 1; }

// Ends the frame in a fixed order: the image is presented before ApplyPendingChanges, which may
// destroy the chain it belongs to. The validation check comes last because it can throw.
int VulkanRenderer::ForcePresent() {
  if (const int code = PresentFrame()) return code;
  ApplyPendingChanges();
  RaiseValidationError();
  return 0;
}

void VulkanRenderer::SetPresentMode(int mode) {
  // The cast also rejects negative values: -1 becomes 4294967295.
  if (uint32_t(mode) > 1) {
    Error("Invalid present mode, ust be 0 or 1");
    return;
  }
  // A waiting frame is presented before the mode changes, so it still goes out under the mode it
  // was drawn for.
  if (uint32_t(mode) != presentMode) ForcePresent();
  presentMode = uint32_t(mode);
}

// Only stores the wish; ApplyPendingChanges compares it with appliedVSync. Zero asks for immediate
// presentation and any other value for FIFO, so 1 and 2 lead to the same mode.
void VulkanRenderer::SetVSync(int interval) { vsync = uint32_t(interval); }

// Presents what is waiting, lets the GPU finish, then frees the chain before the surface, the
// order Vulkan requires. With the flag cleared, a later ResizeWindow makes a new surface.
void VulkanRenderer::DestroySurface() {
  PresentFrame();
  vkDeviceWaitIdle(device);
  DestroySwapChainObjects(true);
  if (surface) vkDestroySurfaceKHR(instance, surface, nullptr);
  surface = VK_NULL_HANDLE;
  frameFlags &= ~kSizedSurface;
  ReportMessage("Info", __FILE__, __LINE__, "Destroyed surface");
}

}  // namespace zyr
