// The recording renderer's images, vertex objects, frame buffers and the pixels they keep.
#include <algorithm>
#include <cstring>

#include "support/recording_renderer_records.h"

namespace zyrtest {

using namespace zyr;

namespace {

// Indexed by image format, so the entries must stay in the order of the format constants.
// MakeImage refuses formats from kImageFormatCount up before it reads the table, and
// UpdateSubImage2D relies on that check for stored records.
constexpr uint32_t kBytesPerPixel[kImageFormatCount] = {1, 2, 4, 2, 4, 8, 4, 8, 16, 2, 4, 4};

// Counts one level plus one for each halving of the longer side until it reaches 1. A mipmapped
// 5x3 image goes 5, 2, 1 and so has 3 levels; without a mipmap flag the answer is 1 whatever the
// size.
uint32_t MipLevels(uint32_t width, uint32_t height, uint32_t flags) {
  if (!(flags & (kImageMipmapped | kImageGenerateMipmaps))) return 1;
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// Clamps to 0..1 and rounds to the nearest byte, so 0.5 gives 127.5 + 0.5 = 128. The clamp comes
// first because converting an out-of-range float to uint8_t is undefined.
uint8_t ToByte(float value) {
  if (!(value > 0)) return 0;  // also NaN
  return value >= 1 ? 255 : uint8_t(value * 255 + 0.5f);
}

}  // namespace

// Writes whole four-byte pixels in the order red, green, blue, alpha; an empty buffer is left
// alone.
void RecordingRenderer::Fill(std::vector<uint8_t>& rgba, float red, float green, float blue, float alpha) {
  const uint8_t colour[4] = {ToByte(red), ToByte(green), ToByte(blue), ToByte(alpha)};
  for (size_t i = 0; i + 4 <= rgba.size(); i += 4) std::memcpy(&rgba[i], colour, 4);
}

// Clears what BindFrameBuffer last selected: the screen when target_ is null, otherwise the colour
// image of the bound frame buffer.
void RecordingRenderer::ClearRenderTarget(float red, float green, float blue, float alpha) {
  Log("ClearRenderTarget", red, green, blue, alpha);
  if (!target_) return Fill(screen_, red, green, blue, alpha);
  Image* colour = target_->colour;
  // The colour image can be null, either because the frame buffer was made without one or because
  // DeleteImage detached it. Fill writes four-byte RGBA pixels, so images of other formats keep
  // their contents and the clear shows only in the log.
  if (colour && colour->format == kImageFormatRGBA8) Fill(colour->pixels, red, green, blue, alpha);
}

// Hands the caller a new[] array of width * height RGBA pixels, which the caller must release with
// delete[]. The array starts zeroed, and pixels that fall outside the screen stay zero: with x =
// -2 and width 4, the first two columns are zero and the last two hold screen columns 0 and 1.
void RecordingRenderer::GetDataFromScreen(uint8_t** pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  Log("GetDataFromScreen", x, y, width, height);
  if (!pixels) return;
  *pixels = new uint8_t[size_t(width) * height * 4]();
  for (uint32_t row = 0; row < height; ++row) {
    // The sum is made in 64 bits so that a negative or very large y compares correctly with the
    // surface height instead of wrapping.
    const int64_t screenY = int64_t(y) + row;
    if (screenY < 0 || screenY >= surfaceHeight) continue;
    for (uint32_t column = 0; column < width; ++column) {
      const int64_t screenX = int64_t(x) + column;
      if (screenX < 0 || screenX >= surfaceWidth) continue;
      std::memcpy(*pixels + (size_t(row) * width + column) * 4,
                  &screen_[(size_t(screenY) * surfaceWidth + size_t(screenX)) * 4], 4);
    }
  }
}

// A known format that this renderer lacks gives a plain false; only a number outside the format
// range is also reported as an error.
bool RecordingRenderer::IsImageFormatSupported(uint32_t format) {
  Log("IsImageFormatSupported", format);
  if (format < kImageFormatCount) return Supports(format);
  Fail(59, apperrors[59].message, int(format));
  return false;
}

// OpenGL 2 has one-channel, RGBA and the two integer depth formats; Vulkan all of them.
bool RecordingRenderer::Supports(uint32_t format) const {
  if (identifier_ == kRendererVulkan) return format < kImageFormatCount;
  return format == kImageFormatR8 || format == kImageFormatRGBA8 || format == kImageFormatDepth16 ||
         format == kImageFormatDepth24;
}

// Wrapping an outside image takes any format, so only image creation refuses.
int RecordingRenderer::RefuseUnsupported(uint32_t format) const {
  // An out-of-range format passes here with 0 so that MakeImage, which runs next, reports it as
  // error 59 and not as an unsupported format.
  if (format >= kImageFormatCount || Supports(format)) return 0;
  return Fail(33, "%s", apperrors[33].message);
}

// Shared by image creation and wrapping. An empty slot gets a new record; a slot that holds a live
// image has that record overwritten in place, so the handle, its name and any frame buffer
// attachments stay valid. All checks come before the first change, so a failed call leaves the old
// image as it was.
int RecordingRenderer::MakeImage(const char* operation, uint32_t format, uint32_t width, uint32_t height,
                                 const uint8_t* pixels, uint32_t flags, RendererImage** image) {
  if (!image) return Fail(kRendererNullArgument, "%s: null image slot", operation);
  if (format >= kImageFormatCount) return Fail(59, apperrors[59].message, int(format));
  if (width > maxImageSize || height > maxImageSize)
    return Fail(kRendererUnusable, "%s: %ux%u is larger than %u", operation, width, height, maxImageSize);
  Image* record = *image ? Live(images_, *image, operation) : Add(images_, "image");
  if (!record) return kRendererUnusable;
  // Add has just raised this count, so the number matches the one in the log name: "image3" gets
  // texture name 3. Remove does not lower the count, so a deleted image's number is not given out
  // again.
  if (!*image) record->textureName = uint32_t(nameCounts_["image"]);
  record->format = format;
  record->width = width;
  record->height = height;
  record->flags = flags;
  record->levels = MipLevels(width, height, flags);
  // The product is widened to size_t before multiplying. Only level 0 is stored, whatever the
  // number of levels; without source pixels it is filled with zeros.
  const size_t bytes = size_t(width) * height * kBytesPerPixel[format];
  if (pixels)
    record->pixels.assign(pixels, pixels + bytes);
  else
    record->pixels.assign(bytes, 0);
  *image = record;
  return 0;
}

int RecordingRenderer::CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                                     uint32_t flags, RendererImage** image) {
  // The result is kept and not returned at once, so that refused calls reach the log too. Logging
  // comes after creation because a new image has no name before it.
  int result = RefuseUnsupported(format);
  if (!result) result = MakeImage("CreateImage2D", format, width, height, pixels, flags, image);
  Log("CreateImage2D", format, width, height, Hex{flags}, image ? NameOf(*image) : "no slot");
  return result;
}

int RecordingRenderer::CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t flags,
                                          RendererImage** image) {
  int result = RefuseUnsupported(format);
  if (!result) result = MakeImage("CreateDepthImage2D", format, width, height, nullptr, flags, image);
  Log("CreateDepthImage2D", format, width, height, Hex{flags}, image ? NameOf(*image) : "no slot");
  return result;
}

// Checks run from the handle to the level, the data and then the rectangle, and the first failure
// decides the error code. Nothing is written unless all of them pass.
int RecordingRenderer::UpdateSubImage2D(RendererImage* image, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                                        uint32_t height, const uint8_t* pixels) {
  Log("UpdateSubImage2D", NameOf(image), mipLevel, x, y, width, height);
  if (!image) return Fail(kRendererNullArgument, "UpdateSubImage2D: null image");
  Image* record = Live(images_, image, "UpdateSubImage2D");
  if (!record) return kRendererUnusable;
  if (mipLevel >= record->levels) return Fail(51, apperrors[51].message, int(mipLevel), int(record->levels));
  if (!pixels) return Fail(52, "%s", apperrors[52].message);
  // Each level halves the size but never goes below 1: level 2 of a 5x3 image is 1x1, since 3 >> 2
  // would be 0. The level check above keeps the shift within the level count.
  const uint64_t levelWidth = std::max(record->width >> mipLevel, 1u);
  const uint64_t levelHeight = std::max(record->height >> mipLevel, 1u);
  // Added in 64 bits, since x = 0xFFFFFFFF with width 2 would wrap to 1 in 32 bits and pass.
  if (uint64_t(x) + width > levelWidth || uint64_t(y) + height > levelHeight)
    return Fail(50, "%s", apperrors[50].message);
  if (mipLevel > 0) return 0;  // only level 0 is kept
  const size_t pixelBytes = kBytesPerPixel[record->format];
  // Source rows are tightly packed at the width of the rectangle, while the stored rows are as
  // wide as the image. At 4 bytes per pixel in an image 8 wide, a rectangle at x = 2, y = 1 starts
  // at byte (1 * 8 + 2) * 4 = 40.
  for (uint32_t row = 0; row < height; ++row)
    std::memcpy(&record->pixels[((size_t(y) + row) * record->width + x) * pixelBytes],
                pixels + size_t(row) * width * pixelBytes, size_t(width) * pixelBytes);
  return 0;
}

// Deleting null succeeds and does nothing but log; deleting a handle that is no longer live is an
// error. The unbind argument is only logged.
int RecordingRenderer::DeleteImage(RendererImage* image, int unbind) {
  Log("DeleteImage", NameOf(image), unbind);
  if (!image) return 0;
  Image* record = Live(images_, image, "DeleteImage");
  if (!record) return kRendererUnusable;
  // Frame buffers hold plain pointers to image records, so they must be detached before Remove
  // frees the record. The frame buffers themselves stay live.
  for (const auto& frameBuffer : frameBuffers_) {
    if (frameBuffer->colour == record) frameBuffer->colour = nullptr;
    if (frameBuffer->depth == record) frameBuffer->depth = nullptr;
  }
  Remove(images_, record);
  return 0;
}

int RecordingRenderer::SetImageSampleSettings(RendererImage* image, uint32_t flags) {
  Log("SetImageSampleSettings", NameOf(image), Hex{flags});
  if (!image) return Fail(kRendererNullArgument, "SetImageSampleSettings: null image");
  Image* record = Live(images_, image, "SetImageSampleSettings");
  if (!record) return kRendererUnusable;
  // Only the flags change; the level count and the pixels stay as they were when the image was
  // made.
  record->flags = flags;
  return 0;
}

// The filter value is kept only in the log. Live is called for its error report on a dead handle,
// and its result is not needed; the other filter and wrap setters work the same way.
void RecordingRenderer::SetImageMagFilter(RendererImage* image, uint32_t linear) {
  Log("SetImageMagFilter", NameOf(image), linear);
  Live(images_, image, "SetImageMagFilter");
}

void RecordingRenderer::SetImageMinFilter(RendererImage* image, uint32_t linear) {
  Log("SetImageMinFilter", NameOf(image), linear);
  Live(images_, image, "SetImageMinFilter");
}

void RecordingRenderer::SetImageWrapU(RendererImage* image, uint32_t repeat) {
  Log("SetImageWrapU", NameOf(image), repeat);
  Live(images_, image, "SetImageWrapU");
}

void RecordingRenderer::SetImageWrapV(RendererImage* image, uint32_t repeat) {
  Log("SetImageWrapV", NameOf(image), repeat);
  Live(images_, image, "SetImageWrapV");
}

// Returns the size in bytes of a new[] copy of level 0, which the caller must release with
// delete[]. On a null or dead image it returns 0 and leaves *pixels unwritten, so the result must
// be tested first.
uint32_t RecordingRenderer::GetImageData(RendererImage** image, uint8_t** pixels) {
  Log("GetImageData", image ? NameOf(*image) : "no slot");
  if (!image || !pixels) return 0;
  const Image* record = Live(images_, *image, "GetImageData");
  if (!record) return 0;
  *pixels = new uint8_t[record->pixels.size()];
  std::copy(record->pixels.begin(), record->pixels.end(), *pixels);
  return uint32_t(record->pixels.size());
}

uint32_t RecordingRenderer::GetImageInternalID(RendererImage* image) {
  Log("GetImageInternalID", NameOf(image));
  const Image* record = Live(images_, image, "GetImageInternalID");
  return record ? record->textureName : 0;
}

void RecordingRenderer::ClearImageBindings() { Log("ClearImageBindings"); }

// A live image already in the slot only takes the new texture name, and its size, format and
// pixels stay. An empty slot gets a zero-filled image from MakeImage. Unlike the Create calls,
// this one is logged only when it succeeds.
int RecordingRenderer::WrapExternalImage(uint32_t width, uint32_t height, uint32_t format, uint32_t textureName,
                                         RendererImage** image) {
  if (!image) return Fail(kRendererNullArgument, "WrapExternalImage: null image slot");
  Image* record = *image ? Live(images_, *image, "WrapExternalImage") : nullptr;
  if (*image && !record) return kRendererUnusable;
  if (!record) {
    const int result = MakeImage("WrapExternalImage", format, width, height, nullptr, 0, image);
    if (result) return result;
    // The cast down from the handle type is valid because MakeImage has just stored an Image
    // record in the slot.
    record = static_cast<Image*>(*image);
  }
  // For a new image this replaces the number that MakeImage derived from the image count.
  record->textureName = textureName;
  Log("WrapExternalImage", width, height, format, textureName, NameOf(*image));
  return 0;
}

// A vertex size of 0 is refused because VertexCount divides by it. An object already in the slot
// with the same vertex size is kept with its vertices and indices.
int RecordingRenderer::CreateVertices(uint32_t vertexSize, RendererVertices** vertices) {
  if (!vertices || vertexSize == 0) return Fail(kRendererNullArgument, "CreateVertices: null slot or vertex size 0");
  Vertices* record = *vertices ? Live(vertices_, *vertices, "CreateVertices") : nullptr;
  if (*vertices && !record) return kRendererUnusable;
  // Another vertex size would misread the stored bytes, so the object is replaced by an empty one.
  // The handle and the name change with it, for example from "vertices1" to "vertices2", and
  // copies of the old handle are dead.
  if (record && record->vertexSize != vertexSize) {
    Remove(vertices_, record);
    record = nullptr;
  }
  if (!record) {
    record = Add(vertices_, "vertices");
    record->vertexSize = vertexSize;
    *vertices = record;
  }
  Log("CreateVertices", vertexSize, NameOf(*vertices));
  return 0;
}

// Overwrites part of the existing vertices; first and count are in vertices, not bytes. The object
// cannot grow here, so SetVertices has to give it its size first.
int RecordingRenderer::UpdateVertices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) {
  Log("UpdateVertices", NameOf(vertices), first, count);
  if (!vertices || !data) return Fail(kRendererNullArgument, "UpdateVertices: null vertex object or data");
  Vertices* record = Live(vertices_, vertices, "UpdateVertices");
  if (!record) return kRendererUnusable;
  // With 4 vertices, first 3 and count 2 reach 5 and are refused. The sum is 64-bit so that it
  // cannot wrap past the check.
  if (uint64_t(first) + count > record->VertexCount())
    return Fail(kRendererVerticesBeyondEnd, apperrors[53].message, int(first), int(count), int(record->VertexCount()));
  std::memcpy(&record->vertexData[size_t(first) * record->vertexSize], data, size_t(count) * record->vertexSize);
  return 0;
}

// The data must have the index width of the last SetIndices or SetIndicesInt call, 2 or 4 bytes
// each. Before either call IndexCount is 0, so a non-empty update is refused.
int RecordingRenderer::UpdateIndices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) {
  Log("UpdateIndices", NameOf(vertices), first, count);
  if (!vertices || !data) return Fail(kRendererNullArgument, "UpdateIndices: null vertex object or data");
  Vertices* record = Live(vertices_, vertices, "UpdateIndices");
  if (!record) return kRendererUnusable;
  if (uint64_t(first) + count > record->IndexCount())
    return Fail(kRendererIndicesBeyondEnd, apperrors[54].message, int(first), int(count), int(record->IndexCount()));
  std::memcpy(&record->indexData[size_t(first) * record->indexSize], data, size_t(count) * record->indexSize);
  return 0;
}

// Replaces all vertices, and with them the count that UpdateVertices checks against. Null data is
// accepted only with count 0, which empties the object.
int RecordingRenderer::SetVertices(RendererVertices* vertices, const void* data, uint32_t count) {
  Log("SetVertices", NameOf(vertices), count);
  if (!vertices || (!data && count)) return Fail(kRendererNullArgument, "SetVertices: null vertex object or data");
  Vertices* record = Live(vertices_, vertices, "SetVertices");
  if (!record) return kRendererUnusable;
  const auto* bytes = static_cast<const uint8_t*>(data);
  record->vertexData.assign(bytes, bytes + size_t(count) * record->vertexSize);
  return 0;
}

int RecordingRenderer::SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) {
  Log("SetIndices", NameOf(vertices), count);
  if (!vertices || (!indices && count)) return Fail(kRendererNullArgument, "SetIndices: null vertex object or indices");
  Vertices* record = Live(vertices_, vertices, "SetIndices");
  if (!record) return kRendererUnusable;
  const auto* bytes = reinterpret_cast<const uint8_t*>(indices);
  // The width is stored with the data because IndexCount, UpdateIndices and ContentsOf all work
  // from it; changing one without the other would give wrong counts.
  record->indexSize = 2;
  record->indexData.assign(bytes, bytes + size_t(count) * 2);
  return 0;
}

// The 32-bit counterpart of SetIndices; whichever ran last decides both the width and the
// contents.
int RecordingRenderer::SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) {
  Log("SetIndicesInt", NameOf(vertices), count);
  if (!vertices || (!indices && count))
    return Fail(kRendererNullArgument, "SetIndicesInt: null vertex object or indices");
  Vertices* record = Live(vertices_, vertices, "SetIndicesInt");
  if (!record) return kRendererUnusable;
  const auto* bytes = reinterpret_cast<const uint8_t*>(indices);
  record->indexSize = 4;
  record->indexData.assign(bytes, bytes + size_t(count) * 4);
  return 0;
}

// Copies the contents out for inspection, with all indices widened to 32 bits and indexSize
// telling the stored width. It adds nothing to the call log; a null or dead handle gives a default
// RecordedVertices.
RecordedVertices RecordingRenderer::ContentsOf(const RendererVertices* vertices) const {
  RecordedVertices contents;
  const Vertices* record = Live(vertices_, vertices, "ContentsOf");
  if (!record) return contents;
  contents.vertexSize = record->vertexSize;
  contents.vertices = record->vertexData;
  contents.indexSize = record->indexSize;
  for (uint32_t i = 0; i < record->IndexCount(); ++i) {
    const uint8_t* p = record->indexData.data() + size_t(i) * record->indexSize;
    // Must start at zero, since a 16-bit index overwrites only two of the four bytes: stored bytes
    // 34 12 in hex give 0x1234.
    uint32_t index = 0;
    std::memcpy(&index, p, record->indexSize);  // little-endian: a 16-bit index fills the low half
    contents.indices.push_back(index);
  }
  return contents;
}

int RecordingRenderer::DeleteVertices(RendererVertices* vertices) {
  Log("DeleteVertices", NameOf(vertices));
  if (!vertices) return 0;
  Vertices* record = Live(vertices_, vertices, "DeleteVertices");
  if (!record) return kRendererUnusable;
  Remove(vertices_, record);
  return 0;
}

// Null images are allowed and mean no attachment. The frame buffer refers to the images without
// owning them, and forceDepth is only logged.
int RecordingRenderer::CreateFrameBuffer(RendererImage* colour, RendererImage* depth, int forceDepth,
                                         RendererFrameBuffer** frameBuffer) {
  Log("CreateFrameBuffer", NameOf(colour), NameOf(depth), forceDepth, frameBuffer ? NameOf(*frameBuffer) : "no slot");
  if (!frameBuffer) return Fail(kRendererNullArgument, "CreateFrameBuffer: null frame buffer slot");
  Image* colourRecord = Live(images_, colour, "CreateFrameBuffer");
  Image* depthRecord = Live(images_, depth, "CreateFrameBuffer");
  // Live gives null both for a null and for a dead handle, so the original argument tells them
  // apart. This runs before the old frame buffer is deleted, so a bad image leaves the slot
  // intact.
  if ((colour && !colourRecord) || (depth && !depthRecord)) return kRendererUnusable;
  // A frame buffer already in the slot is deleted, not reused, which adds a DeleteFrameBuffer
  // entry to the log after this call's own. If it was the bound target, the screen becomes the
  // target, since the new one is not bound here.
  if (*frameBuffer && DeleteFrameBuffer(*frameBuffer)) return kRendererUnusable;
  FrameBuffer* record = Add(frameBuffers_, "framebuffer");
  record->colour = colourRecord;
  record->depth = depthRecord;
  *frameBuffer = record;
  return 0;
}

int RecordingRenderer::DeleteFrameBuffer(RendererFrameBuffer* frameBuffer) {
  Log("DeleteFrameBuffer", NameOf(frameBuffer));
  if (!frameBuffer) return 0;
  FrameBuffer* record = Live(frameBuffers_, frameBuffer, "DeleteFrameBuffer");
  if (!record) return kRendererUnusable;
  // Clearing the target before Remove keeps target_ from pointing at a freed record; later clears
  // then go to the screen.
  if (target_ == record) target_ = nullptr;
  Remove(frameBuffers_, record);
  return 0;
}

void RecordingRenderer::SetFrameBufferShadowMap(RendererFrameBuffer* frameBuffer) {
  Log("SetFrameBufferShadowMap", NameOf(frameBuffer));
  Live(frameBuffers_, frameBuffer, "SetFrameBufferShadowMap");
}

// Does not change target_, so a clear after it still goes to whatever BindFrameBuffer chose.
void RecordingRenderer::BeginShadowMap(RendererFrameBuffer* frameBuffer) {
  Log("BeginShadowMap", NameOf(frameBuffer));
  Live(frameBuffers_, frameBuffer, "BeginShadowMap");
}

void RecordingRenderer::BeginShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2,
                                              RendererFrameBuffer* map3, RendererFrameBuffer* map4) {
  Log("BeginShadowMapCascade", NameOf(map1), NameOf(map2), NameOf(map3), NameOf(map4));
  // Each map is checked on its own, so several dead handles give several reports; null maps pass
  // silently.
  for (RendererFrameBuffer* map : {map1, map2, map3, map4}) Live(frameBuffers_, map, "BeginShadowMapCascade");
}

void RecordingRenderer::EndShadowMap(RendererFrameBuffer* frameBuffer) {
  Log("EndShadowMap", NameOf(frameBuffer));
  Live(frameBuffers_, frameBuffer, "EndShadowMap");
}

void RecordingRenderer::EndShadowMapCascade(RendererFrameBuffer* map1, RendererFrameBuffer* map2,
                                            RendererFrameBuffer* map3, RendererFrameBuffer* map4) {
  Log("EndShadowMapCascade", NameOf(map1), NameOf(map2), NameOf(map3), NameOf(map4));
  for (RendererFrameBuffer* map : {map1, map2, map3, map4}) Live(frameBuffers_, map, "EndShadowMapCascade");
}

// Null selects the screen again. A dead handle is an error and leaves the earlier target bound.
// The first argument is neither used nor logged.
int RecordingRenderer::BindFrameBuffer(void*, RendererFrameBuffer* frameBuffer) {
  Log("BindFrameBuffer", NameOf(frameBuffer));
  FrameBuffer* record = Live(frameBuffers_, frameBuffer, "BindFrameBuffer");
  if (frameBuffer && !record) return kRendererUnusable;
  target_ = record;
  return 0;
}

// Finds a live vertex object by its log name, such as "vertices1", and returns all its bytes as
// floats whatever the vertex layout. Bytes left over after the last whole float are dropped, so 10
// bytes give 2 floats; an unknown name gives an empty vector.
std::vector<float> RecordingRenderer::VertexFloats(const std::string& name) const {
  for (const auto& record : vertices_) {
    // The cast to the handle type matters because names_ is keyed by the handle's address, as Add
    // stored it.
    if (NameOf(static_cast<const zyr::RendererVertices*>(record.get())) != name) continue;
    std::vector<float> floats(record->vertexData.size() / sizeof(float));
    // Copied with memcpy because the byte vector may not be read through a float pointer.
    std::memcpy(floats.data(), record->vertexData.data(), floats.size() * sizeof(float));
    return floats;
  }
  return {};
}

// Gives 2 or 4, or 0 both for an object whose indices were not set and for a name that no live
// object has.
uint32_t RecordingRenderer::IndexSize(const std::string& name) const {
  for (const auto& record : vertices_)
    if (NameOf(static_cast<const zyr::RendererVertices*>(record.get())) == name) return record->indexSize;
  return 0;
}

}  // namespace zyrtest
