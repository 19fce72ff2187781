// cText: drawing. The characters' quads go into the text's own vertex array, one pass per image
// (font image and extended image, or glyph page), in as few draws as the array allows.
#include <algorithm>

#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "renderer.h"
#include "sprites/spritevertex.h"
#include "zyr.h"

namespace zyr {

// Brings a text up to date with the display and the default images, then draws its characters
// image by image. Draw picks the bitmap or TrueType route, each of which runs DrawPass once per
// root image; DrawPass collects matching quads in m_pVertices and Flush sends them. The pipeline
// is bound once per Draw, but the shader constants once per pass, because they carry the image
// held in m_images.
void cText::Draw() {
  if (!(m_iFlags & kTextVisible)) return;
  if (m_pFont) {
    // The requested size is passed, not m_fSize, which is already rounded to pixels; rounding it
    // again at every change of resolution would let the size drift.
    if (m_fRatioX != DeviceToScreenRatioX() || m_fRatioY != DeviceToScreenRatioY()) SetSize(m_fRequestedSize);
  } else if (FollowsChangedDefaults()) {
    FollowDefaults();
    Rebuild();
  }
  // A scissor given in pixels takes precedence and needs no conversion.
  if ((m_iFlags & kTextWorldScissor) && !(m_iFlags & kTextPixelScissor)) UpdateScissorFromWorld();
  if (!GetRenderer() || !m_pVertexObject) return;
  if (m_pFace) DrawTrueType();
  else DrawBitmap();
}

void cText::UpdateScissorFromWorld() {
  float x1 = m_fScissorX1, y1 = m_fScissorY1, x2 = m_fScissorX2, y2 = m_fScissorY2;
  // A fixed text has its scissor in screen units already.
  if (!m_iFixed) {
    x1 = WorldToScreenX(x1), x2 = WorldToScreenX(x2);
    y1 = WorldToScreenY(y1), y2 = WorldToScreenY(y2);
  }
  const Renderer* renderer = GetRenderer();
  const bool invert = renderer && renderer->invertY;
  const bool toImage = GetDisplayState().renderingToImage;
  // Rendering to an image on a renderer with flipYForImages reverses the usual choice. When flip
  // is set, y2 supplies the start and y1 the end, so the height keeps its sign.
  const bool flip = !invert != (toImage && renderer && renderer->flipYForImages);
  const int x = ScreenToRenderX(x1);
  const int y = ScreenToRenderY(flip ? y2 : y1);
  const int width = ScreenToRenderX(x2) - x;
  const int height = ScreenToRenderY(flip ? y1 : y2) - y;
  m_renderState.scissorX = uint16_t(std::clamp(x, 0, 0xFFFF));
  m_renderState.scissorY = uint16_t(std::clamp(y, 0, 0xFFFF));
  // Corners given in reverse yield a negative size, which becomes 0 instead of wrapping to a large
  // 16-bit value.
  m_renderState.scissorWidth = uint16_t(std::clamp(width, 0, 0xFFFF));
  m_renderState.scissorHeight = uint16_t(std::clamp(height, 0, 0xFFFF));
}

void cText::DrawBitmap() {
  bool pipelineBound = false;
  cImage* extended = (m_pExtendedImage ? m_pExtendedImage : GetDefaultExtendedFontImage())->GetRoot();
  cImage* basic = (m_pFontImage ? m_pFontImage : GetDefaultFontImage())->GetRoot();
  DrawPass(extended, pipelineBound);
  // If both images share a root, the first pass has already drawn all the characters; a second
  // would draw them twice.
  if (basic != extended) DrawPass(basic, pipelineBound);
}

void cText::DrawTrueType() {
  bool pipelineBound = false;
  for (uint32_t page = 0; page < m_pFace->GetPageCount(); ++page) DrawPass(m_pFace->GetPage(page), pipelineBound);
}

// The characters whose image lies on root, culled to the screen.
void cText::DrawPass(cImage* root, bool& pipelineBound) {
  m_images.SetItem(0, root);
  bool constantsBound = false;
  const uint32_t n = std::min(m_sText.GetLength(), m_iCapacity);
  uint32_t quads = 0;
  const ScreenView view = ScreenViewOf(GetDisplayState());
  for (uint32_t k = 0; k < n; ++k) {
    cSprite* sprite = m_pSprites[k];
    cImage* image = sprite->GetImage();
    if (!image || image->GetRoot() != root || !sprite->GetVisible() || !sprite->GetInScreen(view)) continue;
    sprite->BatchQuad(m_pVertices + size_t(quads) * cSprite::kBatchFloats, view);
    // The flush comes at 14901 quads, which stays within the array: it has room for the whole
    // string or for kMaxQuads.
    if (++quads > kFlushQuads) {
      Flush(quads, pipelineBound, constantsBound);
      quads = 0;
    }
  }
  if (quads) Flush(quads, pipelineBound, constantsBound);
}

void cText::Flush(uint32_t quads, bool& pipelineBound, bool& constantsBound) {
  Renderer* renderer = GetRenderer();
  if (!pipelineBound) {
    renderer->BindPipeline(nullptr, m_pShader, &m_renderState, &m_layout, &m_pPipeline);
    pipelineBound = true;
  }
  if (!constantsBound) {
    renderer->BindShaderConstants(nullptr, m_pShader, nullptr, nullptr, &m_images, &m_pBinding);
    constantsBound = true;
  }
  // Four vertices and six indices per quad; the index pattern starts at quad 0, so every batch
  // must fill the array from its beginning.
  renderer->SetVertices(m_pVertexObject, m_pVertices, quads * 4);
  renderer->DrawVertices(nullptr, m_pVertexObject, int32_t(quads * 6));
}

}  // namespace zyr
