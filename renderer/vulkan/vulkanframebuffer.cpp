// Frame buffers over images, the render passes they use, and the barriers of shadow maps.
#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {

// An undefined format leaves that attachment out. Option 0x1 keeps the depth and ends it in a
// layout shaders can read; option 0x2 skips the colour clear, which leaves the colour undefined
// until it is drawn over. On failure the pass is null and an error code is returned.
int VulkanRenderer::CreateRenderPass(VkFormat colour, VkFormat depth, uint32_t options, VkRenderPass* pass) {
  VkAttachmentDescription attachments[2] = {};
  uint32_t count = 0;
  VkAttachmentReference depthReference{0, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
  VkAttachmentReference colourReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  if (depth != VK_FORMAT_UNDEFINED) {
    VkAttachmentDescription& attachment = attachments[count];
    attachment.format = depth;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = options & 0x1 ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // Starting from UNDEFINED lets the image arrive in whatever layout it has, at the price of its
    // old contents.
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout =
        options & 0x1 ? VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL : VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    // Depth takes index 0 and pushes colour to 1 when both are present. CreateFrameBuffer fills
    // its views in the same order, and the two must stay in step.
    depthReference.attachment = count++;
    subpass.pDepthStencilAttachment = &depthReference;
  }
  if (colour != VK_FORMAT_UNDEFINED) {
    VkAttachmentDescription& attachment = attachments[count];
    attachment.format = colour;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = options & 0x2 ? VK_ATTACHMENT_LOAD_OP_DONT_CARE : VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    colourReference.attachment = count++;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colourReference;
  }
  VkRenderPassCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
  info.attachmentCount = count;
  info.pAttachments = attachments;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  const VkResult result = vkCreateRenderPass(device, &info, nullptr, pass);
  if (result != VK_SUCCESS) {
    *pass = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateRenderPass error: %d", result);
    return kVulkanCreateRenderPass;
  }
  return 0;
}

// Any frame buffer already in the handle is deleted first. The new one is linked into the list and
// handed out before its images are checked, so after most errors the caller still holds a handle
// without a Vulkan frame buffer, which DeleteFrameBuffer and SweepFrameBuffers accept.
int VulkanRenderer::CreateFrameBuffer(RendererImage* colourHandle, RendererImage* depthHandle, int forceDepth,
                                      RendererFrameBuffer** handle) {
  if (!handle) return kRendererNullArgument;
  if (*handle) DeleteFrameBuffer(*handle);
  *handle = nullptr;
  auto* colour = static_cast<VulkanImage*>(colourHandle);
  auto* depth = static_cast<VulkanImage*>(depthHandle);
  auto* frameBuffer = new VulkanFrameBuffer;
  frameBuffer->next = frameBuffers;
  if (frameBuffers) frameBuffers->previous = frameBuffer;
  frameBuffers = frameBuffer;
  *handle = frameBuffer;
  frameBuffer->colourImage = colour;
  frameBuffer->depthImage = depth;

  // A depth image is made when the caller gave none but asked for depth, at the size of the colour
  // image. 32-bit float is tried first, and it is the depth format the check below accepts.
  if (!depth && forceDepth && colour) {
    uint32_t format = kImageFormatDepth16;
    for (uint32_t candidate : {kImageFormatDepth32F, kImageFormatDepth24})
      if (IsImageFormatSupported(candidate)) {
        format = candidate;
        break;
      }
    RendererImage* made = nullptr;
    if (const int result = CreateDepthImage2D(format, colour->width, colour->height, VulkanImage::kAttachmentOnly, &made))
      return result;
    depth = frameBuffer->depthImage = static_cast<VulkanImage*>(made);
    // Makes DeleteFrameBuffer delete this depth image too; a depth image passed in by the caller
    // is left alone.
    frameBuffer->flags |= VulkanFrameBuffer::kOwnsDepth;
  }
  // Frame-buffer render passes exist for RGBA colour and 32-bit float depth only.
  if ((colour && colour->format != VK_FORMAT_R8G8B8A8_UNORM) || (depth && depth->format != VK_FORMAT_D32_SFLOAT &&
                                                                  (depth->flags & VulkanImage::kDepth))) {
    ReportMessage("Error", __FILE__, __LINE__, "Cannot render to an image of this format, render targets must be RGBA "
                                               "colour images or 32-bit float depth images");
    return kRendererUnusable;
  }
  VkImageView views[2];
  uint32_t viewCount = 0;
  if (depth) {
    // A colour image passed as depth gets past the format check above, which looks at the depth
    // format only of images flagged kDepth, and is caught here with its own message.
    if (!(depth->flags & VulkanImage::kDepth)) {
      ReportMessage("Error", __FILE__, __LINE__,
                    "Cannot render depth to an image unless it was created with a depth format in CreateRenderImage");
      return kRendererUnusable;
    }
    frameBuffer->width = uint16_t(depth->width);
    frameBuffer->height = uint16_t(depth->height);
    // From here on UpdateSubImage2D refuses the image, so it cannot move on to another version
    // while this frame buffer holds the view of the present one.
    depth->Current()->flags |= VulkanImageVersion::kRenderTarget;
    views[viewCount++] = depth->Current()->attachmentView;
  }
  if (colour) {
    if (!(colour->flags & VulkanImage::kRenderTarget)) {
      ReportMessage("Error", __FILE__, __LINE__,
                    "Vulkan does not support rendering to loaded images, only images create with CreateRenderImage can "
                    "be used with SetRenderToImage");
      return kRendererUnusable;
    }
    // With both images present the colour size replaces the depth size. Vulkan needs each
    // attachment to be at least as large as the frame buffer, so the depth image must not be
    // smaller than the colour image.
    frameBuffer->width = uint16_t(colour->width);
    frameBuffer->height = uint16_t(colour->height);
    colour->Current()->flags |= VulkanImageVersion::kRenderTarget;
    views[viewCount++] = colour->Current()->attachmentView;
  }
  // The chosen table entry must have the same attachments as views: depth alone, colour alone, or
  // depth then colour. An owned depth image and a caller's one use different entries.
  frameBuffer->renderPassIndex = !colour                                              ? kPassDepthOnly
                                 : !depth                                             ? kPassColourOnly
                                 : frameBuffer->flags & VulkanFrameBuffer::kOwnsDepth ? kPassOwnDepth
                                                                                      : kPassCallerDepth;
  const VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO, nullptr, 0,
                                     renderPasses[frameBuffer->renderPassIndex], viewCount, views,
                                     frameBuffer->width, frameBuffer->height, 1};
  const VkResult result = vkCreateFramebuffer(device, &info, nullptr, &frameBuffer->framebuffer);
  if (result != VK_SUCCESS) {
    frameBuffer->framebuffer = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateFramebuffer error: %d", result);
    return kVulkanCreateFramebuffer;
  }
  RaiseValidationError();
  return 0;
}

// Only marks the frame buffer; SweepFrameBuffers frees it once a frame has passed without it. A
// bound one is unbound first, which ends its render pass. Null is accepted and does nothing.
int VulkanRenderer::DeleteFrameBuffer(RendererFrameBuffer* handle) {
  auto* frameBuffer = static_cast<VulkanFrameBuffer*>(handle);
  if (!frameBuffer) return 0;
  if (frameBuffer == boundFrameBuffer) BindFrameBuffer(nullptr, nullptr);
  if ((frameBuffer->flags & VulkanFrameBuffer::kOwnsDepth) && frameBuffer->depthImage)
    DeleteImage(frameBuffer->depthImage, 0);
  frameBuffer->flags |= VulkanFrameBuffer::kDeleted;
  return 0;
}

// Moves the use flags on by one frame and frees what was deleted. A frame buffer used and deleted
// in the same frame survives the first sweep, where it turns from kUsedThisFrame to
// kUsedLastFrame, and is destroyed in the second if it was not used again.
void VulkanRenderer::SweepFrameBuffers() {
  for (VulkanFrameBuffer* frameBuffer = frameBuffers; frameBuffer;) {
    // Read before the entry may be deleted below.
    VulkanFrameBuffer* next = frameBuffer->next;
    const bool used = frameBuffer->flags & VulkanFrameBuffer::kUsedThisFrame;
    frameBuffer->flags &= uint16_t(~(VulkanFrameBuffer::kUsedThisFrame | VulkanFrameBuffer::kUsedLastFrame));
    if (used) frameBuffer->flags |= VulkanFrameBuffer::kUsedLastFrame;
    if ((frameBuffer->flags & VulkanFrameBuffer::kDeleted) && !used) {
      // Null when CreateFrameBuffer failed part-way; the record still has to be unlinked and
      // deleted.
      if (frameBuffer->framebuffer) vkDestroyFramebuffer(device, frameBuffer->framebuffer, nullptr);
      if (frameBuffer->previous) frameBuffer->previous->next = next;
      else frameBuffers = next;
      if (next) next->previous = frameBuffer->previous;
      delete frameBuffer;
    }
    frameBuffer = next;
  }
}

// Ends the open render pass on a change of target, while boundFrameBuffer still names the old one.
// Binding the same target again keeps the pass going. No new pass is begun here.
int VulkanRenderer::BindFrameBuffer(void*, RendererFrameBuffer* frameBuffer) {
  auto* target = static_cast<VulkanFrameBuffer*>(frameBuffer);
  if (target != boundFrameBuffer) EndRenderPass();
  boundFrameBuffer = target;
  return 0;
}

// Without this mark BeginShadowMap and EndShadowMap do nothing for the frame buffer.
void VulkanRenderer::SetFrameBufferShadowMap(RendererFrameBuffer* frameBuffer) {
  if (frameBuffer) static_cast<VulkanFrameBuffer*>(frameBuffer)->flags |= VulkanFrameBuffer::kShadowMap;
}

namespace {

// Null for a null handle, for a frame buffer not marked as a shadow map and for one without depth,
// so callers need a single test.
VulkanImage* ShadowDepth(RendererFrameBuffer* handle) {
  auto* frameBuffer = static_cast<VulkanFrameBuffer*>(handle);
  return frameBuffer && (frameBuffer->flags & VulkanFrameBuffer::kShadowMap) ? frameBuffer->depthImage : nullptr;
}

}  // namespace

// Readies the depth image for being drawn to, in the current frame slot's draw commands.
// EndShadowMap must follow before shaders sample the map.
void VulkanRenderer::BeginShadowMap(RendererFrameBuffer* frameBuffer) {
  if (VulkanImage* depth = ShadowDepth(frameBuffer)) TransitionImage(drawCommands[frameSlot], depth, kLayoutRendered);
}

void VulkanRenderer::EndShadowMap(RendererFrameBuffer* frameBuffer) {
  if (VulkanImage* depth = ShadowDepth(frameBuffer)) TransitionImage(drawCommands[frameSlot], depth, kLayoutSampled);
}

// Null maps are skipped, so fewer than four cascades can be passed.
void VulkanRenderer::BeginShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2,
                                           RendererFrameBuffer* map3, RendererFrameBuffer* map4) {
  for (RendererFrameBuffer* map : {map1, map2, map3, map4}) BeginShadowMap(map);
}

void VulkanRenderer::EndShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2,
                                         RendererFrameBuffer* map3, RendererFrameBuffer* map4) {
  for (RendererFrameBuffer* map : {map1, map2, map3, map4}) EndShadowMap(map);
}

}  // namespace zyr
