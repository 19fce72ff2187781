// cImage: a rectangle of pixels the renderer can sample. A root image owns one renderer image; a
// sub-image (atlas region, glyph cell) owns none and names a rectangle of its root's texture.
// Every image is on the image list; images loaded from GIF files are also on the animated list.
// Main thread only, except ResizePixels and the file decoders of imagecodecs.h.
#pragma once

#include <cstdint>
#include <functional>

#include "images/builtinimages.h"
#include "core/carray.h"
#include "core/cidregistry.h"
#include "shaderconstants.h"
#include "core/zyrstring.h"

namespace zyr {

class cSprite;
class cText;
struct OutlinePoint;
struct RendererImage;

// Image flags, passed to the renderer with the upload (0x100 and 0x04 excepted).
enum cImageFlag : uint32_t {
  kImageFlagMipmap = 0x01,
  kImageFlagGenerateMipmaps = 0x02,
  kImageFlagRenderTarget = 0x04,
  kImageFlagNearestMin = 0x28,  // two bits set and cleared together
  kImageFlagNearestMag = 0x10,
  kImageFlagRepeatU = 0x40,
  kImageFlagRepeatV = 0x80,
  kImageFlagUVBounds = 0x100,  // a sub-image or padded: the rectangle applies
};

enum cImageFormat : uint32_t { kImageRGBA = 0, kImageDepth = 1, kImageAlpha = 2 };

// The engine-wide defaults that uploads turn into flags; set by the image commands.
struct cImageDefaults {
  int magFilter = 1;  // 1 linear, 0 nearest
  int minFilter = 1;
  int wrapU = 0;  // 1 repeat, 0 clamp
  int wrapV = 0;
  int mipmap = 0;
};

// A named pixel rectangle of the root texture, from a sub-image list, an atlas or a glyph table.
struct cSubImageDef {
  ZYRString name;
  float x = 0, y = 0, width = 0, height = 0;
  cSubImageDef* next = nullptr;
};

// One stored frame of an animated image: the whole canvas, zlib-compressed.
struct cImageFrame {
  uint8_t* data = nullptr;  // null when compression failed
  uint32_t size = 0;
  uint32_t width = 0, height = 0;  // the canvas
  float delay = 0;  // seconds
};

// Replaces the frame's data by the canvas compressed at level 1; no data when that fails.
void CompressFrame(cImageFrame& frame, const uint8_t* pixels, uint32_t width, uint32_t height);

class cImage {
 public:
  static constexpr uint32_t kGlyphCount = 96;          // characters 32 to 127
  static constexpr uint32_t kExtendedGlyphCount = 128;  // characters 128 to 255

  static cImageDefaults defaults;

  cImage();
  explicit cImage(const char* file);
  explicit cImage(const ZYRString& file);
  ~cImage();
  cImage(const cImage&) = delete;
  cImage& operator=(const cImage&) = delete;

  // Uploads. LoadFromData keeps no pointer to the pixels.
  void LoadFromData(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t mode);
  void CreateBlankImage(uint32_t width, uint32_t height, uint32_t format, bool mipmap);
  void CreateColorImage(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  // The image's RGBA pixels, rows from the top, in a new array freed with delete[]; 0 on failure.
  uint32_t GetRawData(uint8_t** pixels);
  void UpdateRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint8_t* pixels);
  // The capture screen's current camera frame; false without one.
  bool CaptureFromCamera();
  // The text's QR code (level errorMode, clamped to 0-3), 10 pixels a module with a one-module
  // white border; false when no version holds the text.
  bool EncodeQR(const char* text, int errorMode);
  // The text of a QR code shown in the image into out (unchanged when none is read); out's byte
  // length.
  uint32_t DecodeQR(ZYRString& out);
  // Prints the image on one page of the default printer: size percent (0-100, other values
  // clamped) of the page's limiting side, less a margin.
  void Print(float size);

  // File loading (cimage_load.cpp). A missing or undecodable file shows the built-in Missing.png.
  bool Load(const char* file, bool blackToTransparent = false);
  bool Load(const ZYRString& file, bool blackToTransparent = false);
  // A PNG, JPEG or GIF file without the stand-in: false, reported, when it is missing or cannot
  // be decoded (the image is then unusable).
  bool LoadFile(const char* file, bool blackToTransparent = false);
  bool LoadBuiltIn(const uint8_t* png, uint32_t size, const GlyphTable* glyphs);
  bool LoadGIF(const char* file, uint8_t** pixels, uint32_t* width, uint32_t* height);
  // Width x 65536 + height from the file's header, 0 on failure.
  static uint32_t GetImageSizeFromFile(const char* file);
  static bool GetGIFSize(const char* file, uint32_t* width, uint32_t* height);

  // Loading at a scale: the file is drawn into a new render image on the GPU
  // (cimage_loadresized.cpp). The cache mode has no effect.
  bool LoadResized(const char* file, float scaleX, float scaleY, int cacheMode);

  // Pixel operations (cimage_pixels.cpp): pixels read back from the renderer, changed on the
  // processor and uploaded again. Read-back failures are warned and change nothing.
  // The caller keeps the rectangle inside the source.
  void CopyFrom(cImage* source, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
  // Root images only: the pixels, the animation frames and the sub-image definitions.
  void Resize(uint32_t width, uint32_t height);
  // Channels 1 red, 2 green, 3 blue, 4 alpha; (x, y) places the source over this image.
  void SetMask(cImage* source, int destinationChannel, int sourceChannel, int x, int y);
  void SetTransparentColor(int red, int green, int blue);
  // A rectangle of the current render target in its pixels, un-blended from the clear colour.
  void CopyFromScreen(int x, int y, int width, int height);
  void Save(const char* file);
  // The root's mask from its read-back pixels, once.
  void BuildAlphaMask();
  // The mask bit of a pixel of this image (non-zero when set), 255 when the root has no mask.
  uint32_t GetMaskBit(int x, int y) const;
  // The convex outline of the opaque pixels inside a rectangle of the root texture's coordinates
  // (-1, -1, 1, 1 for the whole image), in pixels of that rectangle; null when none is opaque.
  // Kept on the image by rectangle and polygon point limit (cimage_outline.cpp).
  const OutlinePoint* GetOutlinePolygon(float uMin, float vMin, float uMax, float vMax);
  // Frees the kept outline, so the next request traces the pixels as they are then.
  void DiscardOutline();
  // Every root image gives up its renderer image (the renderer lost its objects).
  static void ReleaseAllRendererImages();

  // The image cache (cimage_cache.cpp): one worker thread writes image files in the background.
  static void PreCache(const char* file, float scaleX, float scaleY);
  static bool IsCacheIdle();
  static void CacheImageNow(const char* file, float scaleX, float scaleY, uint32_t maxSize);
  // "raw:" paths or the write folder; PNG when the extension is "png", else JPEG at quality 95.
  static void SavePixels(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height);
  // Queues the pixels (new[], taken over) to be written to the file, optionally compressed
  // while they wait; dropped when the file is already queued.
  static void CachePixels(uint8_t* pixels, uint32_t width, uint32_t height, const char* outputFile, bool compress);
  // Ends the worker (process exit, tests); the next job starts a new one.
  static void StopImageCache();

  // Sub-images and glyph grids (cimage_subimages.cpp).
  bool LoadSubImage(cImage* parent, const char* name, bool quiet);
  void SetAsSubImage(cImage* parent, float x, float y, float width, float height);
  void SetAsSubImageUV(cImage* parent, uint32_t width, uint32_t height, float uMin, float vMin, float uMax,
                       float vMax);
  cImage** GetFontImages();
  cImage** GetExtendedFontImages();
  // Adds a definition in root-texture pixels from image pixels, by the load scale, cut to the texture.
  void AddSubImageDef(const char* name, float x, float y, float width, float height);
  // Reads the sub-image list beside the file, else its atlas. False when neither exists.
  bool ReadSubImageFiles(const char* file);
  void FreeSubImageDefs();
  void AddGlyphDefs(const GlyphTable& glyphs);
  const cSubImageDef* GetSubImageDefs() const { return m_pSubImageDefs; }

  // Users: sprites and texts that show this image, keyed by their serials.
  void AddSprite(cSprite* sprite);
  void RemoveSprite(cSprite* sprite);
  void AddText(cText* text);
  void RemoveText(cText* text);

  // Box filter with 10 fractional bits; destination holds newWidth x newHeight x 4 bytes.
  static void ResizePixels(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* destination,
                           uint32_t newWidth, uint32_t newHeight);

  // 1 linear / 0 nearest; 1 repeat / 0 clamp. Refused on sub-images.
  void SetMagFilter(uint32_t mode);
  void SetMinFilter(uint32_t mode);
  void SetWrapU(uint32_t mode);
  void SetWrapV(uint32_t mode);

  // Animated images (cimage_animation.cpp): once per frame from Update.
  static void UpdateAnimatedImages();
  uint32_t GetFrameCount() const { return m_aFrames ? m_aFrames->GetCount() : 0; }
  uint32_t GetCurrentFrame() const { return m_iCurrentFrame; }
  const cImageFrame* GetFrame(uint32_t index) const { return m_aFrames ? m_aFrames->GetItem(index) : nullptr; }

  // The lists of every image and of the animated ones, newest first.
  static cImage* GetFirstImage() { return s_pImageList; }
  cImage* GetNextImage() const { return m_pNext; }
  static cImage* GetFirstAnimated() { return s_pAnimatedList; }

  uint32_t GetID() const { return m_iID; }
  void SetID(uint32_t id) { m_iID = id; }
  uint32_t GetSerial() const { return m_iSerial; }
  uint32_t GetWidth() const { return m_iWidth; }
  uint32_t GetHeight() const { return m_iHeight; }
  uint32_t GetTextureWidth() const { return m_iTextureWidth; }
  uint32_t GetTextureHeight() const { return m_iTextureHeight; }
  // The root's texture size.
  uint32_t GetTotalWidth() const;
  uint32_t GetTotalHeight() const;
  const ZYRString& GetName() const { return m_sName; }
  void SetName(const char* name) { m_sName.SetStr(name); }
  cImage* GetParent() const { return m_pParent; }
  cImage* GetRoot() { return m_pParent ? m_pParent->GetRoot() : this; }
  const cImage* GetRoot() const { return m_pParent ? m_pParent->GetRoot() : this; }
  float GetU1() const { return m_fUMin; }
  float GetV1() const { return m_fVMin; }
  float GetU2() const { return m_fUMax; }
  float GetV2() const { return m_fVMax; }
  ZYRShaderConstantValue* GetUVBounds() { return &m_uvBounds; }
  const uint8_t* GetAlphaMask() const { return m_pAlphaMask; }
  bool IsPadded() const { return m_bPadded; }
  float GetLoadScale() const { return m_fLoadScale; }
  bool HasTransparency() const { return m_bHasTransparency; }
  uint32_t GetFormat() const { return m_iFormat; }
  uint32_t GetFlags() const { return m_iFlags; }
  bool IsBeingDeleted() const { return m_bBeingDeleted; }
  bool HasSpriteUsers() const { return m_pSpriteUsers && m_pSpriteUsers->GetItemCount(); }
  bool HasTextUsers() const { return m_pTextUsers && m_pTextUsers->GetItemCount(); }
  RendererImage* GetRendererImage() const { return m_pRendererImage; }

 private:
  void Init();
  uint32_t DefaultFlags(bool mipmapAllowed) const;
  void SetRect(float uMin, float vMin, float uMax, float vMax);
  void BuildAlphaMask(const uint8_t* pixels);
  // The root's whole texture, rows of total-width RGBA pixels, or 0 (an alpha image answers 0).
  uint32_t ReadTexture(uint8_t** pixels) const;
  // This image's rectangle in its root's texture, in pixels.
  uint32_t TextureOffsetX() const;
  uint32_t TextureOffsetY() const;
  cImage** BuildGlyphs(uint32_t count, uint32_t rows, uint32_t firstCode, const char* gridName);
  void FreeFrames();
  void FreeGlyphs();
  void AddFrame(const uint8_t* canvas, uint32_t width, uint32_t height, float delay);
  void JoinAnimatedList();
  void ShowFrame(uint32_t index);

  uint32_t m_iID = 0;
  uint32_t m_iSerial = 0;
  uint32_t m_iTextureWidth = 0;
  uint32_t m_iTextureHeight = 0;
  uint32_t m_iWidth = 0;
  uint32_t m_iHeight = 0;
  ZYRString m_sName;
  cImage* m_pParent = nullptr;
  float m_fUMin = 0, m_fVMin = 0, m_fUMax = 1, m_fVMax = 1;
  ZYRShaderConstantValue m_uvBounds;
  cSubImageDef* m_pSubImageDefs = nullptr;
  uint8_t* m_pAlphaMask = nullptr;
  OutlinePoint* m_pOutline = nullptr;
  float m_fOutlineRect[4] = {0, 0, 0, 0};
  int m_iOutlineLimit = 0;  // 0: no outline traced yet
  bool m_bPadded = false;
  float m_fLoadScale = 1;
  bool m_bHasTransparency = false;
  uint32_t m_iFormat = kImageRGBA;
  cImage* m_pSubImages = nullptr;  // registered sub-images, newest first, linked by m_pNextSubImage
  cImage* m_pNextSubImage = nullptr;
  bool m_bBeingDeleted = false;
  bool m_bGlyphImage = false;
  cImage** m_pGlyphs = nullptr;
  cImage** m_pExtendedGlyphs = nullptr;
  cArray<cImageFrame>* m_aFrames = nullptr;
  uint32_t m_iCurrentFrame = 0;
  float m_fLastFrameTime = 0;
  cImage* m_pPrevAnimated = nullptr;
  cImage* m_pNextAnimated = nullptr;
  bool m_bAnimated = false;
  cIdRegistry<cSprite>* m_pSpriteUsers = nullptr;
  cIdRegistry<cText>* m_pTextUsers = nullptr;
  cImage* m_pPrev = nullptr;
  cImage* m_pNext = nullptr;
  uint32_t m_iFlags = 0;
  RendererImage* m_pRendererImage = nullptr;

  static cImage* s_pImageList;
  static cImage* s_pAnimatedList;
  static uint32_t s_iSerialCounter;
};

// The sub-image list beside an image file, else its atlas: every region in file order, in the
// file's own pixels. Safe on any thread (the atlas format message excepted).
using SubImageVisitor = std::function<void(const char* name, float x, float y, float width, float height)>;
enum SubImageFileResult { kSubImagesNone = 0, kSubImagesRead = 1, kSubImagesRefused = -1 };
int ReadSubImageFile(const char* file, const SubImageVisitor& add);

// What the image needs of the objects that show it; each class that can hold an image defines
// its own: the user's serial, and the notice that the image is going.
uint32_t SpriteSerial(const cSprite* sprite);
uint32_t TextSerial(const cText* text);
void ImageDeletedForSprite(cSprite* sprite, cImage* image);
void ImageDeletedForText(cText* text, cImage* image);
void ImageDeletedForFrameBuffers(cImage* image);
void ImageDeletedForMeshes(cImage* image);
// The video and the device camera write into an image of their own; deleted, it is theirs no more.
void ImageDeletedForVideo(cImage* image);
void ImageDeletedForCamera(cImage* image);
// Every image's notice to the texts, whose default font images may be going.
void DefaultImageDeletedForText(cImage* image);

}  // namespace zyr
