// Sampling settings of images and the shared cache of samplers.
#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Keeps the sampling settings of images in their flags and turns them into shared samplers on
// demand. The setters change bits and raise kSamplingChanged only when a bit really differs;
// GetImageSampler then looks the combination up in an array sorted by settings, creates a sampler
// if there is none, and clears the mark. Images with equal settings therefore share one sampler,
// and no image may destroy it.
void SetBits(VulkanImage* image, uint32_t bits, bool on) {
  const uint32_t flags = on ? image->flags | bits : image->flags & ~bits;
  if (flags != image->flags) image->flags = flags | VulkanImage::kSamplingChanged;
}

}  // namespace

int VulkanRenderer::SetImageSampleSettings(RendererImage* handle, uint32_t settings) {
  auto* image = static_cast<VulkanImage*>(handle);
  if (!image) return kRendererNullArgument;
  // Replaces all sampling bits at once, kMipmapped included, and keeps the others. Flags 0x45 with
  // settings 0x90 give 0x94: only the render target bit 0x4 survives from the old value.
  const uint32_t flags = (image->flags & ~uint32_t(VulkanImage::kSamplingBits)) | (settings & VulkanImage::kSamplingBits);
  if (flags != image->flags) image->flags = flags | VulkanImage::kSamplingChanged;
  return 0;
}

void VulkanRenderer::SetImageMagFilter(RendererImage* image, uint32_t linear) {
  if (image) SetBits(static_cast<VulkanImage*>(image), VulkanImage::kNearestMag, !linear);
}
void VulkanRenderer::SetImageMinFilter(RendererImage* image, uint32_t linear) {
  // One switch covers both minification and the choice between mip levels: linear 0 sets 0x28, any
  // other value clears it.
  if (image) SetBits(static_cast<VulkanImage*>(image), VulkanImage::kNearestMin | VulkanImage::kNearestMip, !linear);
}
void VulkanRenderer::SetImageWrapU(RendererImage* image, uint32_t repeat) {
  if (image) SetBits(static_cast<VulkanImage*>(image), VulkanImage::kRepeatU, repeat);
}
void VulkanRenderer::SetImageWrapV(RendererImage* image, uint32_t repeat) {
  if (image) SetBits(static_cast<VulkanImage*>(image), VulkanImage::kRepeatV, repeat);
}

VkSampler VulkanRenderer::GetImageSampler(VulkanImage* image) {
  if (image->sampler && !(image->flags & VulkanImage::kSamplingChanged)) return image->sampler;
  // A local copy, so that nearest filtering forced by the format does not overwrite what the
  // caller asked for.
  uint32_t settings = image->flags & VulkanImage::kSamplingBits;
  // A format that cannot be filtered (a depth format on many devices) is sampled nearest.
  VkFormatProperties properties;
  vkGetPhysicalDeviceFormatProperties(physicalDevice, VkFormat(image->format), &properties);
  if (!(properties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT))
    settings |= VulkanImage::kNearestMin | VulkanImage::kNearestMag | VulkanImage::kNearestMip;
  // Finds the first entry not below the wanted settings. In 0x01, 0x40, 0xC1 a search for 0x80
  // ends at index 2, where 0xC1 differs, so the new entry goes there and 0xC1 moves to 3.
  uint32_t low = 0, high = samplerCount;
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (samplers[middle].settings < settings) low = middle + 1;
    else high = middle;
  }
  // The count is tested first, since low may be one past the last entry, as it is in an empty
  // cache.
  if (low == samplerCount || samplers[low].settings != settings) {
    VkSamplerCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.magFilter = settings & VulkanImage::kNearestMag ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
    info.minFilter = settings & VulkanImage::kNearestMin ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
    info.mipmapMode = settings & VulkanImage::kNearestMip ? VK_SAMPLER_MIPMAP_MODE_NEAREST : VK_SAMPLER_MIPMAP_MODE_LINEAR;
    info.addressModeU = settings & VulkanImage::kRepeatU ? VK_SAMPLER_ADDRESS_MODE_REPEAT : VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.addressModeV = settings & VulkanImage::kRepeatV ? VK_SAMPLER_ADDRESS_MODE_REPEAT : VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    // Anisotropic filtering chooses among mip levels; without them, or with a nearest filter,
    // drivers may blur an image that is meant to stay crisp or bilinear.
    constexpr uint32_t kNearest = VulkanImage::kNearestMin | VulkanImage::kNearestMag;
    // Settings forced to nearest above rule this out too; a nearest mip mode alone does not.
    info.anisotropyEnable = features.samplerAnisotropy && (settings & VulkanImage::kMipmapped) && !(settings & kNearest);
    info.maxAnisotropy = info.anisotropyEnable ? 8.0f : 1.0f;
    info.compareOp = VK_COMPARE_OP_ALWAYS;
    // Level 16 is the last of a 65536 pixel image, which has 17 levels.
    info.maxLod = 16.0f;
    info.borderColor = VK_BORDER_COLOR_INT_OPAQUE_BLACK;
    VkSampler sampler = VK_NULL_HANDLE;
    const VkResult result = vkCreateSampler(device, &info, nullptr, &sampler);
    if (result != VK_SUCCESS) {
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateSampler error: %d", result);
      // The changed mark stays and the cache is untouched, so the next call tries again.
      image->sampler = VK_NULL_HANDLE;
      return VK_NULL_HANDLE;
    }
    if (samplerCount == samplerCapacity) {
      // Capacity runs 0, 8, 12, 18, 27.
      samplerCapacity = samplerCapacity < 8 ? 8 : samplerCapacity + samplerCapacity / 2;
      auto* grown = new CachedSampler[samplerCapacity];
      for (uint32_t i = 0; i < samplerCount; ++i) grown[i] = samplers[i];
      delete[] samplers;
      samplers = grown;
    }
    // Moves entries from the end backward, so that none is overwritten before it has been copied.
    for (uint32_t i = samplerCount; i > low; --i) samplers[i] = samplers[i - 1];
    samplers[low] = {settings, sampler};
    ++samplerCount;
  }
  image->sampler = samplers[low].sampler;
  image->flags &= ~VulkanImage::kSamplingChanged;
  return image->sampler;
}

}  // namespace zyr
