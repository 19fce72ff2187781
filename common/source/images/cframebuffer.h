// cFrameBuffer: a render target over a colour image, a depth image or both, with the renderer's
// frame buffer made for them. Every frame buffer is on one global list, newest first, so that
// switching to the same images again reuses it; one of them, or none for the screen, is bound.
// Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

class cImage;
struct RendererFrameBuffer;

class cFrameBuffer {
 public:
  // Reports and stays empty (off the list, IsValid false) without an image, when the two
  // images' textures differ in size, or when the renderer refuses them. Kept images belong to
  // the caller; others are destroyed with the frame buffer.
  cFrameBuffer(cImage* colour, bool keepColour, cImage* depth, bool keepDepth, bool ownDepthBuffer);
  ~cFrameBuffer();
  cFrameBuffer(const cFrameBuffer&) = delete;
  cFrameBuffer& operator=(const cFrameBuffer&) = delete;

  bool IsValid() const { return m_bListed; }
  cImage* GetColorImage() const { return m_pColor; }
  cImage* GetDepthImage() const { return m_pDepth; }
  int32_t GetWidth() const { return m_iWidth; }
  int32_t GetHeight() const { return m_iHeight; }
  void MarkAsShadowMap();
  RendererFrameBuffer* GetRendererFrameBuffer() const { return m_pRendererFrameBuffer; }

  // Null binds the screen. Between the screen and an image, a renderer that stores images upside
  // down gets the 2D projection, "zyr_invert" and the cameras flipped.
  static void Bind(cFrameBuffer* frameBuffer);
  static cFrameBuffer* GetBound() { return s_pBound; }
  static cFrameBuffer* Find(const cImage* colour, const cImage* depth, bool ownDepthBuffer);
  static cFrameBuffer* GetFirst() { return s_pList; }
  cFrameBuffer* GetNext() const { return m_pNext; }

  // Every frame buffer that draws into the image (the image is going).
  static void DeleteImage(const cImage* image);
  static void DeleteAll();
  // After the renderer lost its objects: new renderer frame buffers for the same images.
  static void ResetAll();

 private:
  enum Flag : uint8_t { kKeepColor = 0x2, kKeepDepth = 0x4, kOwnDepthBuffer = 0x8 };

  static void BindScreen();
  void Unlink();
  void Destroy();  // off the list already: renderer frame buffer and owned images

  cImage* m_pColor = nullptr;
  cImage* m_pDepth = nullptr;
  uint8_t m_iFlags = 0;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  cFrameBuffer* m_pNext = nullptr;
  RendererFrameBuffer* m_pRendererFrameBuffer = nullptr;
  bool m_bListed = false;

  static cFrameBuffer* s_pList;
  static cFrameBuffer* s_pBound;
};

}  // namespace zyr
