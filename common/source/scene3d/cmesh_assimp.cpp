// A mesh of an imported model: its attributes in a fixed order, up to four bone influences per
// vertex, and the scale that makes it a given height or multiplies it.
#include <assimp/mesh.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "core/apperrors.h"
#include "scene3d/cmesh.h"

namespace zyr {

namespace {

// Shared by all meshes, so the bone weight warning appears once per run, not once per model. The
// atomic exchange lets only one thread report it.
std::atomic<bool> warnedAboutWeights{false};

// Clamps before the cast, since converting a float outside the byte's range is undefined. The
// fraction is cut off: 0.5 gives 127, and 1.2 gives 255.
uint8_t ColorChannel(float value) { return uint8_t(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

void CopyVectors(float* out, const aiVector3D* in, uint32_t count) {
  for (uint32_t v = 0; v < count; ++v, out += 3) {
    out[0] = in[v].x;
    out[1] = in[v].y;
    out[2] = in[v].z;
  }
}

// Assimp stores texture coordinates as three-component vectors; only the first two are kept.
void CopyUVs(float* out, const aiVector3D* in, uint32_t count) {
  for (uint32_t v = 0; v < count; ++v, out += 2) {
    out[0] = in[v].x;
    out[1] = in[v].y;
  }
}

}  // namespace

// Fills the mesh in a fixed sequence: attributes, bones, scale, indices, processing. vertexCount
// is set early because each attribute is allocated from it. The source is only read, and its
// arrays are copied.
void cMesh::SetFromAssimpMesh(const aiMesh* source, float scale, int scaleMode, uint32_t objectID,
                              const std::function<int(const char*)>& boneIndex) {
  ClearAttributes();
  flags |= kVisible | kCollision;
  primitive = kPrimitiveTriangleList;
  vertexCount = source->mNumVertices;
  name.SetStr(source->mName.C_Str());
  // An empty boneIndex function makes the mesh unskinned even if the source has bones.
  const bool skinned = source->mNumBones > 0 && boneIndex;

  const aiVector3D* uvs = source->mTextureCoords[0];
  const aiVector3D* uv1s = source->mTextureCoords[1];
  const aiColor4D* colors = source->mColors[0];
  // Must equal the number of attributes filled below, or next would run past the array. Each
  // optional array adds one and skinning adds two: positions, normals, uvs and bones make 1 + 1 +
  // 1 + 2 = 5.
  MakeAttributes(uint8_t(1 + !!source->mNormals + !!uvs + !!source->mTangents + !!source->mBitangents + !!uv1s +
                         !!colors + 2 * skinned));
  int next = 0;
  float* position = SetFloatAttribute(next++, "position", 3);
  CopyVectors(position, source->mVertices, vertexCount);
  if (source->mNormals) {
    float* normal = SetFloatAttribute(next++, "normal", 3);
    CopyVectors(normal, source->mNormals, vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
      float* n = normal + size_t(v) * 3;
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // A normal too short to divide by gets y = 1, so it points up instead of producing huge or
      // undefined values.
      if (length > 0.00001f) {
        n[0] /= length;
        n[1] /= length;
        n[2] /= length;
      } else {
        n[1] = 1;
      }
    }
  }
  if (uvs) CopyUVs(SetFloatAttribute(next++, "uv", 2), uvs, vertexCount);
  if (source->mTangents) CopyVectors(SetFloatAttribute(next++, "tangent", 3), source->mTangents, vertexCount);
  if (source->mBitangents) CopyVectors(SetFloatAttribute(next++, "binormal", 3), source->mBitangents, vertexCount);
  if (uv1s) CopyUVs(SetFloatAttribute(next++, "uv1", 2), uv1s, vertexCount);
  if (colors) {
    // Set up by hand, because SetFloatAttribute makes only float attributes and colors are stored
    // as four bytes.
    cVertexAttrib& color = attributes[next];
    color.type = cVertexAttrib::kUnsignedByte;
    color.components = 4;
    color.normalize = 1;
    color.SetName("color");
    color.Allocate(vertexCount);
    AssignAttribute("color", next++);
    for (uint32_t v = 0; v < vertexCount; ++v) {
      uint8_t* c = color.Bytes() + size_t(v) * 4;
      c[0] = ColorChannel(colors[v].r);
      c[1] = ColorChannel(colors[v].g);
      c[2] = ColorChannel(colors[v].b);
      c[3] = ColorChannel(colors[v].a);
    }
  }
  // Takes the last two places, next and next + 1, so it has to follow the optional attributes.
  if (skinned) SetBonesFromAssimp(source, next, objectID, boneIndex);

  importScale = 1;
  float factor = 1;
  if (scaleMode == 1 && scale != 0) {
    factor = scale;
  } else if (scaleMode == 0 && scale > 0) {
    // Height mode: y from -1 to 3 with scale 10 gives 10 / 4 = 2.5.
    float minY = 1e9f, maxY = -1e9f;
    for (uint32_t v = 0; v < vertexCount; ++v) {
      minY = std::min(minY, position[size_t(v) * 3 + 1]);
      maxY = std::max(maxY, position[size_t(v) * 3 + 1]);
    }
    // A flat mesh, or one without vertices, keeps factor 1, which avoids dividing by zero or by a
    // negative height.
    if (maxY > minY) factor = scale / (maxY - minY);
  }
  if (factor != 1) {
    // Keeps the applied factor with the mesh, as the positions themselves are changed for good.
    importScale = factor;
    for (uint64_t i = 0; i < uint64_t(vertexCount) * 3; ++i) position[i] *= factor;
  }

  // Three indices per face; faces of fewer corners (points, lines) have no triangle.
  indexCount = 0;
  // Counts with the same test that the copying loop uses, so the array fits exactly. Faces of 3, 2
  // and 4 corners give 3 + 0 + 3 = 6 indices, each triangle being a face's first three corners.
  for (uint32_t f = 0; f < source->mNumFaces; ++f) indexCount += source->mFaces[f].mNumIndices >= 3 ? 3 : 0;
  indices = new uint32_t[indexCount];
  uint32_t* out = indices;
  for (uint32_t f = 0; f < source->mNumFaces; ++f) {
    const aiFace& face = source->mFaces[f];
    if (face.mNumIndices < 3) continue;
    out = std::copy_n(face.mIndices, 3, out);
  }
  ProcessVertexData();
}

// Entry i of a vertex's weights belongs to entry i of its bone indices, so both are written at the
// same slot.
void cMesh::SetBonesFromAssimp(const aiMesh* source, int first, uint32_t objectID,
                               const std::function<int(const char*)>& boneIndex) {
  float* weights = SetFloatAttribute(first, "boneweights", 4);
  cVertexAttrib& bones = attributes[first + 1];
  bones.type = cVertexAttrib::kUnsignedByte;
  bones.components = 4;
  bones.normalize = 0;
  bones.SetName("boneindices");
  bones.Allocate(vertexCount);
  AssignAttribute("boneindices", first + 1);
  flags |= kSkinned;

  // Influences used per vertex, of four.
  std::vector<uint8_t> used(vertexCount, 0);
  for (uint32_t b = 0; b < source->mNumBones; ++b) {
    const aiBone* bone = source->mBones[b];
    const int index = boneIndex(bone->mName.C_Str());
    for (uint32_t w = 0; w < bone->mNumWeights; ++w) {
      const aiVertexWeight& weight = bone->mWeights[w];
      // Both arrays hold vertexCount vertices, so an id beyond that would write outside them.
      if (weight.mVertexId >= vertexCount) continue;
      // A reference into used: its value is the vertex's next free entry, and the increment below
      // advances the stored count.
      uint8_t& slot = used[weight.mVertexId];
      // The four influences met first, in bone order, are kept whatever their weights; later ones
      // are skipped.
      if (slot == 4) {
        if (!warnedAboutWeights.exchange(true))
          ReportMessage("Warning", __FILE__, __LINE__,
                        "Object %d has more than 4 bone weights per vertex, ZYR only supports 4 weights, the rest will "
                        "be ignored",
                        int(objectID));
        continue;
      }
      weights[size_t(weight.mVertexId) * 4 + slot] = weight.mWeight;
      // A bone that the skeleton lacks is stored as 255, and its weight still takes up an entry.
      bones.Bytes()[size_t(weight.mVertexId) * 4 + slot] = index < 0 ? 255 : uint8_t(index);
      ++slot;
    }
  }
}

}  // namespace zyr
