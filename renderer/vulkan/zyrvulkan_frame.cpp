// Frames: two slots of fences, semaphores and command buffers, the begin-drawing step, the
// submission, Swap and the per-frame sweep; clears, viewport and scissor.
#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Runs a frame loop over two slots, so that one can be recorded while the GPU still works on the
// other. Setup makes the synchronisation objects, command buffers and render passes and opens the
// first slot for recording. BeginDrawing opens a render pass on demand and acquires a swap chain
// image when the screen is the target. SubmitFrame closes the pass, records pending uploads and
// submits them ahead of the drawing. Swap calls it, flips frameSlot, waits for that slot's fence,
// sweeps deferred deletions and reopens the buffers; frameFlags carries the pass, clear and
// acquire state between these calls.
constexpr VkCommandBufferBeginInfo kOneTimeSubmit{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO, nullptr,
                                                  VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr};

VkResult AllocateCommands(VkDevice device, VkCommandPool pool, uint32_t count, VkCommandBuffer* commands) {
  const VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO, nullptr, pool,
                                         VK_COMMAND_BUFFER_LEVEL_PRIMARY, count};
  return vkAllocateCommandBuffers(device, &info, commands);
}

}  // namespace

// Yields null when both handles name the same buffer, so that loops over a slot's buffers skip the
// second mention. With a shared queue family the transfer entries are aliases of the graphics
// ones, and a buffer would otherwise be begun twice.
VkCommandBuffer VulkanRenderer::DistinctOr(VkCommandBuffer commands, VkCommandBuffer same) const {
  return commands == same ? VK_NULL_HANDLE : commands;
}

// Stops at the first error it checks and returns its code; what was made by then stays in the
// members for CleanUp. Pools must exist before their buffers, and BeginCommandBuffers comes last
// so that the renderer is left ready to record.
int VulkanRenderer::Setup() {
  maxImageSize = properties.limits.maxImageDimension2D;
  maxVertexUniformVectors = maxPixelUniformVectors = 16384;
  maxVaryingFloats = properties.limits.maxVertexOutputComponents;
  supportsDepthClamp = features.depthClamp ? 1 : 0;

  // Fences start signalled because Swap waits on a slot before its first submission: after the
  // first frame in slot 0 it waits on slot 1, which would otherwise never return.
  const VkFenceCreateInfo signalled{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO, nullptr, VK_FENCE_CREATE_SIGNALED_BIT};
  const VkSemaphoreCreateInfo semaphore{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO, nullptr, 0};
  for (int slot = 0; slot < 2; ++slot) {
    vkCreateFence(device, &signalled, nullptr, &frameFences[slot]);
    for (VkSemaphore* made : {&bufferTransferDone[slot], &imageTransferDone[slot], &imageAvailable[slot],
                              &renderFinished[slot]})
      vkCreateSemaphore(device, &semaphore, nullptr, made);
  }
  vkCreateFence(device, &signalled, nullptr, &oneTimeFence);
  // The reset flag lets a single buffer be reset, which vkBeginCommandBuffer does implicitly
  // whenever BeginCommandBuffers reopens a used one.
  VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO, nullptr,
                               VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT, uint32_t(graphicsFamily)};
  vkCreateCommandPool(device, &pool, nullptr, &commandPool);
  pool.queueFamilyIndex = uint32_t(transferFamily);
  vkCreateCommandPool(device, &pool, nullptr, &transferCommandPool);

  VkResult result = AllocateCommands(device, commandPool, 2, drawCommands);
  if (result == VK_SUCCESS) result = AllocateCommands(device, commandPool, 1, &oneTimeCommands);
  if (result == VK_SUCCESS) result = AllocateCommands(device, commandPool, 2, bufferCommands);
  if (result == VK_SUCCESS) result = AllocateCommands(device, commandPool, 2, imageCommands);
  // A command buffer can only be submitted to a queue of its pool's family, so a separate transfer
  // family needs buffers from its own pool.
  if (result == VK_SUCCESS && transferFamily != graphicsFamily) {
    result = AllocateCommands(device, transferCommandPool, 2, bufferTransferCommands);
    if (result == VK_SUCCESS) result = AllocateCommands(device, transferCommandPool, 2, imageTransferCommands);
  } else if (result == VK_SUCCESS) {
    // With one family both names hold the same handle, so upload copies and graphics-side commands
    // land in one buffer. Code that begins, ends or resets them must count it once.
    for (int slot = 0; slot < 2; ++slot) {
      bufferTransferCommands[slot] = bufferCommands[slot];
      imageTransferCommands[slot] = imageCommands[slot];
    }
  }
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkAllocateCommandBuffers error: %d", result);
    return kVulkanAllocateCommandBuffers;
  }

  // The rows below fill renderPasses[2] to renderPasses[8]. The first six form pairs that differ
  // only by 2 in options, and BeginDrawing steps from the first of a pair to the second when no
  // clear was asked, so partners must stay adjacent. The last row, depth only, has no partner.
  renderPasses[kScreenPassClear] = renderPasses[kScreenPassKeep] = VK_NULL_HANDLE;
  const struct {
    VkFormat colour, depth;
    uint32_t options;
  } passes[] = {
      {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_D32_SFLOAT, 0}, {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_D32_SFLOAT, 2},
      {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_D32_SFLOAT, 1}, {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_D32_SFLOAT, 3},
      {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_UNDEFINED, 0},  {VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_UNDEFINED, 2},
      {VK_FORMAT_UNDEFINED, VK_FORMAT_D32_SFLOAT, 1},
  };
  for (uint32_t i = 0; i < 7; ++i)
    if (const int code = CreateRenderPass(passes[i].colour, passes[i].depth, passes[i].options, &renderPasses[i + 2]))
      return code;

  // Alpha is zero as well, so the single texel is transparent black.
  const uint8_t black[4] = {0, 0, 0, 0};
  RendererImage* made = nullptr;
  if (const int code = CreateImage2D(kImageFormatRGBA8, 1, 1, black, 0, &made)) return code;
  defaultImage = static_cast<VulkanImage*>(made);
  if (frameFlags & kSizedSurface)
    if (const int code = CreateScreenObjects()) return code;
  const int code = BeginCommandBuffers();
  RaiseValidationError();
  return code;
}

// Opens five buffers for the current slot, or three when the queue families are shared. A buffer
// may not be begun while it is still executing, so the slot's fence must have been waited on
// first.
int VulkanRenderer::BeginCommandBuffers() {
  const uint32_t s = frameSlot;
  for (VkCommandBuffer commands :
       {bufferTransferCommands[s], imageTransferCommands[s], DistinctOr(bufferCommands[s], bufferTransferCommands[s]),
        DistinctOr(imageCommands[s], imageTransferCommands[s]), drawCommands[s]}) {
    if (!commands) continue;
    const VkResult result = vkBeginCommandBuffer(commands, &kOneTimeSubmit);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "vkBeginCommandBuffer error: %d", result);
      return kVulkanBeginCommandBuffer;
    }
  }
  return 0;
}

// Opens a pass on the bound frame buffer or on the screen, and does nothing if one is open. A
// return of 0 does not prove that a pass is open, since an outdated swap chain or an unsized
// surface gives 0 too; kPassOpen tells.
int VulkanRenderer::BeginDrawing() {
  if (frameFlags & kPassOpen) return 0;
  // Without a sized surface the frame is dropped: no pass begins, not even on a frame buffer, so
  // that no image is marked as drawn into by work that never runs.
  if (!(frameFlags & kSizedSurface)) return 0;
  const uint32_t s = frameSlot;
  // The screen image is acquired at most once per frame: coming back to the screen after drawing
  // into a frame buffer finds acquiredImage already set and reuses it.
  if (!boundFrameBuffer && acquiredImage < 0) {
    uint32_t index = 0;
    const VkResult result = vkAcquireNextImageKHR(device, swapChain, UINT64_MAX, imageAvailable[s], VK_NULL_HANDLE, &index);
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
      // No image and no signalled semaphore: the frame's screen drawing is dropped until the rebuild.
      ReportMessage("Warning", __FILE__, __LINE__, "Acquire: Swap chain image is out of date");
      rebuildRequested = 1;
      return 0;
    }
    // A suboptimal result still delivers an image and signals the semaphore, so the frame goes on
    // with it.
    if (result == VK_SUBOPTIMAL_KHR) {
      RebuildWhenSuboptimal();
    } else if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "vkAcquireNextImageKHR error: %d", result);
      return kVulkanAcquire;
    }
    acquiredImage = int32_t(index);
    // Kept apart from acquiredImage because the next submission clears it. After a Flush the image
    // is still held, but its semaphore has been consumed and must not be waited on again.
    frameFlags |= kImageAcquired;
  }

  VkRenderPassBeginInfo begin{};

  begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
  VkClearValue clears[2] = {};
  uint32_t clearCount = 0;
  const float* colour = clearColour;
  bool hasDepth = true, hasColour = true;
  if (VulkanFrameBuffer* target = boundFrameBuffer) {
    begin.renderArea.extent = {target->width, target->height};
    uint8_t pass = target->renderPassIndex;
    target->flags |= VulkanFrameBuffer::kUsedThisFrame;
    for (VulkanImage* image : {target->colourImage, target->depthImage}) {
      if (!image) continue;
      // Layout changes are recorded here, ahead of vkCmdBeginRenderPass, because a barrier inside
      // a pass cannot change an image's layout.
      if (image == target->colourImage || !(target->flags & VulkanFrameBuffer::kShadowMap))
        TransitionImage(drawCommands[s], image, kLayoutRendered);
      VulkanImageVersion* version = image->Current();
      version->flags |= VulkanImageVersion::kRenderedThisFrame | VulkanImageVersion::kUsedThisFrame;
      version->layoutState = kLayoutRendered;
    }
    // Without a requested clear the index moves to the pair's second pass: a target with index 2
    // uses renderPasses[2] to clear and renderPasses[3] otherwise. The request is then used up, so
    // the next pass on this target does not clear unless asked again.
    if (!(target->flags & VulkanFrameBuffer::kClearAsked) && pass != kPassDepthOnly) ++pass;
    target->flags &= uint16_t(~VulkanFrameBuffer::kClearAsked);
    begin.renderPass = renderPasses[pass];
    begin.framebuffer = target->framebuffer;
    colour = target->clearColour;
    hasDepth = target->depthImage != nullptr;
    hasColour = target->colourImage != nullptr;
  } else {
    begin.renderArea.extent = {surfaceWidth, surfaceHeight};
    begin.framebuffer = screenFrameBuffers[acquiredImage];
    begin.renderPass = renderPasses[frameFlags & kClearScreen ? kScreenPassClear : kScreenPassKeep];
    frameFlags &= ~kClearScreen;
  }
  // Vulkan matches clear values to attachments by index, so depth takes index 0 and colour index
  // 1; without depth, colour moves to index 0. Reversed depth has its far end at 0, hence the 0.0
  // clear.
  if (hasDepth) clears[clearCount++].depthStencil = {reversedDepth ? 0.0f : 1.0f, 0};
  if (hasColour) clears[clearCount++].color = {{colour[0], colour[1], colour[2], colour[3]}};
  begin.clearValueCount = clearCount;
  begin.pClearValues = clears;
  vkCmdBeginRenderPass(drawCommands[s], &begin, VK_SUBPASS_CONTENTS_INLINE);
  // No pipeline is taken over from the previous pass.
  boundPipeline = VK_NULL_HANDLE;
  frameFlags |= kPassOpen;
  return 0;
}

// Closes the open pass and prepares a frame buffer's images for sampling. It reads
// boundFrameBuffer to find them, so it must run before the binding changes to another target.
void VulkanRenderer::EndRenderPass() {
  if (!(frameFlags & kPassOpen)) return;
  vkCmdEndRenderPass(drawCommands[frameSlot]);
  frameFlags &= ~kPassOpen;
  VulkanFrameBuffer* target = boundFrameBuffer;
  if (!target) return;
  for (VulkanImage* image : {target->colourImage, target->depthImage}) {
    if (!image) continue;
    const bool depth = image == target->depthImage;
    // A depth image the frame buffer owns gets no transition to the sampled layout.
    if (depth && (target->flags & VulkanFrameBuffer::kOwnsDepth)) continue;
    // An image with mipmaps goes through FinishRenderTarget in place of the plain transition.
    if (image->flags & VulkanImage::kGenerateMipmaps) FinishRenderTarget(image, image->Current());
    else if (!depth || !(target->flags & VulkanFrameBuffer::kShadowMap))
      TransitionImage(drawCommands[frameSlot], image, kLayoutSampled);
  }
}

// Ends the current slot's recording and submits it, leaving frameSlot as it was. The pass is
// closed first, since a command buffer cannot be ended inside one. A non-zero signal makes the
// submission signal renderFinished.
int VulkanRenderer::SubmitFrame(int signal) {
  const uint32_t s = frameSlot;
  const bool separate = transferFamily != graphicsFamily;
  EndRenderPass();

  bool buffersRecorded = false;
  for (uint32_t i = 0; i < pendingBufferTransfers.GetCount(); ++i) {
    VulkanVertices* vertices = pendingBufferTransfers.GetItem(i);
    // The flag decides, not the list: once an object's transfers are recorded, a second entry for
    // the same object is skipped.
    if (!(vertices->flags & VulkanVertices::kPendingTransfers)) continue;
    RecordBufferTransfers(vertices);
    vertices->flags &= ~VulkanVertices::kPendingTransfers;
    buffersRecorded = true;
  }
  pendingBufferTransfers.Clear();
  if (separate) {
    vkEndCommandBuffer(bufferTransferCommands[s]);
    // The semaphore is signalled only when there was something to copy, under the same condition
    // as the wait further down. A signal that nobody waits on would leave it signalled for its
    // next use.
    if (buffersRecorded) {
      const VkSubmitInfo transfer{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, 0, nullptr, nullptr, 1,
                                  &bufferTransferCommands[s], 1, &bufferTransferDone[s]};
      vkQueueSubmit(transferQueue, 1, &transfer, VK_NULL_HANDLE);
    }
  }

  bool imagesRecorded = false;
  for (uint32_t i = 0; i < pendingImageTransfers.GetCount(); ++i) {
    VulkanImage* image = pendingImageTransfers.GetItem(i);
    if (!(image->flags & VulkanImage::kPendingTransfers)) continue;
    RecordImageTransfers(image);
    image->flags &= ~VulkanImage::kPendingTransfers;
    imagesRecorded = true;
  }
  pendingImageTransfers.Clear();
  vkEndCommandBuffer(imageTransferCommands[s]);
  if (imagesRecorded && separate) {
    const VkSubmitInfo transfer{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, 0, nullptr, nullptr, 1, &imageTransferCommands[s],
                                1, &imageTransferDone[s]};
    vkQueueSubmit(transferQueue, 1, &transfer, VK_NULL_HANDLE);
  }

  VkResult result = vkEndCommandBuffer(drawCommands[s]);
  // Each buffer must be ended exactly once. With a shared family imageCommands is the buffer
  // already ended above as imageTransferCommands, while bufferCommands is still open because its
  // alias is ended only in the separate case.
  if (result == VK_SUCCESS && separate) result = vkEndCommandBuffer(imageCommands[s]);
  if (result == VK_SUCCESS) result = vkEndCommandBuffer(bufferCommands[s]);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkEndCommandBuffer error: %d", result);
    return kVulkanEndCommandBuffer;
  }

  // Three entries are the maximum: buffer uploads, image uploads and drawing, and for the waits
  // the two transfers and the acquired image. Uploads stand before the draw buffer because
  // submission order follows the array.
  VkCommandBuffer commands[3];
  uint32_t commandCount = 0;
  VkSemaphore waits[3];
  VkPipelineStageFlags waitStages[3];
  uint32_t waitCount = 0;
  if (buffersRecorded) {
    commands[commandCount++] = bufferCommands[s];
    if (separate) {
      waits[waitCount] = bufferTransferDone[s];
      // Only the listed stages are held back, so here vertex fetching waits for the copied data
      // while unrelated stages may start.
      waitStages[waitCount++] = VK_PIPELINE_STAGE_VERTEX_INPUT_BIT |
                                (bufferWaitIncludesTransfer ? VK_PIPELINE_STAGE_TRANSFER_BIT : 0);
    }
  }
  if (imagesRecorded) {
    commands[commandCount++] = imageCommands[s];
    if (separate) {
      waits[waitCount] = imageTransferDone[s];
      waitStages[waitCount++] = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT |
                                (imageWaitIncludesTransfer ? VK_PIPELINE_STAGE_TRANSFER_BIT : 0);
    }
  }
  commands[commandCount++] = drawCommands[s];
  if (frameFlags & kImageAcquired) {
    waits[waitCount] = imageAvailable[s];
    // Vertex work may run before the swap chain image is available; only writing colour has to
    // wait.
    waitStages[waitCount++] = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    frameFlags &= ~kImageAcquired;
  }
  const VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO, nullptr, waitCount, waits, waitStages, commandCount,
                            commands, signal ? 1u : 0u, &renderFinished[s]};

  // Data the previous frame may still read has changed, so that frame must finish before this
  // submission can run. A negative previousFrameSlot means there is no frame to wait for.
  if (imageChangedInFlight || bufferChangedInFlight) {
    if (previousFrameSlot >= 0) vkWaitForFences(device, 1, &frameFences[previousFrameSlot], VK_TRUE, UINT64_MAX);
    imageChangedInFlight = bufferChangedInFlight = 0;
  }
  // The reset is left until just before the submission that signals the fence again. The early
  // return above therefore leaves it signalled, and a later wait on this slot does not block.
  vkResetFences(device, 1, &frameFences[s]);
  result = vkQueueSubmit(graphicsQueue, 1, &submit, frameFences[s]);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkQueueSubmit error: %d", result);
    return kVulkanQueueSubmit;
  }
  return 0;
}

int VulkanRenderer::Swap() {
  const uint32_t s = frameSlot;
  if (!(frameFlags & kSizedSurface)) {
    // What was recorded is dropped; nothing is submitted or presented.
    for (VkCommandBuffer commands :
         {bufferTransferCommands[s], imageTransferCommands[s], DistinctOr(bufferCommands[s], bufferTransferCommands[s]),
          DistinctOr(imageCommands[s], imageTransferCommands[s]), drawCommands[s]}) {
      if (commands && vkResetCommandBuffer(commands, 0) != VK_SUCCESS) {
        ReportMessage("Error", __FILE__, __LINE__, "Failed to reset command buffer");
        return kRendererUnusable;
      }
    }
    // Staged uploads stay pending for the next submission; all else ages, so that nothing piles up
    // while frames are dropped.
    frameFlags &= ~(kPassOpen | kImageAcquired);
    // The slot is not flipped here, as nothing was submitted; the same buffers are opened again.
    vkWaitForFences(device, 1, &frameFences[s], VK_TRUE, UINT64_MAX);
    SweepDeferredDeletions(false);
    BeginCommandBuffers();
    RaiseValidationError();
    return 0;
  }

  // With presentMode 0 PresentFrame runs before this frame is submitted; with 1 it runs
  // afterwards, once presentImage has been set.
  if (presentMode == 0) PresentFrame();
  // Nothing has drawn to the screen yet, so a screen pass is opened here to acquire an image and
  // apply a pending clear. The frame buffer is unbound for this, since BeginDrawing would
  // otherwise target it, and is bound again afterwards.
  if (acquiredImage < 0) {
    VulkanFrameBuffer* bound = boundFrameBuffer;
    if (bound) BindFrameBuffer(nullptr, nullptr);
    BeginDrawing();
    if (bound) BindFrameBuffer(nullptr, bound);
  }
  // Without an acquired image no present will wait on renderFinished, so it is not signalled.
  const bool presenting = acquiredImage >= 0;
  const bool submitted = SubmitFrame(presenting ? 1 : 0) == 0;
  presentImage = submitted && presenting ? acquiredImage : -1;
  // Stored before the flip: once slot 0 is submitted, previousFrameSlot is 0 and recording goes on
  // in slot 1.
  previousFrameSlot = int32_t(frameSlot);
  acquiredImage = -1;
  frameSlot ^= 1;
  if (presentMode == 1 || rebuildRequested || vsync != appliedVSync) PresentFrame();
  // The slot's earlier submission must be finished before its buffers are begun again. This also
  // keeps the CPU from running more than one submitted frame ahead.
  vkWaitForFences(device, 1, &frameFences[frameSlot], VK_TRUE, UINT64_MAX);
  SweepDeferredDeletions();
  ApplyPendingChanges();
  BeginCommandBuffers();
  RaiseValidationError();
  return 0;
}

void VulkanRenderer::SweepDeferredDeletions(bool submitted) {
  SweepImages(submitted);
  SweepVertices(submitted);
  SweepFrameBuffers();
  SweepPipelines();
  SweepShaderBindings();
}

// Submits mid-frame, waits for the GPU and reopens the same slot. acquiredImage is kept, so the
// frame carries on; a screen pass opened next uses kScreenPassKeep unless a new clear is asked
// for, which preserves what was drawn.
void VulkanRenderer::Flush() {
  SubmitFrame(0);
  if (previousFrameSlot >= 0) vkWaitForFences(device, 1, &frameFences[previousFrameSlot], VK_TRUE, UINT64_MAX);
  SweepDeferredDeletions();
  vkWaitForFences(device, 1, &frameFences[frameSlot], VK_TRUE, UINT64_MAX);
  BeginCommandBuffers();
}

// Stores the colour and a request that BeginDrawing consumes when it opens a pass. For the screen
// it stops there, so the clear costs nothing until a screen pass begins.
void VulkanRenderer::ClearRenderTarget(float red, float green, float blue, float alpha) {
  float* colour = boundFrameBuffer ? boundFrameBuffer->clearColour : clearColour;
  colour[0] = red;
  colour[1] = green;
  colour[2] = blue;
  colour[3] = alpha;
  if (boundFrameBuffer) {
    boundFrameBuffer->flags |= VulkanFrameBuffer::kClearAsked;
    // Opening the pass now makes the clear happen even if nothing is drawn into the frame buffer
    // afterwards.
    BeginDrawing();
  } else {
    frameFlags |= kClearScreen;
  }
}

// Clears depth in the middle of a pass. vkCmdClearAttachments is valid only inside one, hence the
// early return, and the rectangle covers the whole target whatever the viewport and scissor are.
void VulkanRenderer::ClearDepthBuffer() {
  if (!(frameFlags & kPassOpen)) return;
  if (boundFrameBuffer && !boundFrameBuffer->depthImage) return;
  const uint32_t width = boundFrameBuffer ? boundFrameBuffer->width : surfaceWidth;
  const uint32_t height = boundFrameBuffer ? boundFrameBuffer->height : surfaceHeight;
  VkClearAttachment attachment{VK_IMAGE_ASPECT_DEPTH_BIT, 0, {}};
  // Must stay the same value as the depth clear in BeginDrawing, or the two kinds of clear would
  // disagree on what is farthest.
  attachment.clearValue.depthStencil = {reversedDepth ? 0.0f : 1.0f, 0};
  const VkClearRect rect{{{0, 0}, {width, height}}, 0, 1};
  vkCmdClearAttachments(drawCommands[frameSlot], 1, &attachment, 1, &rect);
}

// Only stores the rectangle, as SetViewport does; neither records a command here.
void VulkanRenderer::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  scissorX = x;
  scissorY = y;
  scissorWidth = width;
  scissorHeight = height;
}

void VulkanRenderer::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  viewportX = x;
  viewportY = y;
  viewportWidth = width;
  viewportHeight = height;
}

void VulkanRenderer::SetAntialiasMode(int mode) { antialiasMode = uint32_t(mode); }

int VulkanRenderer::IsRenderPassActive() { return frameFlags & kPassOpen ? 1 : 0; }

}  // namespace zyr
