// cText: size, bold, colour, depth, visibility, transparency and clipping.
#include <algorithm>

#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "zyr.h"

namespace zyr {
namespace {

// Both factor fields are cleared as one, so that a new pair never mixes with the bits of the old
// one.
constexpr uint32_t kBlendBits = kRenderBlendSrcMask | kRenderBlendDstMask;
constexpr uint32_t kDepthFuncShift = 12;

}  // namespace

// The path for texts without a TrueType face. It loops to the capacity rather than the string
// length, so spare sprites already have the right size when the string grows.
void cText::ApplyBitmapSize() {
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetSize(-1, m_fSize);
  Layout();
}

void cText::SetSize(float size) {
  if (size < 0) size = 0;
  m_fRequestedSize = m_fSize = size;
  if (!m_pFont) return ApplyBitmapSize();

  const float rx = DeviceToScreenRatioX(), ry = DeviceToScreenRatioY();
  const bool ratiosChanged = rx != m_fRatioX || ry != m_fRatioY;
  m_fRatioX = rx;
  m_fRatioY = ry;
  const int pixels = Round(m_fRequestedSize / ry);
  m_fSize = float(pixels) * ry;
  cFontFace* face = m_pFont->GetFace(pixels);
  // The face may have another pixel size than asked for, and the scale makes up the difference: 60
  // pixels from a 48-pixel face give 1.25. Without a face the old scale stays.
  const float scale = face ? float(pixels) / float(face->GetPixelSize()) : m_fGlyphScale;
  if (face != m_pFace) {
    m_fGlyphScale = scale;
    // The sprites show glyph images of the old face, so they are cleared before its use is
    // released. AddUse below balances the Release of a later change.
    ClearGlyphs();
    if (m_pFace) m_pFace->Release();
    m_pFace = face;
    if (face) face->AddUse();
    Rebuild();
  } else if (scale != m_fGlyphScale || ratiosChanged) {
    // Only sprites without an image are resized by this relative factor; an old scale of 0 would
    // divide by zero, so it leaves them unchanged.
    const float factor = m_fGlyphScale != 0 ? scale / m_fGlyphScale : 1;
    for (uint32_t i = 0; i < m_iCapacity; ++i) {
      cSprite* sprite = m_pSprites[i];
      // Sizes are worked out afresh from the image's pixels, which also takes in new screen ratios
      // and lets no rounding error build up: 20 pixels at rx 0.5 and scale 1.25 are 12.5 wide.
      if (const cImage* image = sprite->GetImage())
        sprite->SetSize(float(image->GetWidth()) * rx * scale, float(image->GetHeight()) * ry * scale);
      else
        sprite->SetSize(sprite->GetWidth() * factor, sprite->GetHeight() * factor);
    }
    m_fGlyphScale = scale;
    Layout();
  }
  if (!m_pFace) ApplyBitmapSize();
}

void cText::SetBold(bool bold) {
  if (bold == ((m_iFlags & kTextBold) != 0)) return;
  m_iFlags = bold ? m_iFlags | kTextBold : m_iFlags & ~kTextBold;
  Rebuild();
}

// Bit 0 of the character's style is its bold flag; the other bits are kept. The index is tested
// first because it guards the read of m_pStyles.
void cText::SetCharBold(uint32_t index, bool bold) {
  if (index >= m_sText.GetLength() || bold == ((m_pStyles[index] & 1) != 0)) return;
  m_pStyles[index] = uint8_t(bold ? m_pStyles[index] | 1 : m_pStyles[index] & ~1);
  const uint32_t code = m_pCodes[index];
  // Without a face, or for a control code, only the flag is recorded and no glyph is exchanged.
  if (!m_pFace || code < 32) return;
  cFontImage* glyph = m_pFace->GetGlyph(code, GlyphStyle(index));
  // A glyph the face lacks is replaced by its plain space. The new glyph may differ in width,
  // hence the Layout below.
  m_pSprites[index]->SetFontImage(glyph ? glyph : m_pFace->GetGlyph(32, 0), m_fGlyphScale);
  m_pSprites[index]->SetUVBorder(0);
  Layout();
}

// Channels come as 0 to 255 and are kept as fractions, so 255 becomes 1.0 and 51 becomes 0.2.
void cText::SetColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  m_fRed = float(red) / 255.0f;
  m_fGreen = float(green) / 255.0f;
  m_fBlue = float(blue) / 255.0f;
  m_fAlpha = float(alpha) / 255.0f;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetColorF(m_fRed, m_fGreen, m_fBlue, m_fAlpha);
}

void cText::SetRed(uint32_t value) {
  m_fRed = float(value) / 255.0f;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetRedF(m_fRed);
}

void cText::SetGreen(uint32_t value) {
  m_fGreen = float(value) / 255.0f;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetGreenF(m_fGreen);
}

void cText::SetBlue(uint32_t value) {
  m_fBlue = float(value) / 255.0f;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetBlueF(m_fBlue);
}

void cText::SetAlpha(uint32_t value) {
  m_fAlpha = float(value) / 255.0f;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetAlphaF(m_fAlpha);
}

void cText::SetDepth(int depth) {
  m_iDepth = depth;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetDepth(depth);
}

void cText::SetVisible(bool visible) {
  m_iFlags = visible ? m_iFlags | kTextVisible : m_iFlags & ~kTextVisible;
  // Unlike the other setters, this one stops at the end of the string, so that showing a text
  // doesn't turn on its spare sprites.
  const uint32_t n = std::min(m_sText.GetLength(), m_iCapacity);
  for (uint32_t i = 0; i < n; ++i) m_pSprites[i]->SetVisible(visible);
}

void cText::FixToScreen(bool fixed) {
  m_iFixed = fixed ? 1 : 0;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->FixToScreen(fixed);
}

// As a sprite's modes 0 (opaque), 1 (alpha blending) and 2 (additive); other modes are kept
// without effect.
void cText::SetTransparency(int mode) {
  if (mode == m_iTransparency) return;
  m_iTransparency = mode;
  uint32_t& flags = m_renderState.flags;
  if (mode == 0) {
    flags &= ~(kRenderBlend | 0x6000u);
    flags = (flags & ~kRenderDepthFuncMask) | kRenderDepthWrite | (kDepthLess << kDepthFuncShift);
  } else if (mode == 1 || mode == 2) {
    const uint32_t factors = mode == 1 ? 0x32 : 0x11;
    // The old bits must go before the new ones are set: going from mode 1 to 2 would otherwise
    // leave 0x32 | 0x11 = 0x33. Blended text tests depth but doesn't write it.
    flags = (flags & ~(kBlendBits | kRenderDepthWrite | kRenderDepthFuncMask)) | kRenderBlend | factors |
            (kDepthLessEqual << kDepthFuncShift);
  }
}

// Four zeros remove the rectangle. Otherwise the corners may come in any order: (50, 80, 10, 20)
// is stored as 10, 20 to 50, 80.
void cText::SetScissor(float x1, float y1, float x2, float y2) {
  if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
    m_fScissorX1 = m_fScissorY1 = m_fScissorX2 = m_fScissorY2 = 0;
    m_iFlags &= ~kTextWorldScissor;
    // Both kinds of scissor share this render flag, so it is dropped only when the pixel scissor
    // is off too.
    if (!(m_iFlags & kTextPixelScissor)) m_renderState.flags &= ~kRenderOwnScissor;
    return;
  }
  m_fScissorX1 = std::min(x1, x2);
  m_fScissorX2 = std::max(x1, x2);
  m_fScissorY1 = std::min(y1, y2);
  m_fScissorY2 = std::max(y1, y2);
  m_iFlags |= kTextWorldScissor;
  m_renderState.flags |= kRenderOwnScissor;
}

void cText::SetScissorPixels(int x, int y, int width, int height) {
  if (x == 0 && y == 0 && width == 0 && height == 0) {
    m_iFlags &= ~kTextPixelScissor;
    if (!(m_iFlags & kTextWorldScissor)) m_renderState.flags &= ~kRenderOwnScissor;
    return;
  }
  m_iFlags |= kTextPixelScissor;
  m_renderState.flags |= kRenderOwnScissor;
  // The render state holds 16-bit values; a plain cast would wrap, while the clamp turns -5 into 0
  // and 70000 into 65535.
  m_renderState.scissorX = uint16_t(std::clamp(x, 0, 0xFFFF));
  m_renderState.scissorY = uint16_t(std::clamp(y, 0, 0xFFFF));
  m_renderState.scissorWidth = uint16_t(std::clamp(width, 0, 0xFFFF));
  m_renderState.scissorHeight = uint16_t(std::clamp(height, 0, 0xFFFF));
}

void cText::SetSnapToPixels(bool snap) {
  m_iFlags = snap ? m_iFlags | kTextSnap : m_iFlags & ~kTextSnap;
  for (uint32_t i = 0; i < m_iCapacity; ++i) m_pSprites[i]->SetSnap(snap);
}

}  // namespace zyr
