/*
 * Makes the renderer's Vulkan setup choices from lists and capabilities that the caller has
 * already queried: device, queue families, surface format, present mode, swap chain shape and
 * extension names. The functions make no Vulkan calls and keep no state, so each result depends on
 * the arguments alone, apart from the extension list, which grows in place.
 */
#include "vulkanchoice.h"

#include <cstring>

#include "core/zyrstring.h"

namespace zyr {

// The first device that is not a CPU wins, whatever its kind: CPU, integrated, discrete gives 1. A
// CPU device is returned only if allowed and nothing else exists; otherwise the result is -1.
int ChoosePhysicalDevice(const VkPhysicalDeviceType* types, uint32_t count, bool allowCpu) {
  int cpu = -1;
  for (uint32_t i = 0; i < count; ++i) {
    if (types[i] != VK_PHYSICAL_DEVICE_TYPE_CPU) return int(i);
    if (cpu < 0) cpu = int(i);
  }
  return allowCpu ? cpu : -1;
}

QueueFamilies ChooseQueueFamilies(const VkQueueFamilyProperties* families, uint32_t count) {
  constexpr VkQueueFlags kKinds = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
  QueueFamilies chosen;
  for (uint32_t i = 0; i < count; ++i) {
    const VkQueueFlags flags = families[i].queueFlags;
    if (flags & VK_QUEUE_GRAPHICS_BIT) chosen.graphics = int32_t(i);
    // A family with transfer but neither graphics nor compute is preferred. Among several matches
    // the last one wins, as for graphics.
    if ((flags & kKinds) == VK_QUEUE_TRANSFER_BIT) chosen.transfer = int32_t(i);
  }
  if (chosen.transfer < 0) {
    int32_t anyTransfer = -1;
    for (uint32_t i = 0; i < count; ++i) {
      if (!(families[i].queueFlags & VK_QUEUE_TRANSFER_BIT)) continue;
      anyTransfer = int32_t(i);
      // Next best is a transfer family apart from the graphics one, such as compute with transfer.
      if (int32_t(i) != chosen.graphics) chosen.transfer = int32_t(i);
    }
    if (chosen.transfer < 0) chosen.transfer = anyTransfer;
  }
  if (chosen.graphics < 0) return {};
  // Vulkan lets graphics queues transfer even when the family does not report the transfer bit.
  if (chosen.transfer < 0) chosen.transfer = chosen.graphics;
  return chosen;
}

bool ChooseSurfaceFormat(const VkSurfaceFormatKHR* formats, uint32_t count, VkSurfaceFormatKHR& chosen) {
  for (uint32_t i = 0; i < count; ++i) {
    if (formats[i].format == VK_FORMAT_B8G8R8A8_UNORM || formats[i].format == VK_FORMAT_R8G8B8A8_UNORM) {
      chosen = formats[i];
      return true;
    }
  }
  return false;
}

VkPresentModeKHR ChoosePresentMode(VkPresentModeKHR requested, const VkPresentModeKHR* offered, uint32_t count) {
  auto isOffered = [&](VkPresentModeKHR mode) {
    for (uint32_t i = 0; i < count; ++i)
      if (offered[i] == mode) return true;
    return false;
  };
  // Immediate is treated as a wish for mailbox, with immediate itself as second choice.
  const VkPresentModeKHR wanted = requested == VK_PRESENT_MODE_IMMEDIATE_KHR ? VK_PRESENT_MODE_MAILBOX_KHR : requested;
  if (isOffered(wanted)) return wanted;
  if (wanted == VK_PRESENT_MODE_MAILBOX_KHR && isOffered(VK_PRESENT_MODE_IMMEDIATE_KHR)) return VK_PRESENT_MODE_IMMEDIATE_KHR;
  // FIFO needs no check, since Vulkan requires every surface to support it.
  return VK_PRESENT_MODE_FIFO_KHR;
}

namespace {

template <class Bit>
Bit SupportedOr(VkFlags supported, Bit wanted) {
  if (supported & wanted) return wanted;
  // Takes the lowest supported bit; the loop ends when the shift pushes the bit out and leaves 0.
  for (VkFlags bit = 1; bit; bit <<= 1)
    if (supported & bit) return Bit(bit);
  return wanted;
}

uint32_t Within(uint32_t value, uint32_t low, uint32_t high) { return value < low ? low : value > high ? high : value; }

}  // namespace

SwapChainFit FitSwapChain(const VkSurfaceCapabilitiesKHR& capabilities, VkExtent2D wanted) {
  SwapChainFit fit{};
  fit.imageCount = capabilities.minImageCount > 3 ? capabilities.minImageCount : 3;
  // A maximum of 0 means no limit. Minimum 2 and maximum 2 turn the desired 3 into 2.
  if (capabilities.maxImageCount && fit.imageCount > capabilities.maxImageCount) fit.imageCount = capabilities.maxImageCount;
  fit.transform = SupportedOr(capabilities.supportedTransforms, VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR);
  fit.compositeAlpha = SupportedOr(capabilities.supportedCompositeAlpha, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR);
  fit.extent = capabilities.currentExtent;
  // This special width means that the surface takes its size from the swap chain, so the wanted
  // size is clamped to the limits.
  if (fit.extent.width == UINT32_MAX) {
    fit.extent.width = Within(wanted.width, capabilities.minImageExtent.width, capabilities.maxImageExtent.width);
    fit.extent.height = Within(wanted.height, capabilities.minImageExtent.height, capabilities.maxImageExtent.height);
  }
  return fit;
}

void AddExtensionRequests(cArray<ZYRString>& list, const char* text, bool device) {
  ZYRString* tokens = nullptr;
  const uint32_t count = ZYRString(text ? text : "").SplitTokensByChar(' ', tokens);
  for (uint32_t t = 0; t < count; ++t) {
    const char* name = tokens[t].GetStr();
    if (device) {
      if (std::strcmp(name, "VK_NV_dedicated_allocation") == 0) continue;
      // Renaming comes before the duplicate check, so a list with both the NV and KHR names adds
      // one entry.
      if (std::strcmp(name, "VK_NV_external_memory") == 0) name = "VK_KHR_external_memory";
      else if (std::strcmp(name, "VK_NV_external_memory_win32") == 0) name = "VK_KHR_external_memory_win32";
    }
    bool present = false;
    for (uint32_t i = 0; i < list.GetCount() && !present; ++i) present = std::strcmp(list.GetItem(i)->GetStr(), name) == 0;
    if (!present) list.Add(new ZYRString(name));
  }
  delete[] tokens;
}

}  // namespace zyr
