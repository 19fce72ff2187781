// Images on the device: layout transitions, the recording of staged uploads and copies, and
// mipmap generation.
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Records the barriers, copies and blits that bring image content onto the device and leave it
// ready for sampling. Describe turns a layout state into Vulkan terms, Barrier applies a pair of
// them to some mip levels, and a version's layoutState and definedLevels carry the result to the
// next command. RecordImageTransfers takes whole uploads first, then copies between versions, then
// partial uploads, and generates mipmaps last. FinishRenderTarget does the same closing step for a
// rendered image. Since states change while commands are recorded, recording order must match
// execution order.
struct StateBarrier {
  VkImageLayout layout;
  VkAccessFlags access;
  VkPipelineStageFlags sourceStage, destinationStage;
};

StateBarrier Describe(uint32_t state, bool depth) {
  switch (state) {
    case kLayoutSampled:
      return {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
              VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT};
    // Shares its layout with kLayoutSampled, but names the attachment writes, so that a barrier
    // from it waits for the render pass output rather than for shader reads.
    case kLayoutRendered:
      if (depth)
        return {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
                VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT,
                VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT};
      return {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
              VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT};
    case kLayoutTransferDestination:
      return {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
              VK_PIPELINE_STAGE_TRANSFER_BIT};
    case kLayoutTransferSource:
      return {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
              VK_PIPELINE_STAGE_TRANSFER_BIT};
    default:
      // No content means nothing to wait for and nothing to keep: an undefined old layout lets the
      // device discard the pixels.
      return {VK_IMAGE_LAYOUT_UNDEFINED, 0, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT};
  }
}

VkImageAspectFlags Aspect(const VulkanImage* image) {
  return image->flags & VulkanImage::kDepth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// One barrier over levels [first, first + count) of a version. A level the device never wrote
// starts undefined, whatever the state says.
void Barrier(VkCommandBuffer commands, const VulkanImage* image, VulkanImageVersion* version, uint32_t first,
             uint32_t count, uint32_t from, uint32_t to, uint32_t sourceFamily = VK_QUEUE_FAMILY_IGNORED,
             uint32_t destinationFamily = VK_QUEUE_FAMILY_IGNORED) {
  const bool depth = image->flags & VulkanImage::kDepth;
  // One bit per level: first 1 and count 3 give 7 shifted left by 1, or 0xE. Shifting a 32-bit
  // value by 32 is undefined, hence the separate case for large counts.
  const uint32_t levels = (count >= 32 ? ~0u : (1u << count) - 1) << first;
  // One unwritten level makes the whole range start undefined, which may discard the others, so a
  // range should not mix written and unwritten levels whose content matters.
  const bool defined = (version->definedLevels & levels) == levels;
  const StateBarrier source = Describe(defined ? from : kLayoutNoContent, depth);
  const StateBarrier destination = Describe(to, depth);
  VkImageMemoryBarrier barrier{};
  barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
  barrier.srcAccessMask = source.access;
  barrier.dstAccessMask = destination.access;
  barrier.oldLayout = source.layout;
  // For kLayoutRendered the barrier only orders access and keeps the layout it finds, so callers
  // should come from a state that is already shader read-only.
  barrier.newLayout = to == kLayoutRendered ? source.layout : destination.layout;
  barrier.srcQueueFamilyIndex = sourceFamily;
  barrier.dstQueueFamilyIndex = destinationFamily;
  barrier.image = version->image;
  barrier.subresourceRange = {Aspect(image), first, count, 0, 1};
  vkCmdPipelineBarrier(commands, source.sourceStage, destination.destinationStage, 0, 0, nullptr, 0, nullptr, 1,
                       &barrier);
  // From here on the levels count as written, and the next barrier on them trusts the state it is
  // given.
  version->definedLevels |= levels;
}

}  // namespace

void VulkanRenderer::TransitionImage(VkCommandBuffer commands, VulkanImage* image, uint32_t state) {
  VulkanImageVersion* version = image->Current();
  // An equal state records nothing, not even a memory dependency.
  if (!version || version->layoutState == state) return;
  // Without content there is nothing to read, so only a write by transfer may come first.
  if (version->layoutState == kLayoutNoContent && state != kLayoutTransferDestination) return;
  // Only level 0 changes layout, although layoutState is kept for the version as a whole.
  Barrier(commands, image, version, 0, 1, version->layoutState, state);
  version->layoutState = state;
  version->flags |= VulkanImageVersion::kUsedThisFrame;  // the recorded barrier refers to it
}

namespace {

// Levels 1 and up from level 0, which is in transfer-source layout; every level ends sampled.
void BlitMipmaps(VkCommandBuffer commands, const VulkanImage* image, VulkanImageVersion* version) {
  // There must be at least two levels, as a barrier over zero levels is not valid. The blits name
  // the colour aspect, so this does not suit depth images.
  const uint32_t levels = image->mipLevels;
  // The old content of these levels is about to be replaced, so they start undefined.
  Barrier(commands, image, version, 1, levels - 1, kLayoutNoContent, kLayoutTransferDestination);
  int32_t width = int32_t(image->width), height = int32_t(image->height);
  for (uint32_t i = 1; i < levels; ++i) {
    // Halves each side but stops at 1: 8 by 2 gives 4 by 1, 2 by 1 and 1 by 1.
    const int32_t nextWidth = width > 1 ? width / 2 : 1, nextHeight = height > 1 ? height / 2 : 1;
    VkImageBlit blit{};
    blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, i - 1, 0, 1};
    blit.srcOffsets[1] = {width, height, 1};
    blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, i, 0, 1};
    blit.dstOffsets[1] = {nextWidth, nextHeight, 1};
    vkCmdBlitImage(commands, version->image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, version->image,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
    // Level i - 1 has served as source and is finished. Level i, just written, becomes the source
    // of the next round; the last level has no such round and is settled after the loop.
    Barrier(commands, image, version, i - 1, 1, kLayoutTransferSource, kLayoutSampled);
    if (i + 1 < levels) Barrier(commands, image, version, i, 1, kLayoutTransferDestination, kLayoutTransferSource);
    width = nextWidth;
    height = nextHeight;
  }
  Barrier(commands, image, version, levels - 1, 1, kLayoutTransferDestination, kLayoutSampled);
  // Clearing the flag keeps the closing loop of RecordImageTransfers from generating the same
  // levels again.
  version->flags &= ~VulkanImageVersion::kNeedsMipmaps;
  version->layoutState = kLayoutSampled;
}

}  // namespace

// Call it after the render pass has ended, since blits are not allowed inside one. Without mip
// levels it acts on the current version, so the version passed in must be that one.
void VulkanRenderer::FinishRenderTarget(VulkanImage* image, VulkanImageVersion* version) {
  VkCommandBuffer commands = drawCommands[frameSlot];
  if (image->mipLevels > 1) {
    Barrier(commands, image, version, 0, 1, kLayoutRendered, kLayoutTransferSource);
    BlitMipmaps(commands, image, version);
  } else {
    TransitionImage(commands, image, kLayoutSampled);
  }
}

void VulkanRenderer::RecordImageTransfers(VulkanImage* image) {
  const uint32_t s = frameSlot;
  const bool separate = transferFamily != graphicsFamily;
  const bool generated = image->mipLevels > 1 && (image->flags & VulkanImage::kGenerateMipmaps);
  // If mipmaps follow, an uploaded level stays a transfer source for the blits, which saves a
  // round trip through the sampled layout.
  const uint32_t settled = generated ? kLayoutTransferSource : kLayoutSampled;
  auto copyIn = [&](VkCommandBuffer commands, const VulkanImageUpload* upload) {
    const VkBufferImageCopy region{0, 0, 0, {Aspect(image), upload->mipLevel, 0, 1},
                                   {int32_t(upload->x), int32_t(upload->y), 0}, {upload->width, upload->height, 1}};
    vkCmdCopyBufferToImage(commands, upload->buffer, upload->version->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                           &region);
  };
  auto settle = [&](VulkanImageVersion* version) {
    // Only marks the version, so several uploads to it in one frame cost a single mipmap pass.
    if (generated) version->flags |= VulkanImageVersion::kNeedsMipmaps;
    version->layoutState = settled;
  };

  for (uint32_t i = 0; i < image->wholeUploads.GetCount(); ++i) {
    VulkanImageUpload* upload = image->wholeUploads.GetItem(i);
    if (upload->state != VulkanImageUpload::kPending) continue;
    VulkanImageVersion* version = upload->version;
    // The upload replaces the level, so its old content no longer counts; the bits of other levels
    // stay.
    version->definedLevels &= ~(1u << upload->mipLevel);
    Barrier(imageTransferCommands[s], image, version, upload->mipLevel, 1, kLayoutNoContent, kLayoutTransferDestination);
    copyIn(imageTransferCommands[s], upload);
    if (separate) {
      // Ownership passes from the transfer family to the graphics family.
      Barrier(imageTransferCommands[s], image, version, upload->mipLevel, 1, kLayoutTransferDestination, settled,
              uint32_t(transferFamily), uint32_t(graphicsFamily));
      // With generated mipmaps the first use on the graphics side is a blit, which runs in the
      // transfer stage. One such image is enough to set this for the others too.
      imageWaitIncludesTransfer |= generated ? 1 : 0;
    }
    // With separate families this is the acquiring half of the handover and must repeat the
    // layouts and families of the release above. With one family it is the ordinary barrier after
    // the copy.
    Barrier(imageCommands[s], image, version, upload->mipLevel, 1, kLayoutTransferDestination, settled,
            separate ? uint32_t(transferFamily) : VK_QUEUE_FAMILY_IGNORED,
            separate ? uint32_t(graphicsFamily) : VK_QUEUE_FAMILY_IGNORED);
    settle(version);
  }

  for (uint32_t i = 0; i < image->imageCopies.GetCount(); ++i) {
    VulkanImageCopy* copy = image->imageCopies.GetItem(i);
    if (copy->state != VulkanImageCopy::kPending) continue;
    // The copy takes all levels, so levels still to be generated must exist in the source first.
    if (copy->source->flags & VulkanImageVersion::kNeedsMipmaps) BlitMipmaps(imageCommands[s], image, copy->source);
    // At this point a source with content is in the shader read-only layout, whether it was
    // uploaded or rendered.
    const uint32_t sourceState = copy->source->layoutState == kLayoutNoContent ? kLayoutNoContent : kLayoutSampled;
    // The destination is overwritten on all its levels, so its former content may be dropped.
    Barrier(imageCommands[s], image, copy->destination, 0, image->mipLevels, kLayoutNoContent,
            kLayoutTransferDestination);
    Barrier(imageCommands[s], image, copy->source, 0, image->mipLevels, sourceState, kLayoutTransferSource);
    uint32_t width = image->width, height = image->height;
    for (uint32_t level = 0; level < image->mipLevels; ++level) {
      const VkImageCopy region{{Aspect(image), level, 0, 1}, {0, 0, 0}, {Aspect(image), level, 0, 1}, {0, 0, 0},
                               {width, height, 1}};
      vkCmdCopyImage(imageCommands[s], copy->source->image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                     copy->destination->image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
      // Follows the same halving as the mip chain: 4 by 1 is followed by 2 by 1 and 1 by 1.
      width = width > 1 ? width / 2 : 1;
      height = height > 1 ? height / 2 : 1;
    }
    Barrier(imageCommands[s], image, copy->destination, 0, image->mipLevels, kLayoutTransferDestination, kLayoutSampled);
    Barrier(imageCommands[s], image, copy->source, 0, image->mipLevels, kLayoutTransferSource, kLayoutSampled);
    copy->destination->layoutState = copy->source->layoutState = kLayoutSampled;
  }

  // Partial uploads come after the copies, so that a piece meant for a new version lands on the
  // copied picture instead of being overwritten by it.
  for (uint32_t i = 0; i < image->partialUploads.GetCount(); ++i) {
    VulkanImageUpload* upload = image->partialUploads.GetItem(i);
    if (upload->state != VulkanImageUpload::kPending) continue;
    VulkanImageVersion* version = upload->version;
    // Level 0 of a version waiting for its mipmaps is still a transfer source.
    const bool waiting = upload->mipLevel == 0 && (version->flags & VulkanImageVersion::kNeedsMipmaps);
    // The old layout must be the true one, because the pixels around the piece have to survive.
    // With generated mipmaps, a first piece on level 0 finds it sampled and a second finds the
    // transfer source that settle left.
    Barrier(imageCommands[s], image, version, upload->mipLevel, 1, waiting ? kLayoutTransferSource : kLayoutSampled,
            kLayoutTransferDestination);
    copyIn(imageCommands[s], upload);
    Barrier(imageCommands[s], image, version, upload->mipLevel, 1, kLayoutTransferDestination, settled);
    settle(version);
  }

  // Runs once all uploads are in, so the smaller levels are made from the final level 0. Versions
  // whose levels were generated for a copy and not touched since are skipped.
  for (uint32_t i = 0; i < image->versions.GetCount(); ++i) {
    VulkanImageVersion* version = image->versions.GetItem(i);
    if (version->flags & VulkanImageVersion::kNeedsMipmaps) BlitMipmaps(imageCommands[s], image, version);
  }
}

}  // namespace zyr
