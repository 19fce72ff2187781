// cParticleEmitter: construction, destruction, settings, key frames, forces and the ring.
#include "particles/cparticleemitter.h"

#include <cmath>

#include "core/degrees.h"
#include "images/cimage.h"
#include "sprites/cspritemgr.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// Holds the settings, key frames and ring that the update and draw steps read. Setters clamp or
// order most numbers as they arrive, so the later steps can use them without testing again.
// Frequency and life together decide how many slots the ring needs, so a change to either may grow
// it. The shader and vertex layout are swapped together whenever an image is set or dropped.
// Joining or leaving a sprite manager goes through one method, which the destructor also uses.
uint32_t cParticleEmitter::quadsDrawn = 0;

// The depth, blend and cull bits are cleared before mode 1 is applied, because the mode is written
// into the same render state. With no image yet, the emitter starts on the colour-only shader.
cParticleEmitter::cParticleEmitter() : m_pSlots(new cParticle[kStartSlots]) {
  m_renderState.flags &= ~(kRenderDepthTest | kRenderBlend | kRenderCullMask);
  ApplyTransparency(1);
  m_pShader = ZYRShader::g_pDefaultColor;
  BuildSpriteVertexLayout(&m_layout, m_pShader);
}

// Leaves the manager while the emitter is still whole, so the manager is not left holding a
// deleted emitter.
cParticleEmitter::~cParticleEmitter() {
  SetSpriteManager(nullptr);
  delete[] m_pSlots;
}

void cParticleEmitter::SetAngle(float degrees) {
  // Out-of-range angles are clamped, not wrapped: 450 becomes 360, not 90.
  degrees = degrees < 0 ? 0 : degrees > 360 ? 360 : degrees;
  m_fSpread = degrees * kPi / 180;
}

void cParticleEmitter::SetAngleRad(float radians) {
  m_fSpread = radians < 0 ? 0 : radians > 2 * kPi ? 2 * kPi : radians;
}

float cParticleEmitter::GetAngle() const { return m_fSpread * 180 / kPi; }

void cParticleEmitter::SetVelocityRange(float a, float b) {
  // Both ends are raised to 0.001 before they are ordered, so a speed factor can't stop or reverse
  // a particle: (5, -2) gives 0.001 to 5.
  a = a < 0.001f ? 0.001f : a;
  b = b < 0.001f ? 0.001f : b;
  m_fVelocityMin = a < b ? a : b;
  m_fVelocityMax = a < b ? b : a;
}

void cParticleEmitter::SetRotationRangeRad(float a, float b) {
  m_fRotationMin = a < b ? a : b;
  m_fRotationMax = a < b ? b : a;
}

void cParticleEmitter::SetDepth(int depth) {
  m_iDepth = depth;
  const float z = float(depth) / 10000;
  if (z != m_fZ) m_fZ = z;
}

// A frequency or life that is not a number is ignored: the ring's size is made from them.
void cParticleEmitter::SetFrequency(float perSecond) {
  if (std::isnan(perSecond)) return;
  m_fFrequency = perSecond < 0 ? 0 : perSecond > 500 ? 500 : perSecond;
  GrowRing();
}

void cParticleEmitter::SetLife(float seconds) {
  if (std::isnan(seconds)) return;
  m_fLife = seconds < 0.001f ? 0.001f : seconds > 120 ? 120 : seconds;
  GrowRing();
}

void cParticleEmitter::GrowRing() {
  // At 10 per second and a life of 3 seconds this asks for 30 + 2 = 32 slots; the clamps keep the
  // largest request at 500 * 120 + 2 = 60002.
  const uint32_t needed = uint32_t(std::ceil(m_fFrequency * m_fLife)) + 2;
  // The zyr:: prefix is needed, because inside the class the plain name finds this method, which
  // takes no arguments.
  zyr::GrowRing(m_pSlots, m_iSlotCount, m_iNextSlot, needed);
}

void cParticleEmitter::SetStartZone(float x1, float y1, float x2, float y2) {
  m_fZoneX1 = x1 < x2 ? x1 : x2;
  m_fZoneX2 = x1 < x2 ? x2 : x1;
  m_fZoneY1 = y1 < y2 ? y1 : y2;
  m_fZoneY2 = y1 < y2 ? y2 : y1;
}

void cParticleEmitter::SetTransparency(int mode) {
  if (mode == m_iTransparency) return;
  ApplyTransparency(mode);
}

void cParticleEmitter::ApplyTransparency(int mode) {
  m_iTransparency = mode;
  ApplyParticleTransparency(m_renderState, mode);
}

void cParticleEmitter::SetImage(cImage* image) {
  if (image == m_pImage) return;
  if (!image) return DropImage();
  m_pImage = image;
  // The ID is kept beside the pointer so that Draw can find out through the registry whether the
  // image is still there.
  m_iImageID = image->GetID();
  m_pShader = ZYRShader::g_pDefaultTexColor;
  BuildSpriteVertexLayout(&m_layout, m_pShader);
}

// Does not touch the image itself, so it can run after the image has been deleted.
void cParticleEmitter::DropImage() {
  m_pImage = nullptr;
  m_iImageID = 0;
  m_pShader = ZYRShader::g_pDefaultColor;
  BuildSpriteVertexLayout(&m_layout, m_pShader);
}

void cParticleEmitter::AddColorKey(float time, float red, float green, float blue, float alpha) {
  if (time < 0) time = 0;
  m_colorKeys.InsertAt(m_colorKeys.FirstNotBefore(time)) = {time, red, green, blue, alpha};
}

void cParticleEmitter::AddScaleKey(float time, float scale) {
  if (time < 0) time = 0;
  if (scale < 0) scale = 0;
  m_scaleKeys.InsertAt(m_scaleKeys.FirstNotBefore(time)) = {time, scale};
}

void cParticleEmitter::AddForce(float start, float end, float x, float y) {
  if (start < 0) start = 0;
  if (end <= start) return;
  // Appended without sorting: Age adds up the forces in effect, so their order does not matter.
  m_forces.InsertAt(m_forces.count) = {start, end, x, y};
}

void cParticleEmitter::Offset(float dx, float dy) {
  for (uint32_t i = 0; i < m_iSlotCount; ++i) {
    cParticle& p = m_pSlots[i];
    if (!p.alive) continue;
    p.x += dx;
    p.y += dy;
  }
}

int cParticleEmitter::GetMaxReached() const {
  // Gives 1 when a limit is set, the count has reached it and the last update found no live
  // particle.
  return m_iMax >= 0 && !(m_iFlags & kParticlesAlive) && m_iEmitted >= m_iMax ? 1 : 0;
}

void cParticleEmitter::SetSpriteManager(cSpriteMgrEx* manager) {
  if (m_pManager) m_pManager->RemoveParticles(this);
  m_pManager = manager;
  SetFlag(kParticlesManaged, manager != nullptr);
  if (manager) manager->AddParticles(this);
}

// The draw list's view of an emitter.
int GetDrawDepth(cParticleEmitter* emitter) { return emitter->GetDepth(); }
void DrawEntry(cParticleEmitter* emitter) { emitter->Draw(); }

}  // namespace zyr
