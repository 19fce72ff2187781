// Images: formats, creation, updates and the staging of their pixels.
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "zyrvulkan.h"

namespace zyr {
namespace {

// Shared by all images, so an id names one version in the whole process and is not given out
// again.
uint64_t g_nextVersionId = 1;

struct FormatEntry {
  VkFormat format;
  uint32_t bytesPerPixel;
};
// Indexed by the image format code, so the order must match the codes. The depth formats stand
// last, which the comparisons with kImageFormatDepth16 and kImageFormatRGBA32F rely on.
constexpr FormatEntry kFormats[kImageFormatCount] = {
    {VK_FORMAT_R8_UNORM, 1},           {VK_FORMAT_R8G8_UNORM, 2},          {VK_FORMAT_R8G8B8A8_UNORM, 4},
    {VK_FORMAT_R16_SFLOAT, 2},         {VK_FORMAT_R16G16_SFLOAT, 4},       {VK_FORMAT_R16G16B16A16_SFLOAT, 8},
    {VK_FORMAT_R32_SFLOAT, 4},         {VK_FORMAT_R32G32_SFLOAT, 8},       {VK_FORMAT_R32G32B32A32_SFLOAT, 16},
    {VK_FORMAT_D16_UNORM, 2},          {VK_FORMAT_X8_D24_UNORM_PACK32, 4}, {VK_FORMAT_D32_SFLOAT, 4},
};

// Only optimal tiling is asked about, because CreateImageVersion makes its images with that
// tiling.
VkFormatFeatureFlags OptimalFeatures(VkPhysicalDevice physicalDevice, VkFormat format) {
  VkFormatProperties properties;
  vkGetPhysicalDeviceFormatProperties(physicalDevice, format, &properties);
  return properties.optimalTilingFeatures;
}

}  // namespace

bool VulkanImageFormat(uint32_t code, VkFormat& format, uint32_t& bytesPerPixel) {
  if (code >= kImageFormatCount) return false;
  format = kFormats[code].format;
  bytesPerPixel = kFormats[code].bytesPerPixel;
  return true;
}

// Halves the longer side down to 1 and counts the steps: 300x100 goes 300, 150, 75, 37, 18, 9, 4,
// 2, 1 and gives 9 levels. A size of zero gives 1.
uint32_t MipLevelCount(uint32_t width, uint32_t height) {
  uint32_t side = width > height ? width : height;
  uint32_t levels = 1;
  while (side > 1) {
    side >>= 1;
    ++levels;
  }
  return levels;
}

bool VulkanRenderer::IsImageFormatSupported(uint32_t code) {
  if (code >= kImageFormatCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", int(code));
    return false;
  }
  // A depth format has to work as an attachment and a colour format has to be sampled. Whether a
  // colour format can be rendered to is tested in CreateImage2D.
  const VkFormatFeatureFlags needed =
      code >= kImageFormatDepth16 ? VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT;
  return (OptimalFeatures(physicalDevice, kFormats[code].format) & needed) == needed;
}

// Appends a version with its own Vulkan image and two views. currentVersion is left as it is;
// UpdateSubImage2D moves it after success, so a failure there leaves the image on its old version.
int VulkanRenderer::CreateImageVersion(VulkanImage* image) {
  auto* version = new VulkanImageVersion;
  version->id = g_nextVersionId++;
  image->versions.Add(version);
  VkImageCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
  info.imageType = VK_IMAGE_TYPE_2D;
  info.format = VkFormat(image->format);
  info.extent = {image->width, image->height, 1};
  info.mipLevels = image->mipLevels;
  info.arrayLayers = 1;
  info.samples = VK_SAMPLE_COUNT_1_BIT;
  info.tiling = VK_IMAGE_TILING_OPTIMAL;
  info.usage = image->usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  VmaAllocationCreateInfo memory;
  memory.usage = VMA_MEMORY_USAGE_GPU_ONLY;
  memory.requiredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
  VkResult result = vmaCreateImage(allocator, &info, &memory, &version->image, &version->allocation, nullptr);
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateImage error: %d", result);
    return kVulkanCreateImage;
  }
  const bool depth = image->flags & VulkanImage::kDepth;
  VkImageViewCreateInfo view{};
  view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
  view.image = version->image;
  view.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view.format = info.format;
  // Copies depth into all four channels of the sampled view, so a shader reads the same value from
  // any of them.
  if (depth) view.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_R};
  view.subresourceRange = {VkImageAspectFlags(depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT), 0,
                           image->mipLevels, 0, 1};
  result = vkCreateImageView(device, &view, nullptr, &version->sampledView);
  if (result == VK_SUCCESS) {
    // A frame buffer attachment must have the identity swizzle, which is the zero value, and
    // exactly one mip level. The sampled view above covers all levels.
    view.components = {};
    view.subresourceRange.levelCount = 1;
    result = vkCreateImageView(device, &view, nullptr, &version->attachmentView);
  }
  if (result != VK_SUCCESS) {
    ReportMessage("Error", __FILE__, __LINE__, "vkCreateImageView error: %d", result);
    return kVulkanCreateImageView;
  }
  return 0;
}

namespace {

// Links the image at the head of the list, which is passed by reference so that the renderer's own
// head moves. No Vulkan object is made yet; CreateImageVersion reads the fields set here.
VulkanImage* NewImage(VulkanImage*& list, VkFormat format, uint32_t bytesPerPixel, uint32_t width, uint32_t height,
                      uint32_t flags, uint32_t usage) {
  auto* image = new VulkanImage;
  image->next = list;
  if (list) list->previous = image;
  list = image;
  image->format = format;
  image->bytesPerPixel = bytesPerPixel;
  image->width = width;
  image->height = height;
  image->flags = flags;
  image->usage = usage;
  image->mipLevels = flags & VulkanImage::kMipmapped ? MipLevelCount(width, height) : 1;
  return image;
}

}  // namespace

// Makes a colour image, or refills the one already in the handle when its shape fits. Null pixels
// are allowed: a new image then has no upload staged, and a reused one keeps its contents. The
// handle is set before the Vulkan image is made, so the caller holds the image even if that fails.
int VulkanRenderer::CreateImage2D(uint32_t code, uint32_t width, uint32_t height, const uint8_t* pixels,
                                  uint32_t flags, RendererImage** handle) {
  VkFormat format;
  uint32_t bytes;
  if (code > kImageFormatRGBA32F || !VulkanImageFormat(code, format, bytes)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", int(code));
    return kVulkanUnknownFormat;
  }
  if (!handle) return kRendererNullArgument;
  // Generated levels need room to go to. This is done before the shape comparison below, so that
  // an image made with generated mipmaps matches a later request for the same.
  if (flags & VulkanImage::kGenerateMipmaps) flags |= VulkanImage::kMipmapped;
  const VkFormatFeatureFlags features = OptimalFeatures(physicalDevice, format);
  if (!(features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format is not supported");
    return kVulkanFormatUnsupported;
  }
  if ((flags & VulkanImage::kRenderTarget) && !(features & VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format cannot be used as a render target");
    return kVulkanNotRenderable;
  }
  if (auto* existing = static_cast<VulkanImage*>(*handle)) {
    if (existing->Current() && (existing->Current()->flags & VulkanImageVersion::kRenderTarget)) {
      ReportMessage("Error", __FILE__, __LINE__,
                    "Cannot recreate image data on an image that has been used with SetRenderToImage, only "
                    "modifications by the GPU are allowed");
      return kRendererUnusable;
    }
    // These two flags decide the mip count and the usage of the Vulkan image, so a difference in
    // either needs a new image. Generating mipmaps alone does not change the shape.
    constexpr uint32_t kShape = VulkanImage::kMipmapped | VulkanImage::kRenderTarget;
    if (existing->format == uint32_t(format) && existing->width == width && existing->height == height &&
        (existing->flags & kShape) == (flags & kShape)) {
      // The flag is only added: once an image generates its mipmaps, a later call without the flag
      // does not stop it.
      existing->flags |= flags & VulkanImage::kGenerateMipmaps;
      return pixels ? UpdateSubImage2D(existing, 0, 0, 0, width, height, pixels) : 0;
    }
    DeleteImage(existing, 0);
  }
  const uint32_t usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT |
                         (flags & VulkanImage::kRenderTarget ? VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT : 0);
  // The image keeps just the low three flag bits; SetImageSampleSettings below gets the full set.
  VulkanImage* image = NewImage(images, format, bytes, width, height, flags & 0x7, usage);
  *handle = image;
  if (const int result = CreateImageVersion(image)) return result;
  if (pixels)
    if (const int result = StageImage(image, image->Current(), 0, 0, 0, width, height, pixels)) return result;
  SetImageSampleSettings(image, flags);
  RaiseValidationError();
  return 0;
}

// Takes depth codes only, the reverse of CreateImage2D, and takes no pixels, as depth images are
// written by the GPU alone. What the handle held before is not looked at but overwritten.
int VulkanRenderer::CreateDepthImage2D(uint32_t code, uint32_t width, uint32_t height, uint32_t flags,
                                       RendererImage** handle) {
  VkFormat format;
  uint32_t bytes;
  if (code < kImageFormatDepth16 || !VulkanImageFormat(code, format, bytes)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", int(code));
    return kVulkanUnknownFormat;
  }
  if (!IsImageFormatSupported(code)) {
    ReportMessage("Error", __FILE__, __LINE__, "Image format is not supported");
    return kVulkanFormatUnsupported;
  }
  if (!handle) return kRendererNullArgument;
  if (flags & VulkanImage::kGenerateMipmaps) flags |= VulkanImage::kMipmapped;
  const bool attachmentOnly = flags & VulkanImage::kAttachmentOnly;
  // An attachment-only image, such as the one CreateFrameBuffer makes for itself, can be neither
  // sampled nor copied, so it asks for no such usage.
  const uint32_t usage = attachmentOnly ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT
                                        : VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                              VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
  VulkanImage* image = NewImage(images, format, bytes, width, height,
                                (flags & (VulkanImage::kMipmapped | VulkanImage::kGenerateMipmaps |
                                          VulkanImage::kAttachmentOnly)) | VulkanImage::kDepth,
                                usage);
  *handle = image;
  if (const int result = CreateImageVersion(image)) return result;
  SetImageSampleSettings(image, flags);
  return 0;
}

namespace {

// The first version, from the current one on and wrapping, that no frame uses; -1 when all are busy.
int FreeVersion(const VulkanImage* image) {
  const uint32_t count = image->versions.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    // With three versions and currentVersion 2 the order is 2, 0, 1. Starting at the current one
    // lets an idle image be refilled without changing version.
    const uint32_t index = (image->currentVersion + i) % count;
    if (!(image->versions.GetItem(index)->flags & (VulkanImageVersion::kUsedThisFrame | VulkanImageVersion::kInFlight)))
      return int(index);
  }
  return -1;
}

}  // namespace

// Stages new pixels for a rectangle of one level without disturbing draws already recorded this
// frame. A piece of an image not yet used this frame goes into the current version. A whole image,
// or a piece of one already used, goes into a version no frame uses, made if need be; for a piece,
// the old contents are carried over first. The pixels are copied before the call returns.
int VulkanRenderer::UpdateSubImage2D(RendererImage* handle, uint32_t mipLevel, uint32_t x, uint32_t y,
                                     uint32_t width, uint32_t height, const uint8_t* pixels) {
  if (width == 0 || height == 0) {
    ReportMessage("Error", __FILE__, __LINE__, "Tried to update an image with zero size");
    return kRendererUnusable;
  }
  auto* image = static_cast<VulkanImage*>(handle);
  if (!image) return kRendererNullArgument;
  VulkanImageVersion* current = image->Current();
  if (!current) {
    ReportMessage("Error", __FILE__, __LINE__, "Image data is null");
    return kVulkanNoImageData;
  }
  if (current->flags & VulkanImageVersion::kRenderTarget) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Cannot update image data on an image that has been used with SetRenderToImage, only modifications "
                  "by the GPU are allowed");
    return kRendererUnusable;
  }
  if (image->flags & VulkanImage::kDepth) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Cannot update image data on depth images, only modifications by the GPU are allowed");
    return kRendererUnusable;
  }
  if (!pixels) return kRendererNullArgument;
  // The lower levels of such an image are generated, so data for them is dropped and the call
  // counts as a success.
  if (mipLevel > 0 && (image->flags & VulkanImage::kGenerateMipmaps)) return 0;
  if (mipLevel >= image->mipLevels) {
    ReportMessage("Error", __FILE__, __LINE__, "Image mipmap level %d does not exist, image has %d mip levels",
                  int(mipLevel), int(image->mipLevels));
    return kRendererNoMipLevel;
  }
  // A side stops at 1: a 256x4 image has 32x1 at level 3, where 4 >> 3 would give 0.
  const uint32_t levelWidth = image->width >> mipLevel ? image->width >> mipLevel : 1;
  const uint32_t levelHeight = image->height >> mipLevel ? image->height >> mipLevel : 1;
  // Added in 64 bits, so a huge offset plus a size cannot wrap round and pass the test.
  if (uint64_t(x) + width > levelWidth || uint64_t(y) + height > levelHeight) {
    ReportMessage("Error", __FILE__, __LINE__, "Mip level: %d, Image size: %dx%d, Data offset: %dx%d, Data size: %dx%d",
                  int(mipLevel), int(levelWidth), int(levelHeight), int(x), int(y), int(width), int(height));
    ReportMessage("Error", __FILE__, __LINE__, "Image data does not fit in image bounds");
    return 50;
  }

  // Needs no test of the level. Above level 0 the bounds check leaves the full size possible only
  // for a 1x1 image, and that has no such level.
  const bool whole = x == 0 && y == 0 && width == image->width && height == image->height;
  // A frame without a sized surface is dropped, so its draws use no version.
  const bool usedThisFrame = (current->flags & VulkanImageVersion::kUsedThisFrame) && (frameFlags & kSizedSurface);
  if (!whole && !usedThisFrame) {
    // The piece is still staged into the version an earlier frame is using; the change is noted
    // rather than avoided.
    if (current->flags & VulkanImageVersion::kInFlight) imageChangedInFlight = 1;
  } else {
    // For a whole image this may be the current version itself. For a piece it cannot be, since
    // the current one is marked as used this frame.
    const int free = FreeVersion(image);
    if (free >= 0) {
      image->currentVersion = uint32_t(free);
    } else {
      if (const int result = CreateImageVersion(image)) return result;
      image->currentVersion = image->versions.GetCount() - 1;
    }
    VulkanImageVersion* target = image->Current();
    if (!whole && target != current) {
      // The new version starts as a copy of the old one with the old one's pending pieces.
      image->imageCopies.Add(new VulkanImageCopy{target, current, VulkanImageCopy::kPending});
      // The flag keeps the image from being listed twice in pendingImageTransfers.
      if (!(image->flags & VulkanImage::kPendingTransfers)) {
        image->flags |= VulkanImage::kPendingTransfers;
        pendingImageTransfers.Add(image);
      }
      // Gathered first because StageImage removes and appends entries in partialUploads, which
      // would upset a loop over that list. The old uploads stay pending for the old version, whose
      // draws still need them.
      std::vector<VulkanImageUpload*> pending;
      for (uint32_t i = 0; i < image->partialUploads.GetCount(); ++i) {
        VulkanImageUpload* upload = image->partialUploads.GetItem(i);
        if (upload->version == current && upload->state == VulkanImageUpload::kPending) pending.push_back(upload);
      }
      for (VulkanImageUpload* upload : pending)
        if (const int result = StageImage(image, target, upload->mipLevel, upload->x, upload->y, upload->width,
                                          upload->height, upload->mapped))
          return result;
    }
  }
  const int result = StageImage(image, image->Current(), mipLevel, x, y, width, height, pixels);
  RaiseValidationError();
  return result;
}

// Copies the pixels into a mapped staging buffer and lists the image for transfer; no copy command
// is recorded here. Records are reused to save buffers, and pending pieces that the new data
// covers are dropped.
int VulkanRenderer::StageImage(VulkanImage* image, VulkanImageVersion* version, uint32_t mipLevel, uint32_t x,
                               uint32_t y, uint32_t width, uint32_t height, const uint8_t* pixels) {
  const bool whole = mipLevel == 0 && x == 0 && y == 0 && width == image->width && height == image->height;
  // Uploads of the full top level are kept apart from pieces and from the lower levels.
  cArray<VulkanImageUpload>& list = whole ? image->wholeUploads : image->partialUploads;
  VulkanImageUpload* record = nullptr;
  uint32_t index = 0;
  for (; index < list.GetCount(); ++index) {
    VulkanImageUpload* candidate = list.GetItem(index);
    const bool free = candidate->state == VulkanImageUpload::kFree || candidate->state == VulkanImageUpload::kIdle;
    const bool samePlace = candidate->version == version && candidate->mipLevel == mipLevel &&
                           candidate->state == VulkanImageUpload::kPending &&
                           (whole || (candidate->x == x && candidate->y == y));
    // Equal width and height mean the old buffer has exactly the size needed. A pending record for
    // the same place can be overwritten, since its data would be replaced anyway. The last test
    // keeps a record from being chosen as the target of its own pixels when UpdateSubImage2D
    // restages from a mapped buffer.
    if ((free || samePlace) && candidate->width == width && candidate->height == height &&
        candidate->mapped != pixels) {
      record = candidate;
      break;
    }
  }
  // A reused record moves to the end, so the list stays in the order of staging and a later piece
  // comes after one it overlaps.
  if (record) list.RemoveAt(index);
  else record = new VulkanImageUpload;
  list.Add(record);
  // Frees pending pieces that lie wholly inside the new data. With 32x32 staged at 0,0 a 16x16
  // piece at 8,8 ends at 24,24 and is dropped, while one at 24,24 reaches 40,40 and stays. Only
  // the same version and level count. The freed record keeps its buffer for reuse.
  for (uint32_t i = 0; i < image->partialUploads.GetCount(); ++i) {
    VulkanImageUpload* other = image->partialUploads.GetItem(i);
    if (other == record || other->version != version || other->mipLevel != mipLevel ||
        other->state != VulkanImageUpload::kPending)
      continue;
    if (whole || (other->x >= x && other->y >= y && other->x + other->width <= x + width &&
                  other->y + other->height <= y + height))
      other->state = VulkanImageUpload::kFree;
  }

  record->version = version;
  record->width = width;
  record->height = height;
  record->x = x;
  record->y = y;
  record->mipLevel = mipLevel;
  record->state = VulkanImageUpload::kPending;
  const uint32_t bytes = width * height * image->bytesPerPixel;
  // A reused record skips this, as its buffer is still there and mapped.
  if (!record->buffer) {
    const VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, nullptr, 0, bytes,
                                  VK_BUFFER_USAGE_TRANSFER_SRC_BIT, VK_SHARING_MODE_EXCLUSIVE, 0, nullptr};
    VmaAllocationCreateInfo memory;
    memory.usage = VMA_MEMORY_USAGE_CPU_ONLY;
    memory.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    VkResult result = vmaCreateBuffer(allocator, &info, &memory, &record->buffer, &record->allocation, nullptr);
    if (result != VK_SUCCESS) {
      // The record is already in the list, so it must not stay pending without data behind it.
      record->state = VulkanImageUpload::kFree;
      ReportMessage("Error", __FILE__, __LINE__, "vkCreateBuffer error: %d", result);
      return kVulkanCreateBuffer;
    }
    void* mapped = nullptr;
    result = vmaMapMemory(allocator, record->allocation, &mapped);
    if (result != VK_SUCCESS) {
      record->state = VulkanImageUpload::kFree;
      ReportMessage("Error", __FILE__, __LINE__, "vkMapMemory error: %d", result);
      return kVulkanMapMemory;
    }
    record->mapped = static_cast<uint8_t*>(mapped);
  }
  // The caller's pixels are not needed after this, and coherent memory needs no flush.
  std::memcpy(record->mapped, pixels, bytes);
  if (!(image->flags & VulkanImage::kPendingTransfers)) {
    image->flags |= VulkanImage::kPendingTransfers;
    pendingImageTransfers.Add(image);
  }
  version->layoutState = kLayoutSampled;
  return 0;
}

}  // namespace zyr
