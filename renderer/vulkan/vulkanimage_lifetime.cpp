// Images over their life: deletion, the per-frame sweep that ages versions and uploads, and the
// destruction of a record.
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Ages image records once per sweep and frees those that have gone unused. DeleteImage only marks
// an image; SweepImages moves its versions, uploads and copies one step along, drops the finished
// ones, and hands a marked image to DestroyImage once a sweep finds nothing on it used or pending.
// A frame that was not submitted leaves uploads and copies pending, so that a later one can still
// record them. DestroyImage frees what the image owns and unlinks it from the renderer's lists.
void DestroyVersion(VkDevice device, VmaAllocator allocator, VulkanImageVersion* version) {
  // The views refer to the image, so they go before it.
  if (version->sampledView) vkDestroyImageView(device, version->sampledView, nullptr);
  if (version->attachmentView) vkDestroyImageView(device, version->attachmentView, nullptr);
  vmaDestroyImage(allocator, version->image, version->allocation);
  delete version;
}

void DestroyUpload(VmaAllocator allocator, VulkanImageUpload* upload) {
  // An upload with a buffer is also mapped, and VMA wants the mapping undone before the allocation
  // is freed.
  if (upload->buffer) {
    vmaUnmapMemory(allocator, upload->allocation);
    vmaDestroyBuffer(allocator, upload->buffer, upload->allocation);
  }
  delete upload;
}

// Pending becomes submitted (when the frame was), submitted free, free idle; idle records go. True
// while one is in flight or pending.
bool AgeUploads(VmaAllocator allocator, cArray<VulkanImageUpload>& uploads, bool submitted) {
  bool inFlight = false;
  for (uint32_t i = 0; i < uploads.GetCount();) {
    VulkanImageUpload* upload = uploads.GetItem(i);
    if (upload->state == VulkanImageUpload::kIdle) {
      DestroyUpload(allocator, upload);
      // The next record moves into slot i, so i does not advance.
      uploads.RemoveAt(i);
      continue;
    }
    if (upload->state == VulkanImageUpload::kPending) inFlight = true;
    // The step relies on the enum's order. If each frame is submitted, a pending record goes 1, 2,
    // 3, 4 over three sweeps and is destroyed by the fourth.
    if (submitted || upload->state != VulkanImageUpload::kPending) ++upload->state;
    ++i;
  }
  return inFlight;
}

// Walks backward so that a removal cannot skip an entry, and takes out duplicates too.
void Remove(cArray<VulkanImage>& list, const VulkanImage* image) {
  for (uint32_t i = list.GetCount(); i-- > 0;)
    if (list.GetItem(i) == image) list.RemoveAt(i);
}

// Used this frame becomes in flight, in flight free, free idle. False for an idle version, which may go.
bool AgeVersion(VulkanImageVersion* version, bool& inFlight) {
  constexpr uint32_t kAges = VulkanImageVersion::kUsedThisFrame | VulkanImageVersion::kInFlight |
                             VulkanImageVersion::kFree | VulkanImageVersion::kIdle;
  uint32_t flags = version->flags & ~VulkanImageVersion::kRenderedLastFrame;
  if (flags & VulkanImageVersion::kRenderedThisFrame)
    flags = (flags & ~VulkanImageVersion::kRenderedThisFrame) | VulkanImageVersion::kRenderedLastFrame;
  const uint32_t age = flags & kAges;
  flags &= ~kAges;
  // The youngest age wins: used and in flight together count as used. A version with no age flag
  // gets none here, so it does not turn idle.
  if (age & VulkanImageVersion::kUsedThisFrame) {
    flags |= VulkanImageVersion::kInFlight;
    inFlight = true;
  } else if (age & VulkanImageVersion::kInFlight) {
    flags |= VulkanImageVersion::kFree;
  } else if (age & (VulkanImageVersion::kFree | VulkanImageVersion::kIdle)) {
    flags |= VulkanImageVersion::kIdle;
  }
  version->flags = flags;
  return !(age & VulkanImageVersion::kIdle);
}

}  // namespace

int VulkanRenderer::DeleteImage(RendererImage* handle, int) {
  // A null handle is ignored, and marking twice changes nothing.
  if (auto* image = static_cast<VulkanImage*>(handle)) image->flags |= VulkanImage::kDeleted;
  return 0;
}

void VulkanRenderer::SweepImages(bool submitted) {
  for (VulkanImage* image = images; image;) {
    // DestroyImage may free this image below, so its successor is read first.
    VulkanImage* next = image->next;
    bool inFlight = false;
    for (uint32_t i = 0; i < image->versions.GetCount();) {
      VulkanImageVersion* version = image->versions.GetItem(i);
      // After a dropped frame a pending copy may still name a spare version: it stays.
      if (!AgeVersion(version, inFlight) && submitted && i != image->currentVersion && image->versions.GetCount() > 1) {
        DestroyVersion(device, allocator, version);
        image->versions.RemoveAt(i);
        // Later versions shift down one place: with current 2, dropping version 0 makes it 1.
        if (image->currentVersion > i) --image->currentVersion;
        continue;
      }
      ++i;
    }
    if (AgeUploads(allocator, image->partialUploads, submitted)) inFlight = true;
    if (AgeUploads(allocator, image->wholeUploads, submitted)) inFlight = true;
    for (uint32_t i = 0; i < image->imageCopies.GetCount();) {
      VulkanImageCopy* copy = image->imageCopies.GetItem(i);
      if (copy->state == VulkanImageCopy::kDone) {
        delete copy;
        image->imageCopies.RemoveAt(i);
        continue;
      }
      if (copy->state == VulkanImageCopy::kPending) inFlight = true;
      if (submitted || copy->state != VulkanImageCopy::kPending) ++copy->state;
      ++i;
    }
    if (inFlight) image->flags |= VulkanImage::kInFlight;
    else image->flags &= ~VulkanImage::kInFlight;
    // A version used in the frame just ended holds the image for this sweep; if it is not used
    // again, the next sweep destroys the image.
    if ((image->flags & VulkanImage::kDeleted) && !inFlight) DestroyImage(image);
    image = next;
  }
}

// Frees the records whatever their state, so the device must be done with them. The sampler stays,
// since other images may share it through the cache.
void VulkanRenderer::DestroyImage(VulkanImage* image) {
  for (uint32_t i = 0; i < image->versions.GetCount(); ++i) DestroyVersion(device, allocator, image->versions.GetItem(i));
  for (cArray<VulkanImageUpload>* uploads : {&image->partialUploads, &image->wholeUploads})
    for (uint32_t i = 0; i < uploads->GetCount(); ++i) DestroyUpload(allocator, uploads->GetItem(i));
  for (uint32_t i = 0; i < image->imageCopies.GetCount(); ++i) delete image->imageCopies.GetItem(i);
  if (image->previous) image->previous->next = image->next;
  else images = image->next;
  if (image->next) image->next->previous = image->previous;
  Remove(pendingImageTransfers, image);
  Remove(vrImages, image);
  delete image->vrData;
  delete image;
}

}  // namespace zyr
