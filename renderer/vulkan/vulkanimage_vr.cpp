// Images handed to an outside VR runtime.
#include "core/apperrors.h"
#include "zyr.h"
#include "zyrvulkan.h"

namespace zyr {

// Keeps the VR flag and vrImages in step; a null image is ignored.
void VulkanRenderer::SetVRImage(VulkanImage* image, int on) {
  if (!image) return;
  if (on) {
    // The refusal comes before any change, so the flags and the list stay as they were.
    if (image->flags & VulkanImage::kMipmapped) {
      Error("Cannot enable VR mode on this image as it contains mipmaps");
      return;
    }
    image->flags |= VulkanImage::kVR;
    vrImages.Add(image);
    return;
  }
  image->flags &= ~VulkanImage::kVR;
  // Counting down removes entries without skipping one, ends at once on an empty list, and takes
  // out repeated entries too.
  for (uint32_t i = vrImages.GetCount(); i-- > 0;)
    if (vrImages.GetItem(i) == image) vrImages.RemoveAt(i);
}

void VulkanRenderer::ResetVRImages() {
  if (frameFlags & kPassOpen) {
    Error("Cannot reset VR images in the middle of a render, please use SetRenderToImage to end the current render "
          "pass and then reset the image data before doing any new rendering");
    return;
  }
  for (uint32_t i = 0; i < vrImages.GetCount(); ++i) {
    VulkanImage* image = vrImages.GetItem(i);
    // An image without a current entry counts as kLayoutNoContent, so a null Current() is not
    // dereferenced.
    const uint32_t state = image->Current() ? image->Current()->layoutState : kLayoutNoContent;
    if (state >= kLayoutRendered) TransitionImage(drawCommands[frameSlot], image, kLayoutSampled);
  }
}

// Needs the VR flag set beforehand and no open render pass; either failure is reported and gives
// null before the image is touched.
const VulkanVRImageData* VulkanRenderer::GetVRImageData(VulkanImage* image) {
  if (!image || !(image->flags & VulkanImage::kVR)) {
    Error("Failed to get VR image data, it has not been set as a VR image");
    return nullptr;
  }
  if (frameFlags & kPassOpen) {
    Error("Cannot get VR image data in the middle of a render, please use SetRenderToImage to end the current render "
          "pass and then get the image data before doing any new rendering");
    return nullptr;
  }
  TransitionImage(drawCommands[frameSlot], image, kLayoutTransferSource);
  // Allocated on first use and overwritten by later calls, so a pointer handed out earlier shows
  // the newest values.
  if (!image->vrData) image->vrData = new VulkanVRImageData;
  *image->vrData = {image->Current()->image, device, physicalDevice, instance, graphicsQueue, uint32_t(graphicsFamily),
                    image->width, image->height, image->format, 1};
  return image->vrData;
}

}  // namespace zyr
