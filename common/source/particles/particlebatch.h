// cParticleBatch: what the 2D and 3D particle emitters draw their live particles with, one batch
// of quads: a vertex array with room for a quad per ring slot, the quad indices and the
// renderer's objects. The emitter supplies each quad's geometry; the walk and the draw are here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sprites/spritevertex.h"

namespace zyr {

class cImage;
class ZYRShader;
class ZYRVertexLayout;
struct RendererBinding;
struct RendererPipeline;
struct RendererVertices;
struct ZYRRenderState;
template <class T>
class cSparseArray;

struct cParticleBatch {
  RendererVertices* vertexObject = nullptr;
  RendererPipeline* pipeline = nullptr;
  RendererBinding* binding = nullptr;
  uint32_t capacity = 0;  // quads
  float* vertices = nullptr;
  uint16_t* indices16 = nullptr;
  uint32_t* indices32 = nullptr;

  cParticleBatch() = default;
  ~cParticleBatch();
  cParticleBatch(const cParticleBatch&) = delete;
  cParticleBatch& operator=(const cParticleBatch&) = delete;

  // Room for quads quads: new vertices and indices, 32-bit ones when 16 bits cannot number every
  // corner. True when the indices are 32-bit.
  bool Grow(uint32_t quads);

  // Writes the live particles of a ring newest first, from the slot before the next slot down to
  // 0, then from the last slot down, through write(particle, out), which writes one quad's four
  // vertices and returns false for a particle it culls. Returns the quads written.
  template <class Particle, class WriteQuad>
  uint32_t WriteNewestFirst(const Particle* slots, uint32_t slotCount, uint32_t nextSlot, WriteQuad write) {
    uint32_t quads = 0;
    for (uint32_t n = 0, i = nextSlot; n < slotCount; ++n) {
      i = i ? i - 1 : slotCount - 1;
      const Particle& p = slots[i];
      if (p.alive && write(p, vertices + size_t(quads) * 4 * kSpriteVertexFloats)) ++quads;
    }
    return quads;
  }

  // Draws the first quads quads in one call; images samples the atlas of image, if any.
  void Draw(uint32_t quads, ZYRShader* shader, const ZYRRenderState& state, const ZYRVertexLayout& layout,
            cImage* image, cSparseArray<cImage>& images);
};

}  // namespace zyr
