// c3DParticleEmitter: the 3D counterpart of the 2D emitter. Particles leave a point or a box in
// world space at a frequency into a ring of slots, fly with a spread about the direction, are
// pushed by timed forces, take colour and scale from key frames and die after their life. The
// live ones are drawn as quads facing the current camera, culled against its frustum, in one
// batch after the 3D objects. Main thread only.
#pragma once

#include <cstdint>

#include "core/csparsearray.h"
#include "particles/particlebatch.h"
#include "particles/particlekeys.h"
#include "renderstate.h"
#include "vertexlayout.h"

namespace zyr {

class cImage;
class ZYRShader;

struct c3DParticle {
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
  float red = 1, green = 1, blue = 1, alpha = 1;
  float scale = 1;
  float age = 0;
  bool alive = false;
  uint16_t colorKey = 0;
  uint16_t scaleKey = 0;
};

struct c3DParticleForce {
  float start, end;  // seconds of particle age
  float x, y, z;     // acceleration, units per second squared
};

class c3DParticleEmitter {
 public:
  enum Flags : uint32_t {
    kVisible = 0x1,
    kActive = 0x2,
    kInterpolateColor = 0x8,
    kAlive = 0x10,  // some slot was alive in the last update
    kIndices32 = 0x80,
  };
  static constexpr uint32_t kStartSlots = 12;
  // Quads drawn by every 3D emitter since the 3D render step began.
  static uint32_t quadsDrawn;

  c3DParticleEmitter();
  ~c3DParticleEmitter();
  c3DParticleEmitter(const c3DParticleEmitter&) = delete;
  c3DParticleEmitter& operator=(const c3DParticleEmitter&) = delete;

  void Update(float seconds);
  void Draw();

  uint32_t GetID() const { return id; }
  void SetID(uint32_t newID) { id = newID; }
  void SetPosition(float x, float y, float z) {
    position[0] = x, position[1] = y, position[2] = z;
  }
  void SetDirection(float x, float y, float z, float rollDegrees) {
    direction[0] = x, direction[1] = y, direction[2] = z;
    roll = rollDegrees;
  }
  void SetStartZone(float x1, float y1, float z1, float x2, float y2, float z2);
  void SetAngle(float horizontal, float vertical);  // degrees, clamped to 0..360 and 0..180
  void SetVelocityRange(float first, float second);
  void SetFrequency(float perSecond);  // clamped to 0..500; grows the ring
  void SetLife(float seconds);         // clamped to 0.001..120; grows the ring
  void SetSize(float newSize) { size = newSize < 0 ? 0 : newSize; }
  void SetMax(int count) { maxParticles = count; }
  void ResetCount() { emittedCount = 0; }
  void SetActive(bool on) { SetFlag(kActive, on); }
  void SetVisible(bool on) { SetFlag(kVisible, on); }
  void SetColorInterpolation(bool on) { SetFlag(kInterpolateColor, on); }
  void SetTransparency(int mode);
  void SetImage(cImage* newImage);

  void AddColorKey(float time, int red, int green, int blue, int alpha);  // 0..255
  void AddColorKeyFloat(float time, float red, float green, float blue, float alpha);
  void AddScaleKey(float time, float scale);
  void AddForce(float start, float end, float x, float y, float z);
  void ClearColorKeys() { colorKeys.Clear(); }
  void ClearScaleKeys() { scaleKeys.Clear(); }
  void ClearForces() { forces.Clear(); }
  void Offset(float x, float y, float z);
  bool GetMaxReached() const { return maxParticles >= 0 && !(flags & kAlive) && emittedCount >= maxParticles; }

  const float* GetPosition() const { return position; }
  const float* GetDirection() const { return direction; }
  float GetRoll() const { return roll; }
  float GetAngle1() const { return angle1; }
  float GetAngle2() const { return angle2; }
  float GetVelocityMin() const { return velocityMin; }
  float GetVelocityMax() const { return velocityMax; }
  float GetSize() const { return size; }
  float GetLife() const { return life; }
  float GetFrequency() const { return frequency; }
  int GetMax() const { return maxParticles; }
  int GetEmittedCount() const { return emittedCount; }
  int GetTransparency() const { return transparency; }
  uint32_t GetFlags() const { return flags; }
  uint32_t GetImageID() const { return imageId; }
  cImage* GetImage() const { return image; }
  ZYRShader* GetShader() const { return shader; }
  const ZYRRenderState& GetRenderState() const { return renderState; }
  const ZYRVertexLayout& GetVertexLayout() const { return vertexLayout; }
  // The ring: the next particle is written into the next slot.
  uint32_t GetSlotCount() const { return slotCount; }
  uint32_t GetNextSlot() const { return nextSlot; }
  const c3DParticle& GetSlot(uint32_t index) const { return particles[index]; }

 private:
  void SetFlag(uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
  void EnsureSlots();
  void Emit();
  void Age(c3DParticle& p, float seconds) const;
  void ApplyTransparency(int mode);
  void UseShader(ZYRShader* newShader);

  uint32_t id = 0;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 10, 0};
  float roll = 0;
  float angle1 = 0, angle2 = 0;  // degrees
  float velocityMin = 1, velocityMax = 1;
  float size = 0;
  float life = 3;
  float frequency = 10;
  float emitAccumulator = 0;
  uint32_t nextSlot = 0;
  uint32_t slotCount = kStartSlots;
  uint32_t flags = kVisible | kActive | kInterpolateColor;
  int32_t transparency = 1;
  int32_t maxParticles = -1;
  int32_t emittedCount = 0;
  float zoneMin[3] = {0, 0, 0}, zoneMax[3] = {0, 0, 0};
  uint32_t imageId = 0;
  cImage* image = nullptr;
  c3DParticle* particles;  // the ring, in slot order
  cParticleKeys<c3DParticleForce> forces;
  cParticleKeys<cParticleColorKey> colorKeys;
  cParticleKeys<cParticleScaleKey> scaleKeys;
  cParticleBatch batch;
  ZYRRenderState renderState;
  ZYRVertexLayout vertexLayout;
  ZYRShader* shader = nullptr;
  cSparseArray<cImage> images{1};
};

// Clean-up: deletes every registered 3D emitter and empties the registry.
void DeleteAll3DParticleEmitters();

}  // namespace zyr
