// cSprite: colour, transparency and blending, scissor rectangles and texture coordinates.
#include <algorithm>

#include "images/cimage.h"
#include "sprites/csprite.h"

namespace zyr {
namespace {

// Turns a sprite's colour, transparency, scissor and texture coordinate settings into its fields,
// its sprite flags and the flag word of its render state. The colour setters that touch alpha end
// in UpdateAutoTransparency, which picks opaque or blended until SetTransparency fixes a mode by
// hand. Both routes meet in ApplyTransparency, which rewrites the blend and depth bits together.
// The scissor setters share one render flag, and the UV setters finish with UVChanged.
constexpr uint32_t kBlendBits = 0xFF;
constexpr uint32_t kDepthFuncShift = 12;

// Values above 255 count as 255, so a negative int converted to unsigned gives 1.0, not 0.
float ChannelToUnit(uint32_t value) { return float(value > 255 ? 255 : value) / 255.0f; }

}  // namespace

void cSprite::SetColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  SetColorF(ChannelToUnit(red), ChannelToUnit(green), ChannelToUnit(blue), ChannelToUnit(alpha));
}

void cSprite::SetColorF(float red, float green, float blue, float alpha) {
  m_fRed = red;
  m_fGreen = green;
  m_fBlue = blue;
  m_fAlpha = alpha;
  m_iFlags |= kSpriteColourChanged;
  UpdateAutoTransparency();
}

void cSprite::SetRed(uint32_t value) { SetRedF(ChannelToUnit(value)); }
void cSprite::SetGreen(uint32_t value) { SetGreenF(ChannelToUnit(value)); }
void cSprite::SetBlue(uint32_t value) { SetBlueF(ChannelToUnit(value)); }
void cSprite::SetAlpha(uint32_t value) { SetAlphaF(ChannelToUnit(value)); }

// Red, green and blue skip UpdateAutoTransparency because only alpha and the images decide
// blending.
void cSprite::SetRedF(float value) {
  m_fRed = value;
  m_iFlags |= kSpriteColourChanged;
}

void cSprite::SetGreenF(float value) {
  m_fGreen = value;
  m_iFlags |= kSpriteColourChanged;
}

void cSprite::SetBlueF(float value) {
  m_fBlue = value;
  m_iFlags |= kSpriteColourChanged;
}

void cSprite::SetAlphaF(float value) {
  m_fAlpha = value;
  m_iFlags |= kSpriteColourChanged;
  UpdateAutoTransparency();
}

void cSprite::SetTransparency(int mode) {
  m_iFlags |= kSpriteTransparencySet;
  ApplyTransparency(mode);
}

void cSprite::UpdateAutoTransparency() {
  if (m_iFlags & kSpriteTransparencySet) return;
  bool blend = m_fAlpha < 1 || (m_pImage && m_pImage->GetRoot()->HasTransparency());
  // One frame with transparency is enough to blend the whole animation, so the mode need not
  // change from frame to frame.
  for (int i = 0; i < m_iFrameCount && !blend; ++i)
    blend = m_pFrames[i].image && m_pFrames[i].image->GetRoot()->HasTransparency();
  // Goes to ApplyTransparency directly, since SetTransparency would set the flag that ends the
  // automatic choice.
  if (blend && m_iTransparency != 1) ApplyTransparency(1);
  else if (!blend && m_iTransparency != 0) ApplyTransparency(0);
}

void cSprite::ApplyTransparency(int mode) {
  if (mode == m_iTransparency) return;
  m_iTransparency = mode;
  uint32_t& flags = m_renderState.flags;
  if (mode == 0) {
    flags &= ~(kRenderBlend | 0x6000u);
    flags = (flags & ~kRenderDepthFuncMask) | kRenderDepthWrite | (kDepthLess << kDepthFuncShift);
    return;
  }
  // A mode outside 0 to 3 is still stored, but the render flags keep the previous mode's bits.
  if (mode < 1 || mode > 3) return;
  uint32_t factors = 0x32;
  if (mode == 2) factors = 0x11;
  // m_iCustomBlend holds the source in its high four bits, the render flags in their low four, so
  // the halves swap: source 2 and destination 3 are kept as 0x23 and become 0x32.
  if (mode == 3) factors = uint32_t(m_iCustomBlend >> 4) | uint32_t(m_iCustomBlend & 0xF) << 4;
  flags = (flags & ~(kBlendBits | kRenderDepthWrite | kRenderDepthFuncMask)) | kRenderBlend | factors |
          (kDepthLessEqual << kDepthFuncShift);
}

void cSprite::SetBlendModes(int source, int destination) {
  m_iCustomBlend = uint8_t((source << 4) | (destination & 0xF));
  // Mode 3 is patched here because ApplyTransparency returns early when the mode is unchanged.
  if (m_iTransparency == 3)
    m_renderState.flags = (m_renderState.flags & ~kBlendBits) | uint32_t(source & 0xF) | uint32_t(destination & 0xF) << 4;
}

void cSprite::SetScissor(float x1, float y1, float x2, float y2) {
  m_fScissorX1 = std::min(x1, x2);
  m_fScissorX2 = std::max(x1, x2);
  m_fScissorY1 = std::min(y1, y2);
  m_fScissorY2 = std::max(y1, y2);
  // Four zeros switch this scissor off.
  SetFlag(kSpriteScissor, x1 != 0 || y1 != 0 || x2 != 0 || y2 != 0);
  UpdateOwnScissor();
}

void cSprite::SetScissorPixels(int x, int y, int width, int height) {
  SetFlag(kSpriteScissorPixels, x != 0 || y != 0 || width != 0 || height != 0);
  m_renderState.scissorX = uint16_t(std::clamp(x, 0, 0xFFFF));
  m_renderState.scissorY = uint16_t(std::clamp(y, 0, 0xFFFF));
  m_renderState.scissorWidth = uint16_t(std::clamp(width, 0, 0xFFFF));
  m_renderState.scissorHeight = uint16_t(std::clamp(height, 0, 0xFFFF));
  UpdateOwnScissor();
}

// The render state clips by its own rectangle while either scissor is set.
void cSprite::UpdateOwnScissor() {
  if (m_iFlags & (kSpriteScissor | kSpriteScissorPixels)) m_renderState.flags |= kRenderOwnScissor;
  else m_renderState.flags &= ~kRenderOwnScissor;
}

void cSprite::SetUV(float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4) {
  const float uvs[8] = {u1, v1, u2, v2, u3, v3, u4, v4};
  std::copy(uvs, uvs + 8, m_fCornerUV);
  m_bCustomUV = true;
  UVChanged();
}

void cSprite::SetUVScale(float su, float sv) {
  // Keeps the scale above zero: 0 or a negative value becomes 0.0001.
  m_fUVScaleU = std::max(su, 0.0001f);
  m_fUVScaleV = std::max(sv, 0.0001f);
  UVChanged();
}

}  // namespace zyr
