// What the 2D and 3D particle emitters share: the growable key-frame and force arrays, the key
// frames' effect on a particle by its age, the ring that grows at the next slot, the quad
// indices and the transparency modes' render states. A particle type has red, green, blue,
// alpha, scale, age, colorKey and scaleKey.
#pragma once

#include <cstdint>

#include "renderstate.h"

namespace zyr {

struct cParticleColorKey {
  float time;
  float red, green, blue, alpha;
};

struct cParticleScaleKey {
  float time;
  float scale;
};

// A growable array of plain records that grows by half its capacity (to at least 2).
template <class T>
struct cParticleKeys {
  T* items = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  cParticleKeys() = default;
  ~cParticleKeys() { delete[] items; }
  cParticleKeys(const cParticleKeys&) = delete;
  cParticleKeys& operator=(const cParticleKeys&) = delete;

  void Clear() {
    delete[] items;
    items = nullptr;
    count = capacity = 0;
  }
  // Room for one more at index (at most count); later records move up.
  T& InsertAt(uint32_t index) {
    if (count == capacity) {
      const uint32_t grown = capacity < 2 ? 2 : capacity + capacity / 2;
      T* bigger = new T[grown];
      for (uint32_t i = 0; i < count; ++i) bigger[i] = items[i];
      delete[] items;
      items = bigger;
      capacity = grown;
    }
    for (uint32_t i = count; i > index; --i) items[i] = items[i - 1];
    ++count;
    return items[index];
  }
  // The index of the first record whose time is not smaller than time.
  uint32_t FirstNotBefore(float time) const {
    uint32_t i = 0;
    while (i < count && items[i].time < time) ++i;
    return i;
  }
};

// A particle's colour and scale for its age, once it has aged. Each advances at most one key
// frame per update; the scale always interpolates, the colour only when asked to.
template <class Particle>
void ApplyKeys(Particle& p, const cParticleKeys<cParticleColorKey>& colors,
               const cParticleKeys<cParticleScaleKey>& scales, bool interpolate) {
  if (colors.count >= 2) {
    const cParticleColorKey* keys = colors.items;
    const uint32_t last = colors.count - 1;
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
  if (scales.count >= 2) {
    const cParticleScaleKey* keys = scales.items;
    const uint32_t last = scales.count - 1;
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
}

// A new particle's colour and scale: the first key frames', or white at scale 1.
template <class Particle>
void StartKeys(Particle& p, const cParticleKeys<cParticleColorKey>& colors,
               const cParticleKeys<cParticleScaleKey>& scales) {
  p.colorKey = p.scaleKey = 0;
  if (colors.count) {
    const cParticleColorKey& key = colors.items[0];
    p.red = key.red, p.green = key.green, p.blue = key.blue, p.alpha = key.alpha;
  } else {
    p.red = p.green = p.blue = p.alpha = 1;
  }
  p.scale = scales.count ? scales.items[0].scale : 1;
}

// Grows the ring to needed slots: new empty slots go in at the next slot, so the emission order
// stays and the next particle lands in a new slot. The ring never shrinks.
template <class Particle>
void GrowRing(Particle*& slots, uint32_t& slotCount, uint32_t nextSlot, uint32_t needed) {
  if (needed <= slotCount) return;
  Particle* ring = new Particle[needed];
  const uint32_t added = needed - slotCount;
  for (uint32_t i = 0; i < nextSlot; ++i) ring[i] = slots[i];
  for (uint32_t i = nextSlot; i < slotCount; ++i) ring[i + added] = slots[i];
  delete[] slots;
  slots = ring;
  slotCount = needed;
}

// Quad i of a batch: corners 4i .. 4i + 3 as two triangles.
template <class Index>
void FillQuadIndices(Index* indices, uint32_t quads) {
  for (uint32_t i = 0; i < quads; ++i) {
    const uint32_t c = 4 * i;
    Index* out = indices + 6 * i;
    out[0] = Index(c), out[1] = Index(c + 1), out[2] = Index(c + 2);
    out[3] = Index(c + 2), out[4] = Index(c + 1), out[5] = Index(c + 3);
  }
}

// 0 opaque with depth writes, 1 alpha blending, 2 additive, both blended ones tested but not
// written; any other mode leaves the render state as it is.
inline void ApplyParticleTransparency(ZYRRenderState& state, int mode) {
  constexpr uint32_t kDepthFuncShift = 12;
  uint32_t& flags = state.flags;
  if (mode == 0) {
    flags &= ~kRenderBlend;
    flags = (flags & ~kRenderDepthFuncMask) | kRenderDepthWrite | (kDepthLess << kDepthFuncShift);
  } else if (mode == 1 || mode == 2) {
    const uint32_t factors = mode == 1 ? 0x32 : 0x11;
    flags = (flags & ~(kRenderBlendSrcMask | kRenderBlendDstMask | kRenderDepthWrite | kRenderDepthFuncMask)) |
            kRenderBlend | factors | (kDepthLessEqual << kDepthFuncShift);
  }
}

}  // namespace zyr
