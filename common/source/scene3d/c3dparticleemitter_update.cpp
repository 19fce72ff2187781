// c3DParticleEmitter::Update: emission at the frequency into the ring, then ageing every live slot.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/degrees.h"
#include "core/random.h"
#include "core/zyrquaternion.h"
#include "core/zyrvector.h"
#include "scene3d/c3dparticleemitter.h"
#include "zyr.h"

namespace zyr {

void c3DParticleEmitter::Update(float seconds) {
  if (!(flags & kActive) || !(seconds > 0)) return;
  constexpr float kMostOwed = 1e15f;  // keeps an endless step's count a number
  if (maxParticles < 0 || emittedCount < maxParticles)
    emitAccumulator = std::min(emitAccumulator + seconds * frequency, kMostOwed);
  // Whole particles owed, at most what the maximum still allows.
  const float owed = std::floor(emitAccumulator);
  emitAccumulator -= owed;
  int64_t count = int64_t(owed);
  if (maxParticles >= 0) count = std::min<int64_t>(count, std::max(maxParticles - emittedCount, 0));
  // Beyond one ring's worth a step would overwrite its own particles: those are passed over.
  if (count > int64_t(slotCount)) {
    const int64_t passed = count - slotCount;
    nextSlot = uint32_t((nextSlot + passed % slotCount) % slotCount);
    emittedCount = int32_t(std::min<int64_t>(emittedCount + passed, INT32_MAX));
    count = slotCount;
  }
  for (; count > 0; --count) Emit();
  bool alive = false;
  for (uint32_t i = 0; i < slotCount; ++i) {
    c3DParticle& p = particles[i];
    if (!p.alive) continue;
    alive = true;
    Age(p, seconds);
  }
  SetFlag(kAlive, alive);
}

void c3DParticleEmitter::Emit() {
  c3DParticle& p = particles[nextSlot];
  float start[3];
  for (int i = 0; i < 3; ++i)
    start[i] =
        position[i] + (zoneMax[i] > zoneMin[i] ? zoneMin[i] + (zoneMax[i] - zoneMin[i]) * RandomUnit() : zoneMin[i]);
  p.x = start[0], p.y = start[1], p.z = start[2];
  ZYRVector v(direction[0], direction[1], direction[2]);
  if (angle1 > 0 || angle2 > 0) {
    // A direction within the spread about +z, turned so that +z becomes the direction.
    const float a = (RandomUnit() - 0.5f) * angle1 * kDegreesToRadians;
    const float b = (RandomUnit() - 0.5f) * angle2 * kDegreesToRadians;
    const float speed = v.GetLength();
    v = ZYRVector(std::cos(b) * std::sin(a) * speed, std::sin(b) * speed, std::cos(b) * std::cos(a) * speed);
    ZYRQuaternion turn;
    turn.LookAt(direction[0], direction[1], direction[2], roll);
    v.Mult(turn);
  }
  if (velocityMin != 1 || velocityMax != 1) {
    const float factor = velocityMin + (velocityMax - velocityMin) * RandomUnit();
    v.x *= factor, v.y *= factor, v.z *= factor;
  }
  p.vx = v.x, p.vy = v.y, p.vz = v.z;
  p.age = 0;
  StartKeys(p, colorKeys, scaleKeys);
  p.alive = true;
  if (++nextSlot >= slotCount) nextSlot = 0;
  if (emittedCount < INT32_MAX) ++emittedCount;
}

void c3DParticleEmitter::Age(c3DParticle& p, float seconds) const {
  p.age += seconds;
  if (p.age > life) p.alive = false;  // the rest of the step still runs for it
  for (uint32_t i = 0; i < forces.count; ++i) {
    const c3DParticleForce& force = forces.items[i];
    if (force.start <= p.age && p.age < force.end) {
      p.vx += seconds * force.x;
      p.vy += seconds * force.y;
      p.vz += seconds * force.z;
    }
  }
  ApplyKeys(p, colorKeys, scaleKeys, (flags & kInterpolateColor) != 0);
  p.x += seconds * p.vx;
  p.y += seconds * p.vy;
  p.z += seconds * p.vz;
}

}  // namespace zyr
