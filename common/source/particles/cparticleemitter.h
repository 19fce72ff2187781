// cParticleEmitter: a 2D emitter that releases particles at a frequency into a fixed ring of
// slots; each particle flies, is pushed by timed forces, turns, takes colour and scale from key
// frames by its age and dies after its life. All live particles are drawn in one batch at the
// emitter's depth in the 2D draw list. Main thread only.
#pragma once

#include <cstdint>

#include "core/csparsearray.h"
#include "particles/particlebatch.h"
#include "particles/particlekeys.h"
#include "renderstate.h"
#include "vertexlayout.h"

namespace zyr {

class cImage;
class cSpriteMgrEx;
class ZYRShader;

enum cParticleFlag : uint32_t {
  kParticlesInterpolateColor = 0x1,
  kParticlesFaceDirection = 0x2,
  kParticlesVisible = 0x4,
  kParticlesActive = 0x8,
  kParticlesAlive = 0x10,  // some slot was alive in the last update
  kParticlesFixed = 0x20,  // placed and sized in screen units
  kParticlesManaged = 0x40,
  kParticlesIndices32 = 0x80,
};

struct cParticle {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float angle = 0;
  float angularVelocity = 0;
  float scale = 1;
  float age = 0;
  float red = 1, green = 1, blue = 1, alpha = 1;
  bool alive = false;
  uint16_t colorKey = 0;
  uint16_t scaleKey = 0;
};

struct cParticleForce {
  float start, end;  // seconds of particle age
  float x, y;        // acceleration, units per second squared
};

class cParticleEmitter {
 public:
  static constexpr uint32_t kStartSlots = 12;
  // Quads drawn by every emitter since the render step began.
  static uint32_t quadsDrawn;

  cParticleEmitter();
  ~cParticleEmitter();
  cParticleEmitter(const cParticleEmitter&) = delete;
  cParticleEmitter& operator=(const cParticleEmitter&) = delete;

  void Update(float seconds);
  void Draw();

  uint32_t GetID() const { return m_iID; }
  void SetID(uint32_t id) { m_iID = id; }
  void SetPosition(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  void SetDirection(float x, float y) {
    m_fDirectionX = x;
    m_fDirectionY = y;
  }
  float GetDirectionX() const { return m_fDirectionX; }
  float GetDirectionY() const { return m_fDirectionY; }
  void SetAngle(float degrees);     // clamped to 0..360
  void SetAngleRad(float radians);  // clamped to 0..2 pi
  float GetAngleRad() const { return m_fSpread; }
  float GetAngle() const;
  void SetVelocityRange(float a, float b);
  void SetRotationRangeRad(float a, float b);
  void SetSize(float size) { m_fSize = size < 0 ? 0 : size; }
  float GetSize() const { return m_fSize; }
  void SetDepth(int depth);
  int GetDepth() const { return m_iDepth; }
  float GetZ() const { return m_fZ; }
  void SetFrequency(float perSecond);  // clamped to 0..500; grows the ring
  float GetFrequency() const { return m_fFrequency; }
  void SetLife(float seconds);  // clamped to 0.001..120; grows the ring
  float GetLife() const { return m_fLife; }
  void SetStartZone(float x1, float y1, float x2, float y2);
  void SetMax(int max) { m_iMax = max; }
  void SetTransparency(int mode);
  int GetTransparency() const { return m_iTransparency; }
  const ZYRRenderState& GetRenderState() const { return m_renderState; }
  void SetImage(cImage* image);
  cImage* GetImage() const { return m_pImage; }
  ZYRShader* GetShader() const { return m_pShader; }
  void SetFlag(uint32_t flag, bool on) { m_iFlags = on ? m_iFlags | flag : m_iFlags & ~flag; }
  bool GetFlag(uint32_t flag) const { return (m_iFlags & flag) != 0; }

  void AddColorKey(float time, float red, float green, float blue, float alpha);
  void AddScaleKey(float time, float scale);
  void AddForce(float start, float end, float x, float y);
  void ClearColorKeys() { m_colorKeys.Clear(); }
  void ClearScaleKeys() { m_scaleKeys.Clear(); }
  void ClearForces() { m_forces.Clear(); }
  void Offset(float dx, float dy);
  void ResetCount() { m_iEmitted = 0; }
  int GetMaxReached() const;
  void SetSpriteManager(cSpriteMgrEx* manager);

  // The ring: the next particle is written into the next slot.
  uint32_t GetSlotCount() const { return m_iSlotCount; }
  uint32_t GetNextSlot() const { return m_iNextSlot; }
  const cParticle& GetSlot(uint32_t index) const { return m_pSlots[index]; }
  float GetOwed() const { return m_fOwed; }
  int GetEmitted() const { return m_iEmitted; }

 private:
  void GrowRing();
  void Emit();
  void Age(cParticle& p, float t) const;
  void ApplyTransparency(int mode);
  void DropImage();

  uint32_t m_iID = 0;
  float m_fX = 0, m_fY = 0;
  float m_fDirectionX = 0, m_fDirectionY = 10;
  float m_fSpread = 10;  // radians
  float m_fVelocityMin = 1, m_fVelocityMax = 1;
  float m_fSize = 0;
  float m_fZ = 0.001f;
  int32_t m_iDepth = 10;
  float m_fLife = 3;
  float m_fFrequency = 10;
  float m_fOwed = 0;
  uint32_t m_iNextSlot = 0;
  uint32_t m_iSlotCount = kStartSlots;
  float m_fRotationMin = 0, m_fRotationMax = 0;
  int32_t m_iTransparency = 0;
  uint32_t m_iFlags = kParticlesInterpolateColor | kParticlesVisible | kParticlesActive;
  int32_t m_iMax = -1;
  int32_t m_iEmitted = 0;
  float m_fZoneX1 = 0, m_fZoneY1 = 0, m_fZoneX2 = 0, m_fZoneY2 = 0;
  uint32_t m_iImageID = 0;
  cImage* m_pImage = nullptr;
  cParticle* m_pSlots = nullptr;  // the ring, in slot order
  cParticleKeys<cParticleForce> m_forces;
  cParticleKeys<cParticleColorKey> m_colorKeys;
  cParticleKeys<cParticleScaleKey> m_scaleKeys;
  cParticleBatch m_batch;
  ZYRRenderState m_renderState;
  ZYRVertexLayout m_layout;
  ZYRShader* m_pShader = nullptr;
  cSparseArray<cImage> m_images{1};
  cSpriteMgrEx* m_pManager = nullptr;
};

}  // namespace zyr
