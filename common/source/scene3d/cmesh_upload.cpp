// The interleaved vertex stream, the bounds, and the upload with its 65,536-vertex rule.
#include <cmath>
#include <cstdio>
#include <vector>

#include "renderer.h"
#include "scene3d/cmesh.h"
#include "scene3d/vertexvectors.h"
#include "zyr.h"

namespace zyr {

namespace {

bool IsTriangleList(uint8_t primitive) { return primitive == kPrimitiveTriangleList; }

// An index list without the triangles that name a vertex at or past count. A list drops those
// triangles; a strip is cut around them and joined again by degenerate triangles that keep
// every later triangle's winding. Returns the number of bad indices.
uint32_t DropBadIndices(const uint32_t* in, uint32_t n, uint32_t count, uint8_t primitive, std::vector<uint32_t>& out) {
  // Counts first and leaves out untouched when all indices are good, so the caller goes on with
  // its own list.
  uint32_t bad = 0;
  for (uint32_t i = 0; i < n; ++i) bad += in[i] >= count;
  if (!bad) return 0;
  out.clear();
  if (IsTriangleList(primitive)) {
    for (uint32_t i = 0; i + 2 < n; i += 3) {
      if (in[i] < count && in[i + 1] < count && in[i + 2] < count) out.insert(out.end(), in + i, in + i + 3);
    }
    return bad;
  }
  // With count 10 the strip 0 1 2 3 99 4 5 6 becomes 0 1 2 3 3 4 4 4 5 6: the second run began at
  // place 5, so one more 4 is added to put it at an odd place again.
  for (uint32_t start = 0; start < n;) {
    uint32_t end = start;
    while (end < n && in[end] < count) ++end;
    if (end - start >= 3) {
      // Joined to the last run by degenerate triangles; the run's first triangle keeps the
      // parity of its place, start % 2, and with it its winding.
      if (!out.empty()) {
        out.push_back(out.back());
        out.push_back(in[start]);
      }
      if (out.size() % 2 != start % 2) out.push_back(in[start]);
      out.insert(out.end(), in + start, in + end);
    }
    start = end + 1;
  }
  return bad;
}

// Vertices and 16-bit indices of one part of a mesh too big for one 16-bit vertex object.
struct Chunk {
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  uint32_t vertexCount = 0;

  void AddIndex(uint16_t index) {
    if (indices.size() == indices.capacity()) indices.reserve(indices.capacity() + 16384);
    indices.push_back(index);
  }
};

// Splits an indexed mesh into parts small enough for 16-bit indices. Only the last chunk is open;
// a vertex is copied into it at first use and renumbered, so one shared between chunks is stored
// in each of them.
class Chunker {
 public:
  Chunker(const uint8_t* stream, uint32_t count, uint32_t stride)
      : stream_(stream), stride_(stride), chunkOf_(count, kNone), local_(count) {
    NewChunk();
  }

  std::vector<Chunk>& Chunks() { return chunks_; }

  void List(const uint32_t* indices, uint32_t n) {
    for (uint32_t i = 0; i + 2 < n; i += 3) {
      const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      // Counts the new vertices of the triangle, each once: 7 7 9 with neither present needs 2. A
      // triangle is never split, and a full chunk still takes those whose vertices it already has.
      const uint32_t missing = !In(a) + (!In(b) && b != a) + (!In(c) && c != a && c != b);
      if (chunks_.back().vertexCount + missing > cMesh::kMaxChunkVertices) NewChunk();
      for (uint32_t v : {a, b, c}) chunks_.back().AddIndex(Map(v));
    }
  }

  void Strip(const uint32_t* indices, uint32_t n) {
    for (uint32_t j = 0; j < n; ++j) {
      const uint32_t v = indices[j];
      // Counting one more at even places makes every chunk begin at an even place, so that
      // its triangles keep their winding.
      const uint32_t room = (j % 2 == 0) + !In(v);
      // The extra one at an even place keeps a slot for the odd place after it, so a new chunk
      // begins only at an even j. The first two places fit in the empty chunk, so j - 2 is not
      // negative.
      if (room && chunks_.back().vertexCount + room > cMesh::kMaxChunkVertices) {
        NewChunk();
        Chunk& chunk = chunks_.back();
        // The triangle that ends at j needs the two vertices before it, so the new chunk starts
        // with copies of them.
        chunk.AddIndex(Append(indices[j - 2]));
        chunk.AddIndex(Append(indices[j - 1]));  // 0 and 1 even when the two coincide
      }
      chunks_.back().AddIndex(Map(v));
    }
  }

 private:
  static constexpr uint32_t kNone = ~0u;

  bool In(uint32_t v) const { return chunkOf_[v] == chunks_.size() - 1; }

  // The vertex number is widened to 64 bits before the multiplication, as the byte offset may pass
  // 32 bits. The number in the chunk fits 16 bits because List and Strip open a new chunk in time.
  uint16_t Append(uint32_t v) {
    Chunk& chunk = chunks_.back();
    const uint8_t* bytes = stream_ + uint64_t(v) * stride_;
    chunk.vertices.insert(chunk.vertices.end(), bytes, bytes + stride_);
    chunkOf_[v] = uint32_t(chunks_.size() - 1);
    local_[v] = uint16_t(chunk.vertexCount++);
    return local_[v];
  }

  uint16_t Map(uint32_t v) { return In(v) ? local_[v] : Append(v); }

  // Raising the number of chunks makes In false for every vertex, so the tables need no clearing.
  // References to chunks taken earlier may dangle, since the vector can move them; Strip takes its
  // own after the call.
  void NewChunk() {
    chunks_.emplace_back();
    chunks_.back().indices.reserve(16384);
  }

  const uint8_t* stream_;
  uint32_t stride_;
  std::vector<uint32_t> chunkOf_;  // chunk holding each vertex of the stream, by number
  std::vector<uint16_t> local_;    // its number in that chunk
  std::vector<Chunk> chunks_;
};

}  // namespace

// Gives each attribute its byte offset, interleaves all of them as floats, takes the bounds and
// uploads the result. Position, normal and uv get the offsets 0, 12 and 24 with a stride of 32.
void cMesh::ProcessVertexData() {
  uint32_t components = 0;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    attributes[a].offset = uint16_t(4 * components);
    components += attributes[a].components;
  }
  const uint32_t stride = 4 * components;
  // Starts as zeros, which is what an attribute without data keeps.
  std::vector<float> stream(uint64_t(vertexCount) * components);
  for (uint8_t a = 0; a < attributeCount; ++a) {
    const cVertexAttrib& attribute = attributes[a];
    if (!attribute.data || !vertexCount) continue;  // no stream to offset into
    const uint32_t n = attribute.components;
    float* out = stream.data() + attribute.offset / 4;
    if (attribute.type == cVertexAttrib::kFloat) {
      const float* in = attribute.Floats();
      for (uint32_t v = 0; v < vertexCount; ++v, out += components, in += n) std::copy_n(in, n, out);
    } else {
      const uint8_t* in = attribute.Bytes();
      for (uint32_t v = 0; v < vertexCount; ++v, out += components, in += n) {
        // A byte takes a whole float in the stream: 51 becomes 0.2 if normalised and 51.0 if not.
        for (uint32_t c = 0; c < n; ++c) out[c] = attribute.normalize ? in[c] / 255.0f : float(in[c]);
      }
    }
  }

  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  float largest = 0;
  if (const cVertexAttrib* position = FloatVectors(GetAttribute(kPosition))) {
    for (uint32_t v = 0; v < vertexCount; ++v) {
      const ZYRVector p = ReadVector(*position, v);
      const float xyz[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], xyz[axis]);
        high[axis] = std::max(high[axis], xyz[axis]);
      }
      // Compared as squares, with one root at the end. The radius is measured from the mesh's
      // origin, not from the middle of the bounds.
      largest = std::max(largest, p.x * p.x + p.y * p.y + p.z * p.z);
    }
  }
  layout.stride = uint16_t(stride);
  shadowLayout.stride = uint16_t(stride);
  bounds.Set(low[0], low[1], low[2], high[0], high[1], high[2]);
  radius = std::sqrt(largest);
  UploadVertexData(stream.data(), vertexCount, stride, indices, indexCount);
}

// Takes the first way that fits: no indices, 16-bit indices, 32-bit indices where the renderer has
// them, or chunks with 16-bit indices. A failed check returns before the vertex buffers are
// touched.
void cMesh::UploadVertexData(const float* vertices, uint32_t count, uint32_t strideBytes, const uint32_t* indexList,
                             uint32_t indexListCount) {
  if (strideBytes % 4) return Error("vertex stride must be a multiple of 4");
  if (IsTriangleList(primitive) && indexListCount % 3) return Error("number of indices must be a multiple of 3");
  if (count < 3) return Error("vertex array must contain at least 3 vertices");
  Renderer* renderer = GetRenderer();
  if (!renderer) return;

  if (!indexList) indexListCount = 0;
  std::vector<uint32_t> kept;
  if (const uint32_t bad = DropBadIndices(indexList, indexListCount, count, primitive, kept)) {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "%u mesh indices are not below the vertex count %u, the triangles using them are left out", bad,
                  count);
    Error(text);
    // An empty vector may give a null pointer, which below would mean a mesh without indices and
    // draw all its vertices.
    static const uint32_t none = 0;
    indexList = kept.empty() ? &none : kept.data();  // still indexed: nothing left to draw
    indexListCount = uint32_t(kept.size());
  }

  if (!indexList) return UploadOne(vertices, count, strideBytes);
  if (count <= kMaxChunkVertices) {
    // Nothing is lost in the narrowing: every index left is below count.
    const std::vector<uint16_t> shortIndices(indexList, indexList + indexListCount);
    UploadOne(vertices, count, strideBytes);
    renderer->SetIndices(vertexBuffers[0], shortIndices.data(), indexListCount);
    return;
  }
  if (renderer->supports32BitIndices) {
    UploadOne(vertices, count, strideBytes);
    renderer->SetIndicesInt(vertexBuffers[0], indexList, indexListCount);
    return;
  }
  if (primitive != kPrimitiveTriangleList && primitive != kPrimitiveTriangleStrip) {
    return Error(
        "ZYR needs to split the vertex buffer into chunks of 65536, but the the mesh uses an unsupported primitive "
        "type. The mesh will not draw on this device");
  }
  Chunker chunker(reinterpret_cast<const uint8_t*>(vertices), count, strideBytes);
  if (IsTriangleList(primitive))
    chunker.List(indexList, indexListCount);
  else
    chunker.Strip(indexList, indexListCount);
  std::vector<Chunk>& chunks = chunker.Chunks();
  SetVertexBufferCount(uint32_t(chunks.size()));
  for (size_t i = 0; i < chunks.size(); ++i) {
    renderer->CreateVertices(strideBytes, &vertexBuffers[i]);
    renderer->SetVertices(vertexBuffers[i], chunks[i].vertices.data(), chunks[i].vertexCount);
    renderer->SetIndices(vertexBuffers[i], chunks[i].indices.data(), uint32_t(chunks[i].indices.size()));
  }
}

// Sets vertices only; callers add the indices afterwards, when vertexBuffers[0] exists. The
// renderer is not checked here, as UploadVertexData has already returned if there is none.
void cMesh::UploadOne(const void* stream, uint32_t count, uint32_t strideBytes) {
  SetVertexBufferCount(1);
  Renderer* renderer = GetRenderer();
  renderer->CreateVertices(strideBytes, &vertexBuffers[0]);
  renderer->SetVertices(vertexBuffers[0], stream, count);
}

}  // namespace zyr
