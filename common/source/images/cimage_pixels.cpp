// Pixel operations on images: copying, resizing, channel masks, the transparent colour, screen
// grabs, saving, and the alpha mask of pixel-exact tests.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "images/cimage.h"
#include "frame/display.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {
namespace {

// Widening the first factor keeps the product out of 32 bits, where 32768x32768 would wrap to 0.
// Also used as the byte offset of a row, with the row number as height.
size_t PixelBytes(uint32_t width, uint32_t height) { return size_t(width) * height * 4; }

// A frame's canvas inflated, or null when its data is missing or damaged.
uint8_t* InflateFrame(const cImageFrame& frame) {
  if (!frame.data) return nullptr;
  // Goes in as the room available and comes back as the bytes written, so a canvas that inflates
  // cleanly but too short is refused as well.
  uLongf size = uLongf(PixelBytes(frame.width, frame.height));
  uint8_t* pixels = new uint8_t[size];
  if (uncompress(pixels, &size, frame.data, frame.size) != Z_OK || size != PixelBytes(frame.width, frame.height)) {
    delete[] pixels;
    return nullptr;
  }
  return pixels;
}

}  // namespace

// The texture coordinates are fractions of the whole texture: 0.25 of 256 pixels is an offset of
// 64.
uint32_t cImage::TextureOffsetX() const { return uint32_t(std::floor(float(GetTotalWidth()) * m_fUMin)); }
uint32_t cImage::TextureOffsetY() const { return uint32_t(std::floor(float(GetTotalHeight()) * m_fVMin)); }

// Hands back the whole root texture even for a sub-image, so callers add TextureOffsetX and
// TextureOffsetY and step rows by GetTotalWidth. Returns 0 and a null pointer on failure;
// otherwise the caller must delete[] the pixels.
uint32_t cImage::ReadTexture(uint8_t** pixels) const {
  *pixels = nullptr;
  const cImage* root = GetRoot();
  Renderer* renderer = GetRenderer();
  if (!renderer || !root->m_pRendererImage || root->m_iFormat != kImageRGBA) return 0;
  RendererImage* handle = root->m_pRendererImage;
  uint8_t* texture = nullptr;
  const uint32_t size = renderer->GetImageData(&handle, &texture);
  // Callers index by the full texture size, so a shorter buffer would be read past its end.
  if (!texture || size < PixelBytes(root->m_iTextureWidth, root->m_iTextureHeight)) {
    delete[] texture;
    return 0;
  }
  *pixels = texture;
  return size;
}

// The rectangle counts from the source's corner but is checked against the whole texture, so a
// sub-image can copy from beyond its own edges. An empty or outlying rectangle leaves this image
// unchanged without a warning.
void cImage::CopyFrom(cImage* source, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (!source) return;
  uint8_t* texture = nullptr;
  if (!source->ReadTexture(&texture)) return Warning("Failed to get source image data");
  const uint32_t totalWidth = source->GetTotalWidth();
  // Summed in 64 bits, so a huge x cannot wrap round and pass the check below.
  const uint64_t left = uint64_t(source->TextureOffsetX()) + x;
  const uint64_t top = uint64_t(source->TextureOffsetY()) + y;
  if (width && height && left + width <= totalWidth && top + height <= source->GetTotalHeight()) {
    uint8_t* pixels = new uint8_t[PixelBytes(width, height)];
    for (uint32_t row = 0; row < height; ++row)
      std::memcpy(pixels + PixelBytes(width, row), texture + ((top + row) * totalWidth + left) * 4, size_t(width) * 4);
    LoadFromData(width, height, pixels, 0);
    delete[] pixels;
  }
  delete[] texture;
}

// Sub-images are refused because their pixels belong to the root's texture. The compressed
// animation frames are resized first, then the texture, and last the sub-image definitions.
void cImage::Resize(uint32_t width, uint32_t height) {
  if (m_pParent || !width || !height) return;
  for (uint32_t i = 0; i < GetFrameCount(); ++i) {
    cImageFrame& frame = *m_aFrames->GetItem(i);
    if (!frame.data) continue;
    uint8_t* canvas = InflateFrame(frame);
    uint8_t* resized = canvas ? new uint8_t[PixelBytes(width, height)] : nullptr;
    if (canvas) ResizePixels(canvas, frame.width, frame.height, resized, width, height);
    CompressFrame(frame, resized, width, height);
    delete[] canvas;
    delete[] resized;
  }

  uint8_t* pixels = nullptr;
  if (!GetRawData(&pixels)) return;
  // LoadFromData replaces the size, and the old one is needed for the factors below.
  const uint32_t oldWidth = m_iWidth, oldHeight = m_iHeight;
  uint8_t* resized = new uint8_t[PixelBytes(width, height)];
  ResizePixels(pixels, oldWidth, oldHeight, resized, width, height);
  delete[] pixels;
  LoadFromData(width, height, resized, 0);
  delete[] resized;

  // Taken from the size the image has after loading, not the size asked for, so the definitions
  // fit the image even if the two differ. From 100 to 50 pixels wide, an x of 20 becomes 10.
  const float scaleX = float(m_iWidth) / float(oldWidth);
  const float scaleY = float(m_iHeight) / float(oldHeight);
  for (cSubImageDef* def = m_pSubImageDefs; def; def = def->next) {
    def->x *= scaleX;
    def->width *= scaleX;
    def->y *= scaleY;
    def->height *= scaleY;
  }
}

// Lays the source over this image with its corner at (x, y) and copies one channel into another
// where they overlap. Channels 1 to 4 are the bytes 0 to 3 of a pixel; other numbers do nothing.
void cImage::SetMask(cImage* source, int destinationChannel, int sourceChannel, int x, int y) {
  if (!source || destinationChannel < 1 || destinationChannel > 4 || sourceChannel < 1 || sourceChannel > 4) return;
  // A negative position skips source pixels, a positive one destination pixels. With x = -10, a
  // source 64 wide and a destination 100 wide, sx is 10 and the overlap is min(100, 54) = 54. In
  // 64 bits even the lowest int can be negated.
  const int64_t sx = x < 0 ? -int64_t(x) : 0, sy = y < 0 ? -int64_t(y) : 0;
  const int64_t dx = x > 0 ? x : 0, dy = y > 0 ? y : 0;
  if (sx > source->m_iWidth || sy > source->m_iHeight || dx > m_iWidth || dy > m_iHeight) return;
  const uint32_t width = uint32_t(std::min(int64_t(m_iWidth) - dx, int64_t(source->m_iWidth) - sx));
  const uint32_t height = uint32_t(std::min(int64_t(m_iHeight) - dy, int64_t(source->m_iHeight) - sy));

  // Both textures are read into separate buffers before anything is written, so the two images may
  // share one texture.
  uint8_t* from = nullptr;
  if (!source->ReadTexture(&from)) return Warning("Failed to get source image data");
  uint8_t* to = nullptr;
  if (!ReadTexture(&to)) {
    delete[] from;
    return Warning("Failed to get destination image data");
  }
  const uint32_t fromWidth = source->GetTotalWidth(), toWidth = GetTotalWidth();
  const uint64_t fromLeft = source->TextureOffsetX() + sx, fromTop = source->TextureOffsetY() + sy;
  const uint64_t toLeft = TextureOffsetX() + dx, toTop = TextureOffsetY() + dy;
  const int fromByte = sourceChannel - 1, toByte = destinationChannel - 1;
  uint8_t* overlap = new uint8_t[PixelBytes(width, height)];
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* in = from + ((fromTop + row) * fromWidth + fromLeft) * 4;
    uint8_t* out = overlap + PixelBytes(width, row);
    // Starting from the destination's own pixels keeps the three channels that are not being set,
    // since the upload replaces whole pixels.
    std::memcpy(out, to + ((toTop + row) * toWidth + toLeft) * 4, size_t(width) * 4);
    for (uint32_t column = 0; column < width; ++column) out[column * 4 + toByte] = in[column * 4 + fromByte];
  }
  Renderer* renderer = GetRenderer();
  // Images that merely touch at an edge pass the range check with an overlap of 0, and there is
  // nothing to upload.
  if (width && height)
    renderer->UpdateSubImage2D(GetRoot()->m_pRendererImage, 0, uint32_t(toLeft), uint32_t(toTop), width, height,
                               overlap);
  delete[] overlap;
  delete[] from;
  delete[] to;
}

// Rewrites the alpha of the whole image: pixels that match the colour exactly get 0 and the others
// 255, so partial transparency is lost. Arguments outside 0 to 255 are clamped, 300 counting as
// 255.
void cImage::SetTransparentColor(int red, int green, int blue) {
  const auto channel = [](int value) { return uint8_t(std::clamp(value, 0, 255)); };
  const uint8_t key[3] = {channel(red), channel(green), channel(blue)};
  uint8_t* texture = nullptr;
  if (!ReadTexture(&texture)) return Warning("Failed to get image data");
  const uint32_t totalWidth = GetTotalWidth();
  const uint64_t left = TextureOffsetX(), top = TextureOffsetY();
  uint8_t* pixels = new uint8_t[PixelBytes(m_iWidth, m_iHeight)];
  for (uint32_t row = 0; row < m_iHeight; ++row) {
    uint8_t* out = pixels + PixelBytes(m_iWidth, row);
    std::memcpy(out, texture + ((top + row) * totalWidth + left) * 4, size_t(m_iWidth) * 4);
    for (uint8_t* p = out; p < out + size_t(m_iWidth) * 4; p += 4) p[3] = std::memcmp(p, key, 3) == 0 ? 0 : 255;
  }
  // Only this image's rectangle is written back, which leaves its neighbours in a shared texture
  // as they were.
  if (m_iWidth && m_iHeight)
    GetRenderer()->UpdateSubImage2D(GetRoot()->m_pRendererImage, 0, uint32_t(left), uint32_t(top), m_iWidth,
                                    m_iHeight, pixels);
  delete[] pixels;
  delete[] texture;
}

void cImage::CopyFromScreen(int x, int y, int width, int height) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // The right and bottom are cut at the device's edge: on an 800-pixel width, x = 750 and width =
  // 100 leave 50. A start beyond the edge gives a negative width and ends the call.
  width = std::min(width, GetDeviceWidth() - x);
  height = std::min(height, GetDeviceHeight() - y);
  if (width <= 0 || height <= 0) return;
  uint8_t* pixels = nullptr;
  renderer->GetDataFromScreen(&pixels, x, y, uint32_t(width), uint32_t(height));
  if (!pixels) return;
  // A pixel drawn half transparent over the clear colour gets its own colour back.
  const float* clear = GetDisplayState().clearColor;
  for (uint8_t* p = pixels; p < pixels + PixelBytes(uint32_t(width), uint32_t(height)); p += 4) {
    const float alpha = float(p[3]) / 255;
    // At alpha 0 there is no colour to recover and the division would fail; at 1 nothing of the
    // clear colour was mixed in.
    if (alpha <= 0 || alpha >= 1) continue;
    for (int c = 0; c < 3; ++c) {
      // Takes out the clear colour's share and divides by alpha: a stored 0.5 at alpha 0.5 over a
      // clear value of 0.2 gives (0.5 - 0.1) / 0.5 = 0.8, stored as 204. The limits at 0 and 1
      // keep the result within a byte.
      const float value = std::max(0.0f, float(p[c]) / 255 - (1 - alpha) * clear[c]) / alpha;
      p[c] = uint8_t(Round(std::min(1.0f, value) * 255));
    }
  }
  LoadFromData(uint32_t(width), uint32_t(height), pixels, 0);
  delete[] pixels;
}

void cImage::Save(const char* file) {
  uint8_t* pixels = nullptr;
  if (!GetRawData(&pixels)) return Warning("Failed to get image data");
  SavePixels(file, pixels, m_iWidth, m_iHeight);
  delete[] pixels;
}

// The mask is kept on the root alone, and sub-images pass the request up. An existing mask is not
// rebuilt.
void cImage::BuildAlphaMask() {
  if (m_pParent) return m_pParent->BuildAlphaMask();
  if (m_pAlphaMask) return;
  uint8_t* pixels = nullptr;
  // If the pixels cannot be read in full there is still no mask, and GetMaskBit then treats the
  // image as solid.
  if (GetRawData(&pixels) == PixelBytes(m_iWidth, m_iHeight)) BuildAlphaMask(pixels);
  delete[] pixels;
}

// Zero means a clear bit; a set bit comes back in its place in the byte, not as 1. In a root 10
// pixels wide, (3, 2) is index 23, so byte 2 and bit 7, which gives 128.
uint32_t cImage::GetMaskBit(int x, int y) const {
  int64_t px = x, py = y;
  const cImage* image = this;
  // Each step adds the distance from the parent's corner to the child's, so the position ends up
  // in the root's pixels.
  for (; image->m_pParent; image = image->m_pParent) {
    const cImage* parent = image->m_pParent;
    px += Round((image->m_fUMin - parent->m_fUMin) * float(parent->GetTotalWidth()));
    py += Round((image->m_fVMin - parent->m_fVMin) * float(parent->GetTotalHeight()));
  }
  // Tested before the bounds, so without a mask positions outside the image count as set too.
  if (!image->m_pAlphaMask) return 255;
  // Outside the root there is no pixel to answer for.
  if (px < 0 || py < 0 || px >= image->m_iWidth || py >= image->m_iHeight) return 0;
  const uint64_t index = uint64_t(px) + uint64_t(py) * image->m_iWidth;
  return image->m_pAlphaMask[index / 8] & (1u << (index % 8));
}

void cImage::ReleaseAllRendererImages() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  for (cImage* image = s_pImageList; image; image = image->m_pNext) {
    // The texture belongs to the root, so sub-images are passed over and it is deleted once.
    if (image->m_pParent || !image->m_pRendererImage) continue;
    renderer->DeleteImage(image->m_pRendererImage, 1);
    // Cleared so that ReadTexture and later calls find no texture instead of a deleted one.
    image->m_pRendererImage = nullptr;
  }
  // Comes last, so that no binding goes on naming one of the images just deleted.
  renderer->ClearImageBindings();
}

}  // namespace zyr
