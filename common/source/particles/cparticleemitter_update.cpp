// cParticleEmitter::Update: emission at the frequency into the ring, then ageing every live slot.
#include <cmath>

#include "frame/display.h"
#include "particles/cparticleemitter.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kHalfPi = 1.5707964f;

float Unit() { return float(Random()) / 65535; }

}  // namespace

void cParticleEmitter::Update(float seconds) {
  if (!(m_iFlags & kParticlesActive) || !(seconds > 0)) return;
  if (m_iMax < 0 || m_iEmitted < m_iMax) m_fOwed += seconds * m_fFrequency;
  while (m_fOwed >= 1) Emit();
  bool alive = false;
  for (uint32_t i = 0; i < m_iSlotCount; ++i) {
    cParticle& p = m_pSlots[i];
    if (!p.alive) continue;
    alive = true;
    Age(p, seconds);
  }
  SetFlag(kParticlesAlive, alive);
}

void cParticleEmitter::Emit() {
  cParticle& p = m_pSlots[m_iNextSlot];
  p.x = m_fZoneX2 > m_fZoneX1 ? m_fZoneX1 + Unit() * (m_fZoneX2 - m_fZoneX1) : m_fZoneX1;
  p.y = m_fZoneY2 > m_fZoneY1 ? m_fZoneY1 + Unit() * (m_fZoneY2 - m_fZoneY1) : m_fZoneY1;
  p.x += m_fX;
  p.y += m_fY;
  p.vx = m_fDirectionX;
  p.vy = m_fDirectionY;
  if (m_fSpread > 0) {
    const float a = (Unit() - 0.5f) * m_fSpread;
    const float stretch = GetDisplayState().physicsAspect;
    const float c = std::cos(a), s = std::sin(a);
    p.vx = m_fDirectionX * c - m_fDirectionY * s / stretch;
    p.vy = m_fDirectionX * s * stretch + m_fDirectionY * c;
  }
  if (m_fVelocityMin != 1 || m_fVelocityMax != 1) {
    const float factor = m_fVelocityMin + Unit() * (m_fVelocityMax - m_fVelocityMin);
    p.vx *= factor;
    p.vy *= factor;
  }
  p.angle = 0;
  p.angularVelocity = 0;
  if (m_fRotationMin != 0 || m_fRotationMax != 0)
    p.angularVelocity = m_fRotationMin + Unit() * (m_fRotationMax - m_fRotationMin);
  if (m_iFlags & kParticlesFaceDirection) p.angle = std::atan2(p.vy, p.vx);
  p.age = 0;
  p.colorKey = p.scaleKey = 0;
  if (m_colorKeys.count) {
    const cParticleColorKey& key = m_colorKeys.items[0];
    p.red = key.red, p.green = key.green, p.blue = key.blue, p.alpha = key.alpha;
  } else {
    p.red = p.green = p.blue = p.alpha = 1;
  }
  p.scale = m_scaleKeys.count ? m_scaleKeys.items[0].scale : 1;
  p.alive = true;
  if (++m_iNextSlot >= m_iSlotCount) m_iNextSlot = 0;
  ++m_iEmitted;
  m_fOwed -= 1;
}

void cParticleEmitter::Age(cParticle& p, float t) const {
  p.age += t;
  if (p.age > m_fLife) p.alive = false;  // the rest of the step still runs for it
  for (uint32_t i = 0; i < m_forces.count; ++i) {
    const cParticleForce& force = m_forces.items[i];
    if (force.start <= p.age && p.age < force.end) {
      p.vx += t * force.x;
      p.vy += t * force.y;
    }
  }
  if (m_iFlags & kParticlesFaceDirection)
    p.angle = std::atan2(p.vy, p.vx) + kHalfPi;
  else
    p.angle += t * p.angularVelocity;

  // Key frames advance at most one per update.
  const bool interpolate = (m_iFlags & kParticlesInterpolateColor) != 0;
  if (m_colorKeys.count >= 2) {
    const cParticleColorKey* keys = m_colorKeys.items;
    const uint32_t last = m_colorKeys.count - 1;
    uint32_t k = p.colorKey;
    if (k < last && p.age > keys[k].time) {
      if (p.age >= keys[k + 1].time) {
        p.colorKey = uint16_t(++k);
        if (!interpolate || k == last)
          p.red = keys[k].red, p.green = keys[k].green, p.blue = keys[k].blue, p.alpha = keys[k].alpha;
      }
      if (interpolate && k < last && keys[k].time != keys[k + 1].time) {
        const float f = (p.age - keys[k].time) / (keys[k + 1].time - keys[k].time);
        p.red = keys[k].red + (keys[k + 1].red - keys[k].red) * f;
        p.green = keys[k].green + (keys[k + 1].green - keys[k].green) * f;
        p.blue = keys[k].blue + (keys[k + 1].blue - keys[k].blue) * f;
        p.alpha = keys[k].alpha + (keys[k + 1].alpha - keys[k].alpha) * f;
      }
    }
  }
  if (m_scaleKeys.count >= 2) {
    const cParticleScaleKey* keys = m_scaleKeys.items;
    const uint32_t last = m_scaleKeys.count - 1;
    uint32_t k = p.scaleKey;
    if (k < last && p.age > keys[k].time) {
      if (p.age >= keys[k + 1].time) {
        p.scaleKey = uint16_t(++k);
        if (k == last) p.scale = keys[k].scale;
      }
      if (k < last && keys[k].time != keys[k + 1].time)
        p.scale = keys[k].scale +
                  (keys[k + 1].scale - keys[k].scale) * (p.age - keys[k].time) / (keys[k + 1].time - keys[k].time);
    }
  }
  p.x += t * p.vx;
  p.y += t * p.vy;
}

}  // namespace zyr
