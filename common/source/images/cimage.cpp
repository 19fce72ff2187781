// cImage: construction and destruction, uploads with shrinking, power-of-two padding and the
// alpha mask, blank and one-colour images, read-back, users and sampling settings.
#include "images/cimage.h"
#include "images/outline.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/apperrors.h"
#include "core/platformhooks.h"
#include "core/registries.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

// Read when an image is constructed and again when its pixels are loaded; changing them does not
// alter existing images by itself.
cImageDefaults cImage::defaults;
// Head of the doubly linked list of all images, newest first.
cImage* cImage::s_pImageList = nullptr;
cImage* cImage::s_pAnimatedList = nullptr;
// Incremented before use, so the first image gets serial 1.
uint32_t cImage::s_iSerialCounter = 0;

namespace {

constexpr uint32_t kUserBuckets = 256;

// Zero gives 1, 5 gives 8, and 8 stays 8.
uint32_t NextPowerOfTwo(uint32_t value) { return std::bit_ceil(value < 1 ? 1u : value); }

// Copies the image into a texture-sized buffer at (x, y) and clamps the border to its edges.
uint8_t* PadPixels(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t textureWidth,
                   uint32_t textureHeight, uint32_t x, uint32_t y, uint32_t bytes) {
  // Width and height must be at least 1, since the last column and row are read. A row 5 wide
  // placed at x = 1 in a texture 8 wide fills columns 1 to 5; column 0 repeats the first pixel and
  // columns 6 and 7 the last. The caller frees the result with delete[].
  const size_t rowBytes = size_t(textureWidth) * bytes;
  uint8_t* padded = new uint8_t[rowBytes * textureHeight];
  for (uint32_t row = 0; row < height; ++row) {
    uint8_t* out = padded + (y + row) * rowBytes;
    const uint8_t* in = pixels + size_t(row) * width * bytes;
    std::memcpy(out + size_t(x) * bytes, in, size_t(width) * bytes);
    for (uint32_t col = 0; col < x; ++col) std::memcpy(out + size_t(col) * bytes, in, bytes);
    const uint8_t* last = in + size_t(width - 1) * bytes;
    for (uint32_t col = x + width; col < textureWidth; ++col) std::memcpy(out + size_t(col) * bytes, last, bytes);
  }
  // The side columns are already filled, so copying whole rows also gives the corners their
  // nearest pixel.
  for (uint32_t row = 0; row < y; ++row) std::memcpy(padded + row * rowBytes, padded + y * rowBytes, rowBytes);
  const uint8_t* lastRow = padded + (y + height - 1) * rowBytes;
  for (uint32_t row = y + height; row < textureHeight; ++row) std::memcpy(padded + row * rowBytes, lastRow, rowBytes);
  return padded;
}

}  // namespace

cImage::cImage() { Init(); }

cImage::cImage(const char* file) {
  Init();
  Load(file, false);
}

cImage::cImage(const ZYRString& file) {
  Init();
  Load(file.GetStr(), false);
}

// Every constructor runs this first, so the image is on the global list before any loading starts.
// The bounds begin as the full texture: size 1 by 1 at origin 0, 0.
void cImage::Init() {
  m_iSerial = ++s_iSerialCounter;
  m_uvBounds.SetVector4(1, 1, 0, 0);
  m_pNext = s_pImageList;
  if (s_pImageList) s_pImageList->m_pPrev = this;
  s_pImageList = this;
  if (defaults.minFilter == 0) m_iFlags |= kImageFlagNearestMin;
  if (defaults.magFilter == 0) m_iFlags |= kImageFlagNearestMag;
}

cImage::~cImage() {
  // Must come first. While it is set, frame buffers do not delete this image again, RemoveSprite
  // and RemoveText leave the user lists alone, and sub-images do not unlink themselves from the
  // chain being walked below.
  m_bBeingDeleted = true;
  // An ID of zero means the image is not in the registry.
  if (m_iID) imageRegistry.RemoveItem(m_iID);
  // The users are told while the image's members and renderer image still exist. Frame buffers
  // over it are therefore gone before the texture they draw into is deleted.
  ImageDeletedForFrameBuffers(this);
  ImageDeletedForMeshes(this);
  ImageDeletedForVideo(this);
  ImageDeletedForCamera(this);
  DefaultImageDeletedForText(this);

  // A root image owns its sub-images. The next pointer is read before each delete, as it goes with
  // the sub-image.
  if (!m_pParent) {
    for (cImage* sub = m_pSubImages; sub;) {
      cImage* next = sub->m_pNextSubImage;
      delete sub;
      sub = next;
    }
    m_pSubImages = nullptr;
  } else if (!m_bGlyphImage && !m_pParent->m_bBeingDeleted) {
    // A sub-image deleted on its own leaves its parent's chain, so the parent does not delete it
    // later. Glyph images skip this.
    for (cImage** link = &m_pParent->m_pSubImages; *link; link = &(*link)->m_pNextSubImage) {
      if (*link == this) {
        *link = m_pNextSubImage;
        break;
      }
    }
  }

  if (m_pSpriteUsers) {
    // A sprite that answers by calling RemoveSprite changes nothing, because of m_bBeingDeleted,
    // so the walk over the registry is not disturbed.
    for (cSprite* sprite = m_pSpriteUsers->GetFirst(); sprite; sprite = m_pSpriteUsers->GetNext())
      ImageDeletedForSprite(sprite, this);
    delete m_pSpriteUsers;
  }
  if (m_pTextUsers) {
    for (cText* text = m_pTextUsers->GetFirst(); text; text = m_pTextUsers->GetNext()) ImageDeletedForText(text, this);
    delete m_pTextUsers;
  }

  FreeFrames();
  FreeGlyphs();
  FreeSubImageDefs();

  if (m_pRendererImage) {
    if (Renderer* renderer = GetRenderer()) renderer->DeleteImage(m_pRendererImage, 1);
    m_pRendererImage = nullptr;
  }

  delete[] m_pAlphaMask;
  OutlineFree(m_pOutline);
  // No previous image means this one is the head.
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else s_pImageList = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  // The check matters: for an image that is not on the animated list, a null previous pointer
  // would be taken for the head and the list would be overwritten.
  if (m_bAnimated) {
    if (m_pPrevAnimated) m_pPrevAnimated->m_pNextAnimated = m_pNextAnimated;
    else s_pAnimatedList = m_pNextAnimated;
    if (m_pNextAnimated) m_pNextAnimated->m_pPrevAnimated = m_pPrevAnimated;
  }
}

void cImage::FreeGlyphs() {
  for (cImage** glyphs : {m_pGlyphs, m_pExtendedGlyphs}) {
    if (!glyphs) continue;
    // The two arrays differ in length, so the count is chosen by which array this is.
    const uint32_t count = glyphs == m_pGlyphs ? kGlyphCount : kExtendedGlyphCount;
    for (uint32_t i = 0; i < count; ++i) delete glyphs[i];
    delete[] glyphs;
  }
  m_pGlyphs = nullptr;
  m_pExtendedGlyphs = nullptr;
}

// Asks upwards until it reaches the root, so a sub-image answers with the size of the shared
// texture, not its own.
uint32_t cImage::GetTotalWidth() const { return m_pParent ? m_pParent->GetTotalWidth() : m_iTextureWidth; }
uint32_t cImage::GetTotalHeight() const { return m_pParent ? m_pParent->GetTotalHeight() : m_iTextureHeight; }

void cImage::SetRect(float uMin, float vMin, float uMax, float vMax) {
  m_fUMin = uMin;
  m_fVMin = vMin;
  m_fUMax = uMax;
  m_fVMax = vMax;
  // Holds the size first, then the origin: a rectangle from 0.25 to 0.75 both ways gives (0.5,
  // 0.5, 0.25, 0.25).
  m_uvBounds.SetVector4(uMax - uMin, vMax - vMin, uMin, vMin);
}

// Builds the flags from zero, so assigning the result drops sampling settings made earlier on the
// image. Mipmaps need both the default and the caller's permission.
uint32_t cImage::DefaultFlags(bool mipmapAllowed) const {
  uint32_t flags = 0;
  if (defaults.minFilter == 0) flags |= kImageFlagNearestMin;
  if (defaults.magFilter == 0) flags |= kImageFlagNearestMag;
  if (defaults.wrapU == 1) flags |= kImageFlagRepeatU;
  if (defaults.wrapV == 1) flags |= kImageFlagRepeatV;
  if (defaults.mipmap && mipmapAllowed) flags |= kImageFlagMipmap | kImageFlagGenerateMipmaps;
  return flags;
}

// Expects four bytes per pixel at the image's current size, so after shrinking it must be given
// the shrunk pixels.
void cImage::BuildAlphaMask(const uint8_t* pixels) {
  delete[] m_pAlphaMask;
  const size_t count = size_t(m_iWidth) * m_iHeight;
  // One bit per pixel, without padding between rows; the extra byte covers a count that is not a
  // multiple of 8. The zero fill is needed because the loop only sets bits.
  m_pAlphaMask = new uint8_t[count / 8 + 1]();
  m_bHasTransparency = false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t alpha = pixels[i * 4 + 3];
    if (alpha < 255) m_bHasTransparency = true;
    // Alpha 129 sets the bit and 128 does not. Pixel 10 is bit 2 of byte 1.
    if (alpha > 128) m_pAlphaMask[i / 8] |= uint8_t(1u << (i % 8));
  }
}

// Mode 2 takes one alpha byte per pixel, other modes four bytes of RGBA. The order is shrink, pad,
// build the mask, upload. Null pixels are allowed and give a texture without initial data and no
// new mask. The caller's array is neither changed nor freed.
void cImage::LoadFromData(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t mode) {
  const bool alpha = mode == 2;
  m_iFormat = alpha ? kImageAlpha : kImageRGBA;
  m_iWidth = width;
  m_iHeight = height;
  m_bPadded = false;
  m_bHasTransparency = false;
  // Images with frames and alpha images get no mipmaps.
  m_iFlags = DefaultFlags(!GetFrameCount() && !alpha);
  m_fLoadScale = 1;
  if (!width || !height) return;
  // Without a renderer the image keeps its sizes and mask but has no texture.
  Renderer* renderer = GetRenderer();
  // Without a renderer no size is too large, though the platform scale can still shrink the image.
  const uint32_t maxSize = renderer ? renderer->maxImageSize : UINT32_MAX;

  // A platform scale of 0 counts as 1.
  const float platformScale = PlatformGetImageScale() == 0 ? 1 : PlatformGetImageScale();
  uint8_t* shrunk = nullptr;
  if (!alpha && pixels && (width > maxSize || height > maxSize || platformScale < 1)) {
    const float larger = float(width >= height ? width : height);
    // The smaller of the two scales wins. An 8192 x 1024 image with a limit of 4096 gets 0.5 and
    // becomes 4096 x 512; a platform scale of 0.25 would make it 2048 x 256. The branch condition
    // keeps the result below 1, so nothing is enlarged.
    float m = float(maxSize) / larger;
    if (platformScale < m) m = platformScale;
    // The lower bound of 1 keeps the short side of a very thin image from rounding to nothing.
    const uint32_t newWidth = uint32_t(std::max(1, Round(float(width) * m)));
    const uint32_t newHeight = uint32_t(std::max(1, Round(float(height) * m)));
    ReportMessage("Warning", __FILE__, __LINE__, "Image %s is too large, resizing to %dx%d", m_sName.GetStr(),
                  int(newWidth), int(newHeight));
    // Loaded width over original width; it stays 1 when nothing was shrunk.
    m_fLoadScale = float(newWidth) / float(width);
    shrunk = new uint8_t[size_t(newWidth) * newHeight * 4];
    ResizePixels(pixels, width, height, shrunk, newWidth, newHeight);
    // From here on the pixels and sizes are the shrunk ones, so padding, mask and upload agree.
    pixels = shrunk;
    m_iWidth = width = newWidth;
    m_iHeight = height = newHeight;
  }

  // Padding is needed when the renderer takes only power-of-two textures, or when it does so for
  // mipmapped ones and this image has mipmaps.
  const bool pad = renderer && (!renderer->supportsNonPow2Images ||
                                ((m_iFlags & kImageFlagMipmap) && !renderer->supportsNonPow2Mipmaps));
  m_iTextureWidth = pad ? NextPowerOfTwo(width) : width;
  m_iTextureHeight = pad ? NextPowerOfTwo(height) : height;
  uint8_t* padded = nullptr;
  if (m_iTextureWidth != width || m_iTextureHeight != height) {
    m_bPadded = true;
    // The image is centred in the texture. For 100 x 60 in 128 x 64, x is 14 and y is 2, so u runs
    // from 0.109375 to 0.890625 and v from 0.03125 to 0.96875.
    const uint32_t x = (m_iTextureWidth - width) / 2;
    const uint32_t y = (m_iTextureHeight - height) / 2;
    const float uMin = float(x) / float(m_iTextureWidth);
    const float vMin = float(y) / float(m_iTextureHeight);
    SetRect(uMin, vMin, float(width) / float(m_iTextureWidth) + uMin, float(height) / float(m_iTextureHeight) + vMin);
    m_iFlags |= kImageFlagUVBounds;
    if (pixels) padded = PadPixels(pixels, width, height, m_iTextureWidth, m_iTextureHeight, x, y, alpha ? 1 : 4);
  } else {
    m_iFlags &= ~kImageFlagUVBounds;
  }
  if (alpha) m_bHasTransparency = true;
  else if (pixels) BuildAlphaMask(pixels);

  if (renderer) {
    renderer->CreateImage2D(alpha ? kImageFormatR8 : kImageFormatRGBA8, m_iTextureWidth, m_iTextureHeight,
                            padded ? padded : pixels, m_iFlags & ~kImageFlagRenderTarget, &m_pRendererImage);
  }
  // Both buffers go right after the upload, so the renderer must be finished with the pixels when
  // CreateImage2D returns.
  delete[] padded;
  delete[] shrunk;
}

// A side of zero becomes 1. A missing renderer or too large a size returns before any member
// changes, so the image keeps its earlier state. Unlike LoadFromData, this refuses a large size
// instead of shrinking it.
void cImage::CreateBlankImage(uint32_t width, uint32_t height, uint32_t format, bool mipmap) {
  if (!width) width = 1;
  if (!height) height = 1;
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  if (width > renderer->maxImageSize || height > renderer->maxImageSize) {
    Error("Failed to create image, width or height is greater than maximum size supported by the device");
    return;
  }
  m_iFormat = format == 1 ? kImageDepth : kImageRGBA;
  if (m_iFormat == kImageDepth) mipmap = false;
  // Both sides must be powers of two here: 256 x 100 loses its mipmaps, 256 x 128 keeps them.
  if (mipmap && !renderer->supportsNonPow2Mipmaps && (!std::has_single_bit(width) || !std::has_single_bit(height))) {
    Warning("Renderer does not support non-power of 2 mipmaps, mipmapping on this image will be turned off");
    mipmap = false;
  }
  m_iWidth = m_iTextureWidth = width;
  m_iHeight = m_iTextureHeight = height;
  m_bPadded = false;
  SetRect(0, 0, 1, 1);
  // Passing false leaves the default mipmap setting out, so the parameter alone decides.
  m_iFlags = DefaultFlags(false);
  if (mipmap) m_iFlags |= kImageFlagMipmap | kImageFlagGenerateMipmaps;
  // The render target flag goes to the renderer but is not stored in m_iFlags.
  const uint32_t flags = m_iFlags | kImageFlagRenderTarget;
  if (m_iFormat == kImageDepth) {
    // Tries 32-bit float, then 24 bits, and falls back to 16 bits without asking.
    const uint32_t depthFormat = renderer->IsImageFormatSupported(kImageFormatDepth32F) ? kImageFormatDepth32F
                                 : renderer->IsImageFormatSupported(kImageFormatDepth24) ? kImageFormatDepth24
                                                                                         : kImageFormatDepth16;
    renderer->CreateDepthImage2D(depthFormat, width, height, flags, &m_pRendererImage);
  } else {
    renderer->CreateImage2D(kImageFormatRGBA8, width, height, nullptr, flags, &m_pRendererImage);
  }
}

void cImage::CreateColorImage(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  // Values above 255 are cut to 255, as a plain cast would turn 256 into 0.
  const uint8_t pixel[4] = {uint8_t(red > 255 ? 255 : red), uint8_t(green > 255 ? 255 : green),
                            uint8_t(blue > 255 ? 255 : blue), uint8_t(alpha > 255 ? 255 : alpha)};
  // The normal load path also gives this single pixel its alpha mask and transparency flag.
  LoadFromData(1, 1, pixel, 0);
}

// Answers the byte count, always four bytes per pixel, or 0 with a null pointer on failure. The
// caller frees the array with delete[]. The data is read from the root's texture, so this works
// for sub-images too.
uint32_t cImage::GetRawData(uint8_t** pixels) {
  *pixels = nullptr;
  Renderer* renderer = GetRenderer();
  cImage* root = GetRoot();
  if (!renderer || !root->m_pRendererImage) return 0;
  uint8_t* texture = nullptr;
  if (!renderer->GetImageData(&root->m_pRendererImage, &texture) || !texture) return 0;
  const uint32_t textureWidth = root->m_iTextureWidth;
  const uint32_t textureHeight = root->m_iTextureHeight;
  const uint32_t bytes = root->m_iFormat == kImageAlpha ? 1 : 4;
  // The image covers the whole RGBA texture, so the renderer's array is passed on without a copy.
  if (bytes == 4 && textureWidth == m_iWidth && textureHeight == m_iHeight) {
    *pixels = texture;
    return textureWidth * textureHeight * 4;
  }
  // An alpha image answers white pixels carrying its alpha.
  const uint32_t left = uint32_t(float(textureWidth) * m_fUMin);
  // Turns the UV origin back into texture pixels: v 0.03125 of a texture 64 high is row 2, which
  // skips the padding above the image.
  const uint32_t top = uint32_t(float(textureHeight) * m_fVMin);
  const size_t size = size_t(m_iWidth) * m_iHeight * 4;
  // Zeroed because the loops stop at the texture's edge; pixels beyond it stay transparent black.
  uint8_t* out = new uint8_t[size]();
  for (uint32_t y = 0; y < m_iHeight && top + y < textureHeight; ++y) {
    for (uint32_t x = 0; x < m_iWidth && left + x < textureWidth; ++x) {
      const uint8_t* in = texture + (size_t(top + y) * textureWidth + left + x) * bytes;
      uint8_t* o = out + (size_t(y) * m_iWidth + x) * 4;
      if (bytes == 4) std::memcpy(o, in, 4);
      else o[0] = o[1] = o[2] = 255, o[3] = in[0];
    }
  }
  delete[] texture;
  *pixels = out;
  return uint32_t(size);
}

// The position goes to the renderer as texture pixels. A sub-image has no renderer image of its
// own, so the call does nothing there.
void cImage::UpdateRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* pixels) {
  Renderer* renderer = GetRenderer();
  if (renderer && m_pRendererImage) renderer->UpdateSubImage2D(m_pRendererImage, 0, x, y, width, height, pixels);
}

void cImage::AddSprite(cSprite* sprite) {
  // Made on first use, so images without sprites carry no registry.
  if (!m_pSpriteUsers) m_pSpriteUsers = new cIdRegistry<cSprite>(kUserBuckets);
  const uint32_t serial = SpriteSerial(sprite);
  // A sprite is entered once however often it is added, so a single RemoveSprite takes it off.
  if (!m_pSpriteUsers->GetItem(serial)) m_pSpriteUsers->AddItem(sprite, serial);
}

void cImage::RemoveSprite(cSprite* sprite) {
  // During deletion the destructor walks this registry and then frees it, so entries must stay
  // put.
  if (m_bBeingDeleted || !m_pSpriteUsers) return;
  m_pSpriteUsers->RemoveItem(SpriteSerial(sprite));
}

// Works like AddSprite: one entry per text, keyed by its serial.
void cImage::AddText(cText* text) {
  if (!m_pTextUsers) m_pTextUsers = new cIdRegistry<cText>(kUserBuckets);
  const uint32_t serial = TextSerial(text);
  if (!m_pTextUsers->GetItem(serial)) m_pTextUsers->AddItem(text, serial);
}

void cImage::RemoveText(cText* text) {
  // Same rule as in RemoveSprite: the destructor may be walking the registry.
  if (m_bBeingDeleted || !m_pTextUsers) return;
  m_pTextUsers->RemoveItem(TextSerial(text));
}

// Mode 0 is nearest; other modes clear the flag. Sub-images are refused because the setting
// belongs to the shared texture and would change every image on it. The flag is updated even
// without a renderer image.
void cImage::SetMagFilter(uint32_t mode) {
  if (m_pParent) return Error("Cannot set mag filter on a texture derived from an atlas texture.");
  if (mode) m_iFlags &= ~kImageFlagNearestMag;
  else m_iFlags |= kImageFlagNearestMag;
  if (Renderer* renderer = GetRenderer(); renderer && m_pRendererImage) renderer->SetImageMagFilter(m_pRendererImage, mode);
}

// Follows SetMagFilter, for textures drawn smaller than their size.
void cImage::SetMinFilter(uint32_t mode) {
  if (m_pParent) return Error("Cannot set min filter on a texture derived from an atlas texture.");
  if (mode) m_iFlags &= ~kImageFlagNearestMin;
  else m_iFlags |= kImageFlagNearestMin;
  if (Renderer* renderer = GetRenderer(); renderer && m_pRendererImage) renderer->SetImageMinFilter(m_pRendererImage, mode);
}

// Here a non-zero mode sets the flag, the reverse of the filter setters: 0 clamps and other values
// repeat.
void cImage::SetWrapU(uint32_t mode) {
  if (m_pParent) return Error("Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.");
  if (mode) m_iFlags |= kImageFlagRepeatU;
  else m_iFlags &= ~kImageFlagRepeatU;
  if (Renderer* renderer = GetRenderer(); renderer && m_pRendererImage) renderer->SetImageWrapU(m_pRendererImage, mode);
}

// The vertical counterpart of SetWrapU; the two directions have separate flags and can differ.
void cImage::SetWrapV(uint32_t mode) {
  if (m_pParent) return Error("Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.");
  if (mode) m_iFlags |= kImageFlagRepeatV;
  else m_iFlags &= ~kImageFlagRepeatV;
  if (Renderer* renderer = GetRenderer(); renderer && m_pRendererImage) renderer->SetImageWrapV(m_pRendererImage, mode);
}

}  // namespace zyr
