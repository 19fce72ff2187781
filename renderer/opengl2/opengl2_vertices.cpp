// Vertex objects: one vertex buffer with an optional 16- or 32-bit index buffer.
#include "opengl2renderer.h"

#include "core/apperrors.h"

namespace zyr {

namespace {

// Bytes per index, taken from the flag that the last FillIndices set.
uint32_t IndexSize(const OpenGL2Vertices* vertices) {
  return (vertices->flags & OpenGL2Vertices::kIndices32) ? 4 : 2;
}

// Counted in 64 bits: a first element near the top of the range must not wrap into the buffer.
bool Exceeds(uint32_t first, uint32_t count, uint32_t total) { return uint64_t(first) + count > total; }

}  // namespace

// An object already in the slot is kept with its contents when the vertex size matches; otherwise
// it is deleted and a new, empty one takes its place. OpenGL buffers are made later, when data
// first arrives.
int OpenGL2Renderer::CreateVertices(uint32_t vertexSize, RendererVertices** slot) {
  if (!slot) return kRendererNullArgument;
  if (*slot) {
    if (static_cast<OpenGL2Vertices*>(*slot)->vertexSize == vertexSize) return 0;
    DeleteVertices(*slot);
  }
  auto* vertices = new OpenGL2Vertices;
  vertices->vertexSize = vertexSize;
  *slot = vertices;
  return 0;
}

int OpenGL2Renderer::SetVertices(RendererVertices* handle, const void* data, uint32_t count) {
  if (!handle || !data) return kRendererNullArgument;
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  // The buffer name is generated once and reused by later calls, which replace only its storage.
  if (!vertices->vertexBuffer) gl.glGenBuffers(1, &vertices->vertexBuffer);
  // vertexCount is how many vertices hold data, and bufferVertices is how many the storage has
  // room for. They are equal here but can differ after a map.
  vertices->vertexCount = vertices->bufferVertices = count;
  BindVertexBuffer(vertices->vertexBuffer);
  // Widened before multiplying, as the byte size can exceed 32 bits. For example, 100 vertices of
  // 32 bytes allocate 3200 bytes.
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * vertices->vertexSize, data, GL_STATIC_DRAW);
  return 0;
}

// Returns memory to write count vertices into, or null when the handle is null, the count is 0 or
// the driver has no glMapBufferRange. UnmapVertices must follow before the buffer is drawn;
// vertexCount keeps its old value until then.
void* OpenGL2Renderer::MapVertices(RendererVertices* handle, uint32_t count) {
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  if (!vertices || !count || !gl.glMapBufferRange) return nullptr;
  if (!vertices->vertexBuffer) gl.glGenBuffers(1, &vertices->vertexBuffer);
  BindVertexBuffer(vertices->vertexBuffer);
  const GLsizeiptr bytes = GLsizeiptr(count) * vertices->vertexSize;
  // Storage is allocated again only when the count changes, so mapping the same count every frame
  // reuses one allocation.
  if (vertices->bufferVertices != count) {
    gl.glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    vertices->bufferVertices = count;
  }
  // Invalidated, the buffer comes back as storage that no earlier draw still reads.
  return gl.glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

// Ends MapVertices; used is how many vertices were really written and becomes the number available
// to draw.
int OpenGL2Renderer::UnmapVertices(RendererVertices* handle, uint32_t used) {
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  if (!vertices || !vertices->vertexBuffer) return kRendererNullArgument;
  BindVertexBuffer(vertices->vertexBuffer);
  // The driver may lose a mapped buffer's contents (on a display change): nothing is left to draw.
  const bool kept = gl.glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
  // bufferVertices is left as it is, so the next map of the same size needs no new allocation.
  // With 1000 vertices mapped and 300 used, the count becomes 300 and the room stays 1000.
  vertices->vertexCount = kept ? used : 0;
  return kept ? 0 : kRendererUnusable;
}

// Shared by SetIndices and SetIndicesInt; wide selects 32-bit indices. The whole index buffer is
// replaced, so its width may change from one call to the next.
int OpenGL2Renderer::FillIndices(RendererVertices* handle, const void* data, uint32_t count, bool wide) {
  if (!handle || !data) return kRendererNullArgument;
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  if (!vertices->indexBuffer) gl.glGenBuffers(1, &vertices->indexBuffer);
  // The flag is settled before IndexSize reads it for the byte size below.
  if (wide) vertices->flags |= OpenGL2Vertices::kIndices32;
  else vertices->flags &= ~uint32_t(OpenGL2Vertices::kIndices32);
  vertices->indexCount = count;
  BindIndexBuffer(vertices->indexBuffer);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * IndexSize(vertices), data, GL_STATIC_DRAW);
  return 0;
}

int OpenGL2Renderer::SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) {
  return FillIndices(vertices, indices, count, false);
}

int OpenGL2Renderer::SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) {
  return FillIndices(vertices, indices, count, true);
}

// Overwrites part of the existing vertices and never grows the buffer. The limit is vertexCount,
// not the allocated room: with 300 vertices, first 290 and count 10 is accepted, while count 11 is
// refused and nothing is written.
int OpenGL2Renderer::UpdateVertices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count) {
  if (!handle || !data) return kRendererNullArgument;
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  if (Exceeds(first, count, vertices->vertexCount)) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Vertex data update for offset %d with %d vertices exceeds total number of vertices %d", int(first),
                  int(count), int(vertices->vertexCount));
    return kRendererVerticesBeyondEnd;
  }
  BindVertexBuffer(vertices->vertexBuffer);
  gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first) * vertices->vertexSize,
                     GLsizeiptr(count) * vertices->vertexSize, data);
  return 0;
}

// first and count are in indices, not bytes, and data must have the width that the last
// FillIndices stored. Starting at index 6 means byte 12 with 16-bit indices and byte 24 with
// 32-bit ones.
int OpenGL2Renderer::UpdateIndices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count) {
  if (!handle || !data) return kRendererNullArgument;
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  if (Exceeds(first, count, vertices->indexCount)) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Index data update for offset %d with %d indices exceeds total number of indices %d", int(first),
                  int(count), int(vertices->indexCount));
    return kRendererIndicesBeyondEnd;
  }
  const uint32_t indexSize = IndexSize(vertices);
  BindIndexBuffer(vertices->indexBuffer);
  gl.glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(first) * indexSize, GLsizeiptr(count) * indexSize, data);
  return 0;
}

// Frees the buffers and the object itself; the caller's handle is invalid afterwards.
int OpenGL2Renderer::DeleteVertices(RendererVertices* handle) {
  if (!handle) return kRendererNullArgument;
  auto* vertices = static_cast<OpenGL2Vertices*>(handle);
  // Unbound through the cache before the name is freed. OpenGL can hand the same name out again,
  // and a cache still holding it would skip the bind of the new buffer.
  if (vertices->vertexBuffer == boundVertexBuffer) BindVertexBuffer(0);
  // OpenGL ignores the name 0, so an object that never received vertices needs no test.
  gl.glDeleteBuffers(1, &vertices->vertexBuffer);
  if (vertices->indexBuffer) {
    if (vertices->indexBuffer == boundIndexBuffer) BindIndexBuffer(0);
    gl.glDeleteBuffers(1, &vertices->indexBuffer);
  }
  delete vertices;
  return 0;
}

}  // namespace zyr
