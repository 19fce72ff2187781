// The choices the Vulkan renderer makes from what the implementation offers, as plain functions
// over the offered lists: the physical device, its queue families, the surface format, the
// present mode and the swap chain's fit to the surface, and the extension names the engine's
// extension commands collect.
#pragma once

#include <cstdint>

#include <winapi/winapi_vulkan.h>

#include "core/carray.h"

namespace zyr {

class ZYRString;

// The first device that is not a CPU device; with allowCpu a CPU device is taken when there is
// no other. -1 when there is none.
int ChoosePhysicalDevice(const VkPhysicalDeviceType* types, uint32_t count, bool allowCpu);

// graphics: the last family with the graphics bit. transfer: the last transfer-only family; else
// the last family with the transfer bit other than the graphics one; else the last with the
// transfer bit; else the graphics family. Both -1 without a graphics family.
struct QueueFamilies {
  int32_t graphics = -1;
  int32_t transfer = -1;
};
QueueFamilies ChooseQueueFamilies(const VkQueueFamilyProperties* families, uint32_t count);

// The first B8G8R8A8 or R8G8B8A8 unorm format in the surface's order; false when there is none.
bool ChooseSurfaceFormat(const VkSurfaceFormatKHR* formats, uint32_t count, VkSurfaceFormatKHR& chosen);

// Immediate (0) asks for mailbox. The wanted mode when offered; mailbox falls back to immediate;
// everything falls back to FIFO.
VkPresentModeKHR ChoosePresentMode(VkPresentModeKHR requested, const VkPresentModeKHR* offered, uint32_t count);

// Three images, the identity transform and opaque alpha, each brought within what the surface
// supports; the extent is the surface's current one, or the wanted size within its limits when
// the surface leaves it to the swap chain.
struct SwapChainFit {
  uint32_t imageCount;
  VkSurfaceTransformFlagBitsKHR transform;
  VkCompositeAlphaFlagBitsKHR compositeAlpha;
  VkExtent2D extent;
};
SwapChainFit FitSwapChain(const VkSurfaceCapabilitiesKHR& capabilities, VkExtent2D wanted);

// Splits text at spaces (empty tokens count) and appends each token not yet in the list. Device
// lists drop "VK_NV_dedicated_allocation" and take the KHR names of the NV external-memory ones.
void AddExtensionRequests(cArray<ZYRString>& list, const char* text, bool device);

}  // namespace zyr
