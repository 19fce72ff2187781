// The renderer's choices from what the implementation offers, as tables over described lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vulkan/vulkanchoice.h"
#include "core/zyrstring.h"

namespace {

using zyr::QueueFamilies;

// Short names for the queue bits, so that each table row reads as a list of families; G | C | T is
// one family that does all three.
constexpr VkQueueFlags G = VK_QUEUE_GRAPHICS_BIT, C = VK_QUEUE_COMPUTE_BIT, T = VK_QUEUE_TRANSFER_BIT;

// Graphics is the last family with the graphics bit. Transfer prefers the last transfer-only
// family, then the last other family with the transfer bit, then the graphics family itself. {G |
// C | T, G | T} gives graphics 1, and transfer falls to family 0 as the only other one. {G} still
// gives transfer 0, because Vulkan lets graphics queues do transfers without reporting the bit.
// Without a graphics family both are -1, even where a transfer family exists.
TEST(VulkanChoice, QueueFamilies) {
  struct Case {
    const char* name;
    std::vector<VkQueueFlags> families;
    int32_t graphics, transfer;
  } cases[] = {
      {"one family for everything", {G | C | T}, 0, 0},
      {"the last transfer-only family", {G | C | T, T, T}, 0, 2},
      {"the last other transfer family", {G | C | T, C | T, C | T}, 0, 2},
      {"the last graphics family", {G | C | T, G | T}, 1, 0},
      {"transfer-only beats compute", {G | C | T, T, C | T}, 0, 1},
      {"no transfer bit anywhere", {G}, 0, 0},
      {"no graphics", {C | T, T}, -1, -1},
      {"no families", {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<VkQueueFamilyProperties> families;
    // Each family gets one queue, no timestamp bits and a 1 by 1 by 1 transfer granularity; the
    // rows differ only in their flags.
    for (VkQueueFlags flags : c.families) families.push_back({flags, 1, 0, {1, 1, 1}});
    const QueueFamilies chosen = zyr::ChooseQueueFamilies(families.data(), uint32_t(families.size()));
    EXPECT_EQ(chosen.graphics, c.graphics);
    EXPECT_EQ(chosen.transfer, c.transfer);
  }
}

// The first device that is not a CPU wins, so {I, D} gives 0: a discrete GPU is not preferred to
// an integrated one. A CPU device is a last resort even when allowed, as {P, I} gives 1, and
// without permission {P} alone gives -1.
TEST(VulkanChoice, PhysicalDevice) {
  constexpr VkPhysicalDeviceType I = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU, D = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
                                 P = VK_PHYSICAL_DEVICE_TYPE_CPU;
  struct Case {
    std::vector<VkPhysicalDeviceType> types;
    bool allowCpu;
    int chosen;
  } cases[] = {
      {{I, D}, false, 0}, {{P, D}, false, 1}, {{P}, false, -1}, {{P}, true, 0}, {{P, I}, true, 1}, {{}, true, -1},
  };
  for (const Case& c : cases) {
    // The loop variable is a reference into the array, so the pointer difference is the row's
    // index; with a copy it would mean nothing.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(zyr::ChoosePhysicalDevice(c.types.data(), uint32_t(c.types.size()), c.allowCpu), c.chosen);
  }
}

// A request for immediate takes mailbox first, even where immediate is offered too, then
// immediate, then FIFO. Mailbox falls back to immediate, and relaxed FIFO to plain FIFO without
// trying mailbox. Each row offers FIFO because Vulkan requires it of every surface, which makes it
// a fallback that cannot fail.
TEST(VulkanChoice, PresentModes) {
  constexpr VkPresentModeKHR Im = VK_PRESENT_MODE_IMMEDIATE_KHR, Mb = VK_PRESENT_MODE_MAILBOX_KHR,
                             Fi = VK_PRESENT_MODE_FIFO_KHR, Fr = VK_PRESENT_MODE_FIFO_RELAXED_KHR;
  struct Case {
    VkPresentModeKHR requested;
    std::vector<VkPresentModeKHR> offered;
    VkPresentModeKHR chosen;
  } cases[] = {
      {Im, {Fi, Im, Mb}, Mb}, {Im, {Fi, Im}, Im}, {Im, {Fi}, Fi},   {Mb, {Fi, Mb}, Mb},
      {Mb, {Fi, Im}, Im},     {Fi, {Fi, Mb}, Fi}, {Fr, {Fi, Fr}, Fr}, {Fr, {Fi, Mb}, Fi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(zyr::ChoosePresentMode(c.requested, c.offered.data(), uint32_t(c.offered.size())), c.chosen);
  }
}

// Order in the list decides between the two UNORM layouts, so R8G8B8A8 wins when it comes first.
// An sRGB format is passed over even in first place, and a list with no match makes the choice
// return false.
TEST(VulkanChoice, SurfaceFormatIsTheFirstEightBitUnormOne) {
  struct Case {
    std::vector<VkFormat> formats;
    VkFormat chosen;  // undefined: none
  } cases[] = {
      {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_B8G8R8A8_UNORM}, VK_FORMAT_B8G8R8A8_UNORM},
      {{VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM}, VK_FORMAT_R8G8B8A8_UNORM},
      {{VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_R16G16B16A16_SFLOAT}, VK_FORMAT_UNDEFINED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::vector<VkSurfaceFormatKHR> formats;
    for (VkFormat format : c.formats) formats.push_back({format, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR});
    // Starts as undefined, so the row without a match also shows that no format was put here.
    VkSurfaceFormatKHR chosen{VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    EXPECT_EQ(zyr::ChooseSurfaceFormat(formats.data(), uint32_t(formats.size()), chosen),
              c.chosen != VK_FORMAT_UNDEFINED);
    EXPECT_EQ(chosen.format, c.chosen);
  }
}

// Three images, the identity transform and opaque alpha are asked for only where the surface allows them.
TEST(VulkanChoice, SwapChainFitsTheSurfaceCapabilities) {
  struct Case {
    const char* name;
    // A maximum of 0 means no upper limit in Vulkan. The wanted three images become 2 in the range
    // 1 to 2, and 4 with a minimum of 4 and maximum 0; taking that 0 as a real limit would ask for
    // no images.
    uint32_t minImages, maxImages;
    VkSurfaceTransformFlagsKHR transforms;
    VkCompositeAlphaFlagsKHR alphas;
    VkExtent2D current;
    uint32_t imageCount;
    VkSurfaceTransformFlagBitsKHR transform;
    VkCompositeAlphaFlagBitsKHR alpha;
    VkExtent2D extent;
  } cases[] = {
      {"everything allowed", 2, 8, 0x1FF, 0xF, {640, 480}, 3, VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR,
       VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, {640, 480}},
      {"at most two images", 1, 2, 0x1, 0x1, {640, 480}, 2, VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR,
       VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, {640, 480}},
      {"at least four images, no upper limit", 4, 0, 0x1, 0x1, {640, 480}, 4, VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR,
       VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, {640, 480}},
      {"rotated only, inherited alpha only", 3, 3, VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR,
       VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR, {640, 480}, 3, VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR,
       VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR, {640, 480}},
      {"extent left to the swap chain", 3, 3, 0x1, 0x1, {UINT32_MAX, UINT32_MAX}, 3,
       VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VkSurfaceCapabilitiesKHR capabilities{};
    capabilities.minImageCount = c.minImages;
    capabilities.maxImageCount = c.maxImages;
    // A width and height of UINT32_MAX is Vulkan's way of saying that the swap chain sets the
    // size; any other value is the size to use.
    capabilities.currentExtent = c.current;
    capabilities.minImageExtent = {1, 1};
    // The width limit is below the wanted 640, so clamping shows: 640 by 200 becomes 100 by 200
    // when the extent is left open. The other rows keep 640 by 480, which shows that a fixed
    // current extent is taken as it is, without these limits.
    capabilities.maxImageExtent = {100, 4096};
    capabilities.supportedTransforms = c.transforms;
    capabilities.supportedCompositeAlpha = c.alphas;
    const zyr::SwapChainFit fit = zyr::FitSwapChain(capabilities, {640, 200});
    EXPECT_EQ(fit.imageCount, c.imageCount);
    EXPECT_EQ(fit.transform, c.transform);
    EXPECT_EQ(fit.compositeAlpha, c.alpha);
    EXPECT_EQ(fit.extent.width, c.extent.width);
    EXPECT_EQ(fit.extent.height, c.extent.height);
  }
}

// Copies the texts into std::string, so that lists are compared by content and a failure prints
// the names.
std::vector<std::string> Names(const zyr::cArray<zyr::ZYRString>& list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < list.GetCount(); ++i) names.push_back(list.GetItem(i)->GetStr());
  return names;
}

// Names are split at single spaces, so "A  B" holds an empty name between A and B. Mapping comes
// before the check for repeats: VK_NV_external_memory becomes the KHR name and is then found in
// the list. VK_NV_dedicated_allocation adds nothing to a device list but stays in an instance
// list.
TEST(VulkanChoice, ExtensionRequests) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    bool device;
    std::vector<std::string> list;
  } cases[] = {
      {"repeats are added once", {"A B A", "B"}, false, {"A", "B"}},
      {"device names are mapped",
       {"VK_NV_dedicated_allocation VK_NV_external_memory VK_NV_external_memory_win32"},
       true,
       {"VK_KHR_external_memory", "VK_KHR_external_memory_win32"}},
      {"instance names are kept", {"VK_NV_dedicated_allocation"}, false, {"VK_NV_dedicated_allocation"}},
      {"two spaces give one empty name", {"A  B", " C "}, false, {"A", "", "B", "C"}},
      {"a mapped name meets its own form once", {"VK_KHR_external_memory VK_NV_external_memory"}, true,
       {"VK_KHR_external_memory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyr::cArray<zyr::ZYRString> list(0);
    // The texts go into one list, so repeats are also caught between calls: "B" after "A B A" adds
    // nothing.
    for (const char* text : c.texts) zyr::AddExtensionRequests(list, text, c.device);
    EXPECT_EQ(Names(list), c.list);
    // The list holds pointers to strings, which are deleted here one by one.
    for (uint32_t i = 0; i < list.GetCount(); ++i) delete list.GetItem(i);
  }
}

}  // namespace
