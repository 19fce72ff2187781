// cSprite: its four vertices (corners, colour, texture coordinates), the quad written into a
// batch, the lone draw, the on-screen test and the scissor in pixels.
#include <algorithm>
#include <cmath>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "frame/display.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "skeleton2d/skeleton2d.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"
#include "core/carray.h"

namespace zyr {

namespace {

// The vertex object that every lone sprite draw refills.
RendererVertices* loneVertices = nullptr;

}  // namespace

// Maps the shader's attributes to byte offsets in the sprite vertex. The result is true when
// something is missing: a null argument, which leaves the layout untouched, or an attribute that
// is no position, colour or UV. Draw ignores the result.
bool BuildSpriteVertexLayout(ZYRVertexLayout* layout, const ZYRShader* shader) {
  if (!layout || !shader) return true;
  const uint32_t attributes = shader->m_iNumAttributes;
  // The layout owns its offsets array, which is replaced when the attribute count changes and
  // refilled in place otherwise.
  if (layout->attributeCount != attributes) {
    delete[] layout->offsets;
    layout->offsets = attributes ? new uint16_t[attributes] : nullptr;
    layout->attributeCount = uint8_t(attributes);
  }
  bool missing = false;
  for (uint32_t i = 0; i < attributes; ++i) {
    switch (shader->m_pAttributes[i].kind) {
      case ZYRShaderAttribute::kPosition: layout->offsets[i] = kSpriteVertexPosition; break;
      case ZYRShaderAttribute::kColor: layout->offsets[i] = kSpriteVertexColour; break;
      case ZYRShaderAttribute::kUV: layout->offsets[i] = kSpriteVertexUV; break;
      // The loop goes on after an unknown attribute, so no entry of a new array is left unset.
      default: layout->offsets[i] = 0, missing = true;
    }
  }
  layout->stride = kSpriteVertexBytes;
  return missing;
}

// The corners of a turned, boned or snapped sprite.
void cSprite::Corners(float* x, float* y, const ScreenView& view) const {
  // Corners come as left top, left bottom, right top, right bottom, the order a triangle strip
  // needs and the one CornerUVs follows.
  if (m_fAngle == 0) {
    const float left = m_fX - m_fOffsetX, top = m_fY - m_fOffsetY;
    x[0] = x[1] = left;
    x[2] = x[3] = left + m_fWidth;
    y[0] = y[2] = top;
    y[1] = y[3] = top + m_fHeight;
  } else {
    // Rotated in display proportions, so the sprite keeps its shape when units are not square.
    // A bone with kScaleAlongSprite scales the corners along the sprite's own axes first, so the
    // bone's matrix below does not shear a rotated sprite.
    const float aspect = view.aspect;
    const float c = std::cos(m_fAngle), s = std::sin(m_fAngle);
    const bool alongSprite = m_pBone && (m_pBone->m_iFlags & Bone2D::kScaleAlongSprite);
    const float bx = alongSprite ? m_pBone->m_fWorldScaleX : 1, by = alongSprite ? m_pBone->m_fWorldScaleY : 1;
    const float lx[4] = {-m_fOffsetX, -m_fOffsetX, m_fWidth - m_fOffsetX, m_fWidth - m_fOffsetX};
    const float ly[4] = {-m_fOffsetY, m_fHeight - m_fOffsetY, -m_fOffsetY, m_fHeight - m_fOffsetY};
    for (int i = 0; i < 4; ++i) {
      // With aspect 2 and no bone, a corner at (-2, -1) from the offset point turned by a quarter
      // lands at (0.5, -4): x is 1 / 2 and y is -2 * 2. Dividing by bx and by afterwards leaves
      // the scaling itself to the bone's matrix.
      x[i] = (bx * lx[i] * c - by * ly[i] * s / aspect) / bx + m_fX;
      y[i] = (by * ly[i] * c + bx * lx[i] * s * aspect) / by + m_fY;
    }
  }
  // The sprite's position is already in the corners here, so the bone moves and turns it together
  // with the shape.
  if (const Bone2D* bone = m_pBone) {
    for (int i = 0; i < 4; ++i) {
      const float px = x[i], py = y[i];
      x[i] = bone->m_fA * px + bone->m_fB * py + bone->m_fWorldX;
      y[i] = bone->m_fC * px + bone->m_fD * py + bone->m_fWorldY;
    }
  }
  if (m_iFlags & kSpriteInWorld) {
    for (int i = 0; i < 4; ++i) {
      x[i] = view.toX(x[i]);
      y[i] = view.toY(y[i]);
    }
  }
  // Snapping comes last, since a view applied afterwards would move the corners off the pixel grid
  // again. With a ratio of 0.125, x = 10.1 is 80.8 pixels, rounds to 81 and becomes 10.125.
  if (m_iFlags & kSpriteSnap) {
    const float rx = DeviceToScreenRatioX(), ry = DeviceToScreenRatioY();
    for (int i = 0; i < 4; ++i) {
      x[i] = rx * float(Round(x[i] / rx));
      y[i] = ry * float(Round(y[i] / ry));
    }
  }
}

inline void cSprite::CornerUVs(float* uv) const {
  const bool adjusted = (m_iFlags & kSpriteUVAdjusted) != 0;
  // Custom corner UVs are taken as they stand: frame, offset, scale, border and flips are all
  // passed over.
  if (adjusted && m_bCustomUV) {
    std::copy(m_fCornerUV, m_fCornerUV + 8, uv);
    return;
  }
  float u1 = m_pImage->GetU1(), v1 = m_pImage->GetV1(), u2 = m_pImage->GetU2(), v2 = m_pImage->GetV2();
  if (m_iFrameCount) {
    const cSpriteFrame& frame = m_pFrames[m_iCurrentFrame];
    u1 = frame.u1, v1 = frame.v1, u2 = frame.u2, v2 = frame.v2;
  }
  // Unadjusted, the offsets are 0 and the scales 1: the same sums without reading them.
  float left = u1, right = u1 + (u2 - u1), top = v1, bottom = v1 + (v2 - v1);
  if (adjusted) {
    // The scale divides the span, so a U range of 0 to 1 with scale 2 and offset 0.25 becomes 0.25
    // to 0.75.
    left = u1 + m_fUVOffsetU, right = u1 + (u2 - u1) / m_fUVScaleU + m_fUVOffsetU;
    top = v1 + m_fUVOffsetV, bottom = v1 + (v2 - v1) / m_fUVScaleV + m_fUVOffsetV;
  }
  // The border is in texels of the root image's texture: half a texel of a 256 wide texture is
  // about 0.002. It must come before the flips, because with the sides swapped the same sums would
  // widen the rectangle instead of narrowing it.
  if (adjusted && m_fUVBorder > 0) {
    const cImage* root = m_pImage->GetParent() ? m_pImage->GetRoot() : m_pImage;
    const float bu = m_fUVBorder / float(root->GetTextureWidth());
    const float bv = m_fUVBorder / float(root->GetTextureHeight());
    left += bu, right -= bu, top += bv, bottom -= bv;
  }
  if (m_iFlags & kSpriteFlipH) std::swap(left, right);
  if (m_iFlags & kSpriteFlipV) std::swap(top, bottom);
  uv[0] = uv[2] = left;
  uv[4] = uv[6] = right;
  uv[1] = uv[5] = top;
  uv[3] = uv[7] = bottom;
}

// Floats 0 to 2 are the position, 3 to 6 the colour, 7 and 8 the UV. Without colour or without an
// image those floats keep what they held, so a caller passing false needs a buffer that already
// has the colour.
inline void cSprite::WriteVertex(float* out, float x, float y, const float* uv, bool colour) const {
  out[0] = x;
  out[1] = y;
  out[2] = m_fZ;
  if (colour) {
    out[3] = m_fRed;
    out[4] = m_fGreen;
    out[5] = m_fBlue;
    out[6] = m_fAlpha;
  }
  if (m_pImage) {
    out[7] = uv[0];
    out[8] = uv[1];
  }
}

// Vertex by vertex, so the stores fill the quad in order.
void cSprite::WriteVertices(float* out, const ScreenView& view, bool colour) const {
  // Left unset without an image; WriteVertex reads it under the same condition.
  float uv[8];
  if (m_pImage) CornerUVs(uv);
  constexpr uint32_t n = kSpriteVertexFloats;
  if (m_fAngle == 0 && !m_pBone && !(m_iFlags & kSpriteSnap)) {
    // The common sprite keeps its edges on the axes: two an axis go through the view, not four.
    float left = m_fX - m_fOffsetX, top = m_fY - m_fOffsetY;
    float right = left + m_fWidth, bottom = top + m_fHeight;
    if (m_iFlags & kSpriteInWorld) {
      left = view.toX(left), right = view.toX(right);
      top = view.toY(top), bottom = view.toY(bottom);
    }
    WriteVertex(out, left, top, uv, colour);
    WriteVertex(out + n, left, bottom, uv + 2, colour);
    WriteVertex(out + 2 * n, right, top, uv + 4, colour);
    WriteVertex(out + 3 * n, right, bottom, uv + 6, colour);
    return;
  }
  float x[4], y[4];
  Corners(x, y, view);
  for (uint32_t i = 0; i < 4; ++i) WriteVertex(out + i * n, x[i], y[i], uv + i * 2, colour);
}

void cSprite::BatchQuad(float* out) { BatchQuad(out, ScreenViewOf(GetDisplayState())); }

// A hidden sprite writes nothing and the buffer keeps its old floats. The colour is written
// whatever kSpriteColourChanged says, and the flag stays set, because it speaks for the sprite's
// own array in Draw.
void cSprite::BatchQuad(float* out, const ScreenView& view) {
  if (m_iFlags & kSpriteVisible) WriteVertices(out, view, true);
}

bool cSprite::GetInScreen() const { return GetInScreen(ScreenViewOf(GetDisplayState())); }

bool cSprite::GetInScreen(const ScreenView& view) const {
  float r = m_fVisualRadius, x = m_fX, y = m_fY;
  if (const Bone2D* bone = m_pBone) {
    // A mirrored bone has a negative scale; the radius grows by its size either way.
    r *= std::max(std::fabs(bone->m_fWorldScaleX), std::fabs(bone->m_fWorldScaleY));
    x = bone->m_fA * m_fX + bone->m_fB * m_fY + bone->m_fWorldX;
    y = bone->m_fC * m_fX + bone->m_fD * m_fY + bone->m_fWorldY;
  }
  // Here left is the circle's rightmost point, tested against the screen's left edge, and likewise
  // for the others. With x = -5 and radius 10 it is 5, so a sprite half past an edge at 0 still
  // counts; a circle just touching the edge counts too.
  float left = x + r, right = x - r, top = y + r, bottom = y - r;
  if (m_iFlags & kSpriteInWorld) {
    left = view.toX(left), right = view.toX(right);
    top = view.toY(top), bottom = view.toY(bottom);
  }
  const ScreenBounds& screen = view.screen;
  return !(left < screen.left || right > screen.right || top < screen.top || bottom > screen.bottom);
}

void cSprite::GetScissorPixels(int& x, int& y, int& width, int& height) const {
  x = y = width = height = 0;
  // Four zeros mean that no scissor is set, and the outputs stay 0.
  if (m_fScissorX1 == 0 && m_fScissorY1 == 0 && m_fScissorX2 == 0 && m_fScissorY2 == 0) return;
  float x1 = m_fScissorX1, y1 = m_fScissorY1, x2 = m_fScissorX2, y2 = m_fScissorY2;
  if (m_iFlags & kSpriteInWorld) {
    x1 = WorldToScreenX(x1), x2 = WorldToScreenX(x2);
    y1 = WorldToScreenY(y1), y2 = WorldToScreenY(y2);
  }
  const Renderer* renderer = GetRenderer();
  const bool invert = renderer && renderer->invertY;
  const bool toImage = GetDisplayState().renderingToImage;
  // When rows count from the bottom the two y edges trade places, so that the height comes out
  // positive. On the screen that is so unless the renderer inverts y; for an image it is so when
  // its two flip settings agree.
  const bool bottomUp = toImage ? (renderer && renderer->flipYForImages) == invert : !invert;
  const int px1 = ScreenToRenderX(x1), px2 = ScreenToRenderX(x2);
  const int py1 = ScreenToRenderY(bottomUp ? y2 : y1), py2 = ScreenToRenderY(bottomUp ? y1 : y2);
  x = px1;
  y = py1;
  // The size is the difference of converted edges, so two scissors sharing an edge also share its
  // pixel.
  width = px2 - px1;
  height = py2 - py1;
}

void cSprite::UpdateSpriteConstants() {
  if (m_pSpritePos) m_pSpritePos->SetVector2(m_fX, m_fY);
  if (m_pSpriteSize) m_pSpriteSize->SetVector2(m_fWidth, m_fHeight);
}

void cSprite::Draw() {
  const ScreenView view = ScreenViewOf(GetDisplayState());
  // Leaving here keeps the colour and layout flags set, so pending work waits for the next draw
  // that gets through.
  if (!(m_iFlags & kSpriteVisible) || !GetInScreen(view)) return;
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  // The array is made at the first draw, and the flag is set with it because a new array holds no
  // colours yet.
  if (!m_pVertices) {
    m_pVertices = new float[kBatchFloats]();
    m_iFlags |= kSpriteColourChanged;
  }
  WriteVertices(m_pVertices, view, m_iFlags & kSpriteColourChanged);
  m_iFlags &= ~kSpriteColourChanged;
  // One vertex object serves the lone sprites, so filling it and drawing from it must stay
  // together within a single call.
  if (!loneVertices) renderer->CreateVertices(kSpriteVertexBytes, &loneVertices);
  renderer->SetVertices(loneVertices, m_pVertices, 4);

  // BuildSpriteVertexLayout sets offsets and stride but not the primitive, which is therefore set
  // here.
  if (m_iFlags & kSpriteRebuildLayout) {
    BuildSpriteVertexLayout(&m_layout, m_pShader);
    m_layout.primitive = kPrimitiveTriangleStrip;
    m_iFlags &= ~kSpriteRebuildLayout;
  }
  // Worked out at each draw, since the view or the render target may have changed. With
  // kSpriteScissorPixels the render state is left as it is.
  if ((m_iFlags & kSpriteScissor) && !(m_iFlags & kSpriteScissorPixels)) {
    int x, y, width, height;
    GetScissorPixels(x, y, width, height);
    m_renderState.scissorX = uint16_t(std::max(x, 0));
    m_renderState.scissorY = uint16_t(std::max(y, 0));
    // Without the clamp, a width of -1 from a reversed rectangle would turn into 65535 in the
    // cast.
    m_renderState.scissorWidth = uint16_t(std::clamp(width, 0, 0xFFFF));
    m_renderState.scissorHeight = uint16_t(std::clamp(height, 0, 0xFFFF));
  }
  renderer->BindPipeline(nullptr, m_pShader, &m_renderState, &m_layout, &m_pPipeline);
  if (m_pShader && (m_pShader->m_iFlags & ZYRShader::kSpriteUniforms)) {
    UpdateSpriteConstants();
    renderer->BindShaderConstants(nullptr, m_pShader, m_pSpriteConstants, nullptr, &m_images, &m_pBinding);
  } else {
    renderer->BindShaderConstants(nullptr, m_pShader, nullptr, nullptr, &m_images, &m_pBinding);
  }
  renderer->DrawVertices(nullptr, loneVertices, -1);
}

void DeleteLoneSpriteVertices() {
  if (Renderer* renderer = GetRenderer(); renderer && loneVertices) renderer->DeleteVertices(loneVertices);
  // With the pointer cleared, the next lone draw creates a new object.
  loneVertices = nullptr;
}

}  // namespace zyr
