// cParticleEmitter::Draw: the live particles, newest first, as one batch of quads.
#include <cmath>

#include "core/registries.h"
#include "frame/display.h"
#include "images/cimage.h"
#include "particles/cparticleemitter.h"
#include "renderer.h"
#include "sprites/spritevertex.h"
#include "zyr.h"

namespace zyr {

namespace {

// Turns the live particles of the ring into one batch of quads. Draw leaves early when the emitter
// is hidden or has nothing alive, drops an image that is gone, makes room in the batch and gathers
// the values shared by the quads into a QuadFrame. The batch then walks the ring and calls
// WriteQuad, which culls a particle or writes its four corners. What was written goes out in a
// single draw call.
struct QuadFrame {
  float halfEdge;
  float stretch;
  float left, right, top, bottom;  // screen bounds
  float u1, v1, u2, v2;
  float z;
  bool fixed;
};

// Writes the particle's quad unless it lies off screen; true when written.
bool WriteQuad(const cParticle& p, const QuadFrame& f, float* out) {
  const float h = f.halfEdge * p.scale;
  const float x = f.fixed ? p.x : WorldToScreenX(p.x);
  const float y = f.fixed ? p.y : WorldToScreenY(p.y);
  // 1.42 is just over the square root of 2, so the margin covers a quad's corner at any rotation:
  // for h = 10 the corner reaches 14.14 and the margin is 14.2.
  const float margin = 1.42f * h;
  if (x < f.left - margin || x > f.right + margin) return false;
  // The vertical margin is stretched because the corners' vertical offsets are.
  if (y < f.top - margin * f.stretch || y > f.bottom + margin * f.stretch) return false;
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  const float ex[4] = {-h, -h, h, h};
  const float ey[4] = {-h, h, -h, h};
  const float u[4] = {f.u1, f.u1, f.u2, f.u2};
  const float v[4] = {f.v1, f.v2, f.v1, f.v2};
  for (int k = 0; k < 4; ++k, out += kSpriteVertexFloats) {
    // Gives what the rotation would with c = 1 and s = 0, without the extra products.
    if (p.angle == 0) {
      out[0] = x + ex[k];
      out[1] = y + f.stretch * ey[k];
    } else {
      out[0] = x + ex[k] * c - ey[k] * s;
      out[1] = y + f.stretch * (ex[k] * s + ey[k] * c);
    }
    out[2] = f.z;
    out[3] = p.red, out[4] = p.green, out[5] = p.blue, out[6] = p.alpha;
    out[7] = u[k], out[8] = v[k];
  }
  return true;
}

}  // namespace

void cParticleEmitter::Draw() {
  if ((m_iFlags & (kParticlesVisible | kParticlesAlive)) != (kParticlesVisible | kParticlesAlive)) return;
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  // Comparing pointers also catches an ID that now belongs to another image; the old pointer is
  // not followed.
  if (m_iImageID && imageRegistry.GetItem(m_iImageID) != m_pImage) DropImage();
  // Must come before the quads are written: the walk does not check for room, and one quad per
  // slot is the most it can write.
  if (m_batch.capacity < m_iSlotCount) SetFlag(kParticlesIndices32, m_batch.Grow(m_iSlotCount));

  QuadFrame frame{};
  frame.fixed = (m_iFlags & kParticlesFixed) != 0;
  // Size is the full edge, so 32 gives a half edge of 16, or 32 at zoom 2 unless the emitter is
  // fixed to the screen.
  frame.halfEdge = m_fSize / 2 * (frame.fixed ? 1 : GetViewZoom());
  frame.stretch = GetDisplayState().physicsAspect;
  frame.left = GetScreenBoundsLeft(), frame.right = GetScreenBoundsRight();
  frame.top = GetScreenBoundsTop(), frame.bottom = GetScreenBoundsBottom();
  frame.u1 = 0, frame.v1 = 0, frame.u2 = 1, frame.v2 = 1;
  if (m_pImage)
    frame.u1 = m_pImage->GetU1(), frame.v1 = m_pImage->GetV1(), frame.u2 = m_pImage->GetU2(),
    frame.v2 = m_pImage->GetV2();
  frame.z = m_fZ;

  const auto write = [&frame](const cParticle& p, float* out) { return WriteQuad(p, frame, out); };
  const uint32_t quads = m_batch.WriteNewestFirst(m_pSlots, m_iSlotCount, m_iNextSlot, write);
  if (!quads) return;
  quadsDrawn += quads;
  m_batch.Draw(quads, m_pShader, m_renderState, m_layout, m_pImage, m_images);
}

}  // namespace zyr
