// cParticleBatch: growing the quad arrays and drawing them.
#include "particles/particlebatch.h"

#include "core/csparsearray.h"
#include "images/cimage.h"
#include "particles/particlekeys.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

// Owns the vertex and index arrays and the renderer objects for one batch of quads. Grow must run
// before quads are written or drawn, as it makes the arrays and hands the indices to the renderer.
// Draw then sends the filled part of the vertices and issues one call. The destructor frees the
// arrays in any case, but the renderer's objects only while a renderer exists.
cParticleBatch::~cParticleBatch() {
  delete[] vertices;
  delete[] indices16;
  delete[] indices32;
  if (Renderer* renderer = GetRenderer()) {
    if (vertexObject) renderer->DeleteVertices(vertexObject);
    if (pipeline) renderer->DeletePipeline(pipeline);
    if (binding) renderer->DeleteShaderConstants(binding);
  }
}

// Needs a renderer, which the 2D emitter's Draw checks first. Old vertices are not copied over.
bool cParticleBatch::Grow(uint32_t quads) {
  Renderer* renderer = GetRenderer();
  delete[] vertices;
  vertices = new float[size_t(quads) * 4 * kSpriteVertexFloats];
  renderer->CreateVertices(kSpriteVertexBytes, &vertexObject);
  const uint32_t count = quads * 6;
  // 16384 quads have 65536 corners, the last numbered 65535, which fits 16 bits; one quad more
  // gives 65540 and needs 32.
  const bool wide = 4 * quads >= 65540;
  delete[] indices16;
  delete[] indices32;
  // Both are cleared because just one is filled again, and the destructor deletes both.
  indices16 = nullptr;
  indices32 = nullptr;
  if (wide) {
    indices32 = new uint32_t[count];
    FillQuadIndices(indices32, quads);
    renderer->SetIndicesInt(vertexObject, indices32, count);
  } else {
    indices16 = new uint16_t[count];
    FillQuadIndices(indices16, quads);
    renderer->SetIndices(vertexObject, indices16, count);
  }
  capacity = quads;
  return wide;
}

void cParticleBatch::Draw(uint32_t quads, ZYRShader* shader, const ZYRRenderState& state,
                          const ZYRVertexLayout& layout, cImage* image, cSparseArray<cImage>& images) {
  Renderer* renderer = GetRenderer();
  images.SetItem(0, image ? image->GetRoot() : nullptr);  // a sub-image samples its atlas
  renderer->BindPipeline(nullptr, shader, &state, &layout, &pipeline);
  renderer->BindShaderConstants(nullptr, shader, nullptr, nullptr, image ? &images : nullptr, &binding);
  renderer->SetVertices(vertexObject, vertices, quads * 4);
  renderer->DrawVertices(nullptr, vertexObject, int32_t(quads * 6));
}

}  // namespace zyr
