// cParticleEmitter::Update: emission at the frequency into the ring, then ageing every live slot.
#include <cmath>
#include <cstdint>

#include "core/degrees.h"
#include "core/random.h"
#include "frame/display.h"
#include "particles/cparticleemitter.h"
#include "zyr.h"

namespace zyr {

// Moves one emitter forward by a time step. The step is first turned into owed particles, and Emit
// pays them off one by one into the ring, leaving a fraction for the next call. Then the live
// slots, those just filled included, are aged by the whole step. Whether anything was alive is
// kept in a flag that Draw and GetMaxReached read.
void cParticleEmitter::Update(float seconds) {
  // An infinite step (or one that is not a number) would owe particles without end.
  if (!(m_iFlags & kParticlesActive) || !(seconds > 0) || !std::isfinite(seconds)) return;
  // At 10 per second a step of 0.25 adds 2.5: from zero, two particles are emitted and 0.5 is
  // carried over.
  if (m_iMax < 0 || m_iEmitted < m_iMax) m_fOwed += seconds * m_fFrequency;
  // More than the ring holds would only overwrite the particles just emitted.
  if (m_fOwed > float(m_iSlotCount)) m_fOwed = float(m_iSlotCount);
  while (m_fOwed >= 1) Emit();
  bool alive = false;
  for (uint32_t i = 0; i < m_iSlotCount; ++i) {
    cParticle& p = m_pSlots[i];
    if (!p.alive) continue;
    // Set before Age runs, so a particle that dies in this step still counts as alive until the
    // next update.
    alive = true;
    Age(p, seconds);
  }
  SetFlag(kParticlesAlive, alive);
}

void cParticleEmitter::Emit() {
  cParticle& p = m_pSlots[m_iNextSlot];
  p.x = m_fZoneX2 > m_fZoneX1 ? m_fZoneX1 + RandomUnit() * (m_fZoneX2 - m_fZoneX1) : m_fZoneX1;
  p.y = m_fZoneY2 > m_fZoneY1 ? m_fZoneY1 + RandomUnit() * (m_fZoneY2 - m_fZoneY1) : m_fZoneY1;
  p.x += m_fX;
  p.y += m_fY;
  p.vx = m_fDirectionX;
  p.vy = m_fDirectionY;
  if (m_fSpread > 0) {
    const float a = (RandomUnit() - 0.5f) * m_fSpread;
    const float stretch = GetDisplayState().physicsAspect;
    const float c = std::cos(a), s = std::sin(a);
    // The turn is made in screen proportions: y is divided by the stretch before it and multiplied
    // after it. With a stretch of 2, (0, 10) turned by 90 degrees becomes (-5, 0).
    p.vx = m_fDirectionX * c - m_fDirectionY * s / stretch;
    p.vy = m_fDirectionX * s * stretch + m_fDirectionY * c;
  }
  if (m_fVelocityMin != 1 || m_fVelocityMax != 1) {
    const float factor = m_fVelocityMin + RandomUnit() * (m_fVelocityMax - m_fVelocityMin);
    p.vx *= factor;
    p.vy *= factor;
  }
  p.angle = 0;
  p.angularVelocity = 0;
  if (m_fRotationMin != 0 || m_fRotationMax != 0)
    p.angularVelocity = m_fRotationMin + RandomUnit() * (m_fRotationMax - m_fRotationMin);
  if (m_iFlags & kParticlesFaceDirection) p.angle = std::atan2(p.vy, p.vx);
  p.age = 0;
  StartKeys(p, m_colorKeys, m_scaleKeys);
  p.alive = true;
  // After the last slot the ring starts again at 0, overwriting what was emitted longest ago.
  if (++m_iNextSlot >= m_iSlotCount) m_iNextSlot = 0;
  if (m_iEmitted < INT32_MAX) ++m_iEmitted;
  m_fOwed -= 1;
}

void cParticleEmitter::Age(cParticle& p, float t) const {
  p.age += t;
  if (p.age > m_fLife) p.alive = false;  // the rest of the step still runs for it
  for (uint32_t i = 0; i < m_forces.count; ++i) {
    const cParticleForce& force = m_forces.items[i];
    // The start counts and the end does not, so forces over 0 to 1 and 1 to 2 never both act at
    // age 1.
    if (force.start <= p.age && p.age < force.end) {
      p.vx += t * force.x;
      p.vy += t * force.y;
    }
  }
  if (m_iFlags & kParticlesFaceDirection)
    p.angle = std::atan2(p.vy, p.vx) + kHalfPi;
  else
    p.angle += t * p.angularVelocity;

  ApplyKeys(p, m_colorKeys, m_scaleKeys, (m_iFlags & kParticlesInterpolateColor) != 0);
  // Moving comes after the forces, so a push already shows in this step's position.
  p.x += t * p.vx;
  p.y += t * p.vy;
}

}  // namespace zyr
