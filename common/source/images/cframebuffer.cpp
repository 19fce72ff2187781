// Render targets: making, binding, finding and deleting frame buffers over images.
#include "images/cframebuffer.h"

#include "images/cimage.h"
#include "frame/display.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {

// Head of the list; a new frame buffer is put in front.
cFrameBuffer* cFrameBuffer::s_pList = nullptr;
// Null while the screen is the target.
cFrameBuffer* cFrameBuffer::s_pBound = nullptr;

// Called from the cImage destructor, while the image still has its renderer image.
void ImageDeletedForFrameBuffers(cImage* image) { cFrameBuffer::DeleteImage(image); }

cFrameBuffer::cFrameBuffer(cImage* colour, bool keepColour, cImage* depth, bool keepDepth, bool ownDepthBuffer) {
  // These checks come before any member is set. A refused frame buffer does not take over the
  // images, even without the keep flags: they stay the caller's to delete.
  if (colour && depth) {
    // The total sizes are those of the whole texture, padding included, and for a sub-image those
    // of its parent.
    if (colour->GetTotalWidth() != depth->GetTotalWidth() || colour->GetTotalHeight() != depth->GetTotalHeight()) {
      Error("Failed to create frame buffer, color and depth images must be the same size");
      return;
    }
  } else if (!colour && !depth) {
    Error("Failed to create frame buffer, either color or depth image must be specified");
    return;
  }
  m_pColor = colour;
  m_pDepth = depth;
  const cImage* sized = colour ? colour : depth;
  m_iWidth = int32_t(sized->GetTotalWidth());
  m_iHeight = int32_t(sized->GetTotalHeight());
  if (colour && keepColour) m_iFlags |= kKeepColor;
  if (depth && keepDepth) m_iFlags |= kKeepDepth;
  if (ownDepthBuffer) m_iFlags |= kOwnDepthBuffer;
  // A sub-image holds no renderer image of its own, so it reaches the renderer as none. What the
  // renderer refuses (and reports) leaves nothing behind: the frame buffer stays empty.
  if (Renderer* renderer = GetRenderer()) {
    // A non-zero result means refusal.
    if (renderer->CreateFrameBuffer(colour ? colour->GetRendererImage() : nullptr,
                                    depth ? depth->GetRendererImage() : nullptr, ownDepthBuffer,
                                    &m_pRendererFrameBuffer)) {
      if (m_pRendererFrameBuffer) renderer->DeleteFrameBuffer(m_pRendererFrameBuffer);
      m_pRendererFrameBuffer = nullptr;
      m_pColor = m_pDepth = nullptr;
      return;
    }
  }
  // Joining the list is what makes the frame buffer valid. This is also reached without a
  // renderer, and then there is no renderer frame buffer yet.
  m_pNext = s_pList;
  s_pList = this;
  m_bListed = true;
}

cFrameBuffer::~cFrameBuffer() {
  // Off the list means construction failed, or DeleteImage or DeleteAll has already released
  // everything.
  if (!m_bListed) return;
  Unlink();
  Destroy();
}

void cFrameBuffer::Unlink() {
  // The screen is bound while this object and its renderer frame buffer still exist, so s_pBound
  // is not left pointing at a deleted one.
  if (s_pBound == this) BindScreen();
  // Walking the links instead of the nodes lets the head be removed like any other entry.
  for (cFrameBuffer** link = &s_pList; *link; link = &(*link)->m_pNext) {
    if (*link == this) {
      *link = m_pNext;
      break;
    }
  }
  m_pNext = nullptr;
  m_bListed = false;
}

// Deleting an owned image runs DeleteImage, which searches the list. This object must be off it by
// then, or it would be found and deleted a second time.
void cFrameBuffer::Destroy() {
  if (m_pRendererFrameBuffer) {
    if (Renderer* renderer = GetRenderer()) renderer->DeleteFrameBuffer(m_pRendererFrameBuffer);
    m_pRendererFrameBuffer = nullptr;
  }
  // An owned image that is already going (the one whose deletion brought us here) is not ours
  // to delete again.
  if (m_pColor && !(m_iFlags & kKeepColor) && !m_pColor->IsBeingDeleted()) delete m_pColor;
  if (m_pDepth && !(m_iFlags & kKeepDepth) && !m_pDepth->IsBeingDeleted()) delete m_pDepth;
  m_pColor = nullptr;
  m_pDepth = nullptr;
}

void cFrameBuffer::MarkAsShadowMap() {
  if (Renderer* renderer = GetRenderer(); renderer && m_pRendererFrameBuffer)
    renderer->SetFrameBufferShadowMap(m_pRendererFrameBuffer);
}

void cFrameBuffer::Bind(cFrameBuffer* frameBuffer) {
  Renderer* renderer = GetRenderer();
  const bool toImage = frameBuffer != nullptr;
  // The flip happens only when the kind of target changes. Going from one image to another, or
  // from screen to screen, leaves the projection and cameras as they are.
  if (renderer && renderer->flipYForImages && toImage != (s_pBound != nullptr)) {
    FlipOrthoProjection();
    // With invertY false, an image target gets -1 and the screen gets 1; with invertY true the
    // signs swap.
    const float invert = renderer->invertY ? 1.0f : -1.0f;
    engineConstants.invert.SetFloat(toImage ? invert : -invert);
    cCamera::UpdateAllInvertY(toImage ? 1 : 0);
  }
  // Set after the comparison above, which needs the previous target.
  s_pBound = frameBuffer;
  if (toImage) SetDisplayRenderTarget(uint32_t(frameBuffer->m_iWidth), uint32_t(frameBuffer->m_iHeight));
  else SetDisplayRenderTargetScreen();
  if (renderer) renderer->BindFrameBuffer(nullptr, toImage ? frameBuffer->m_pRendererFrameBuffer : nullptr);
}

void cFrameBuffer::BindScreen() { Bind(nullptr); }

// Null images are compared like any others, so a colour-only request does not match a frame buffer
// that also has a depth image. The keep flags are not compared.
cFrameBuffer* cFrameBuffer::Find(const cImage* colour, const cImage* depth, bool ownDepthBuffer) {
  for (cFrameBuffer* frameBuffer = s_pList; frameBuffer; frameBuffer = frameBuffer->m_pNext) {
    if (frameBuffer->m_pColor == colour && frameBuffer->m_pDepth == depth &&
        ((frameBuffer->m_iFlags & kOwnDepthBuffer) != 0) == ownDepthBuffer)
      return frameBuffer;
  }
  return nullptr;
}

void cFrameBuffer::DeleteImage(const cImage* image) {
  // Without this check, null would match every frame buffer that lacks a colour or a depth image.
  if (!image) return;
  // Destroying a frame buffer's own images can take other frame buffers off the list, so the
  // walk starts again after each one.
  for (cFrameBuffer* frameBuffer = s_pList; frameBuffer;) {
    if (frameBuffer->m_pColor != image && frameBuffer->m_pDepth != image) {
      frameBuffer = frameBuffer->m_pNext;
      continue;
    }
    frameBuffer->Unlink();
    frameBuffer->Destroy();
    // Unlink has cleared m_bListed, so the destructor does nothing more.
    delete frameBuffer;
    frameBuffer = s_pList;
  }
}

void cFrameBuffer::DeleteAll() {
  BindScreen();
  // The head is read afresh each time round, because destroying owned images can remove further
  // frame buffers from the list.
  while (cFrameBuffer* frameBuffer = s_pList) {
    s_pList = frameBuffer->m_pNext;
    frameBuffer->m_bListed = false;
    frameBuffer->Destroy();
    delete frameBuffer;
  }
}

// The images need their new renderer images before this runs, since the frame buffers are rebuilt
// from them. All the old renderer frame buffers go before the first new one is made.
void cFrameBuffer::ResetAll() {
  BindScreen();
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  for (cFrameBuffer* frameBuffer = s_pList; frameBuffer; frameBuffer = frameBuffer->m_pNext) {
    if (frameBuffer->m_pRendererFrameBuffer) renderer->DeleteFrameBuffer(frameBuffer->m_pRendererFrameBuffer);
    frameBuffer->m_pRendererFrameBuffer = nullptr;
  }
  for (cFrameBuffer* frameBuffer = s_pList; frameBuffer; frameBuffer = frameBuffer->m_pNext) {
    cImage* colour = frameBuffer->m_pColor;
    cImage* depth = frameBuffer->m_pDepth;
    renderer->CreateFrameBuffer(colour ? colour->GetRendererImage() : nullptr,
                                depth ? depth->GetRendererImage() : nullptr,
                                (frameBuffer->m_iFlags & kOwnDepthBuffer) != 0, &frameBuffer->m_pRendererFrameBuffer);
  }
}

}  // namespace zyr
