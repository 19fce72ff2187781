// The command that hands an outside VR runtime the Vulkan image behind an engine image.
#include <cstdint>

#include "core/apperrors.h"
#include "images/cimage.h"
#include "core/registries.h"
#include "vulkan/zyrvulkan.h"
#include "zyr.h"

namespace zyr {

uintptr_t GetVulkanVRImageID(uint32_t id) {
  cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get Vulkan VR image %d, image does not exist", int(id));
    return 0;
  }
  Renderer* renderer = GetRenderer();
  if (!renderer || renderer->GetIdentifier() != kRendererVulkan) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to get Vulkan VR image %d, the current renderer is not Vulkan",
                  int(id));
    return 0;
  }
  auto* vulkanImage = static_cast<VulkanImage*>(image->GetRoot()->GetRendererImage());
  return reinterpret_cast<uintptr_t>(static_cast<VulkanRenderer*>(renderer)->GetVRImageData(vulkanImage));
}

}  // namespace zyr
