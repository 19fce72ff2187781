// The commands that mark engine images for an outside VR runtime and hand it the Vulkan image
// behind one.
#include <cstdint>

#include "core/apperrors.h"
#include "images/cimage.h"
#include "core/registries.h"
#include "vulkan/zyrvulkan.h"
#include "zyr.h"

namespace zyr {
namespace {

// The identifier is checked before the cast, so any other renderer, or none, gives null.
VulkanRenderer* ActiveVulkanRenderer() {
  Renderer* renderer = GetRenderer();
  return renderer && renderer->GetIdentifier() == kRendererVulkan ? static_cast<VulkanRenderer*>(renderer) : nullptr;
}

// The image must not be null, and the cast holds only while the Vulkan renderer is active, so
// callers settle both first.
VulkanImage* RootVulkanImage(cImage* image) { return static_cast<VulkanImage*>(image->GetRoot()->GetRendererImage()); }

}  // namespace

// The image is looked up before the renderer, so an unknown id is reported as an error under any
// renderer.
void SetVRImage(uint32_t id, int on) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to set VR image %d, image does not exist", int(id));
    return;
  }
  VulkanRenderer* renderer = ActiveVulkanRenderer();
  if (!renderer) {
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to set VR image %d, the current renderer is not Vulkan",
                  int(id));
    return;
  }
  renderer->SetVRImage(RootVulkanImage(image), on);
}

void ResetVRImages() {
  VulkanRenderer* renderer = ActiveVulkanRenderer();
  // Returning here keeps the null renderer from being used below.
  if (!renderer) return Warning("Failed to reset VR images, the current renderer is not Vulkan");
  renderer->ResetVRImages();
}

// Hands the renderer's image data out as a plain integer. Both failures are reported and give 0,
// which callers can test for.
uintptr_t GetVulkanVRImageID(uint32_t id) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get Vulkan VR image %d, image does not exist", int(id));
    return 0;
  }
  VulkanRenderer* renderer = ActiveVulkanRenderer();
  if (!renderer) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get Vulkan VR image %d, the current renderer is not Vulkan",
                  int(id));
    return 0;
  }
  return reinterpret_cast<uintptr_t>(renderer->GetVRImageData(RootVulkanImage(image)));
}

}  // namespace zyr
