// Walks the scene as the library's reader does (content in order, each chunk's stated size
// checked against what it holds), with nothing allocated. What passes, the reader reads without
// failing: it fails by throwing, and then leaks what it was reading from.
#include "scene3d/assbinbounds.h"

#include <cstdint>
#include <cstring>

namespace zyr {
namespace {

enum : uint32_t {
  kCamera = 0x1234, kLight = 0x1235, kTexture = 0x1236, kMesh = 0x1237, kNodeAnim = 0x1238, kScene = 0x1239,
  kBone = 0x123a, kAnimation = 0x123b, kNode = 0x123c, kMaterial = 0x123d, kMaterialProperty = 0x123e,
};
constexpr size_t kHeaderBytes = 512, kVersionAt = 44, kShortenedAt = 60, kCompressedAt = 62;
constexpr uint32_t kVersion[2] = {1, 0};  // the only one the reader takes
constexpr uint32_t kMaxText = 1023;  // an aiString holds 1024 bytes with the terminating zero
// The reader takes about a kilobyte of stack per level: 8,000 levels overflow 8 MB.
constexpr int kMaxDepth = 1000;
constexpr uint32_t kPositions = 0x1, kNormals = 0x2, kTangents = 0x4, kTexCoords = 0x100, kColors = 0x10000;
constexpr int kMaxSets = 8;
constexpr uint32_t kMatrix = 64, kVector = 12, kColor = 16, kVectorKey = 20, kQuatKey = 24, kTexel = 4;
constexpr uint32_t kStringProperty = 3, kFormatHint = 8, kDirectional = 1, kSpot = 3;
constexpr uint32_t kCameraBytes = 3 * kVector + 4 * 4;
// aiMetadataType: bool, int32, uint64, float, double, aiString, aiVector3D.
constexpr uint32_t kMetadataBytes[] = {1, 4, 8, 4, 8, 0, 12};

class Walk {
 public:
  explicit Walk(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  bool Skip(uint64_t bytes) {
    if (bytes > uint64_t(end_ - at_)) return false;
    at_ += bytes;
    return true;
  }
  template <typename T>
  bool Read(T& value) {
    if (sizeof value > size_t(end_ - at_)) return false;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool Count(uint32_t& count, uint64_t eachBytes) { return Read(count) && uint64_t(count) * eachBytes <= Left(); }
  bool Text() {
    uint32_t length;
    return Read(length) && length <= kMaxText && Skip(length);
  }
  // A chunk of this kind, whose contents `contents` walks to exactly its stated end.
  template <typename Contents>
  bool Chunk(uint32_t kind, Contents contents) {
    uint32_t magic, size;
    if (!Read(magic) || magic != kind || !Read(size) || size > Left()) return false;
    const char* end = at_ + size;
    const char* outer = end_;
    end_ = end;
    const bool walked = contents() && at_ == end;
    end_ = outer;
    return walked;
  }
  uint64_t Left() const { return uint64_t(end_ - at_); }

 private:
  const char* at_;
  const char* end_;
};

bool Node(Walk& w, int depth) {
  return depth <= kMaxDepth && w.Chunk(kNode, [&] {
    uint32_t children, meshes, metadata;
    if (!w.Text() || !w.Skip(kMatrix) || !w.Count(children, 8) || !w.Read(meshes) || !w.Count(metadata, 6))
      return false;
    if (!w.Skip(uint64_t(meshes) * 4)) return false;
    for (uint32_t i = 0; i < children; ++i)
      if (!Node(w, depth + 1)) return false;
    for (uint32_t i = 0; i < metadata; ++i) {
      uint16_t type;
      if (!w.Text() || !w.Read(type)) return false;
      if (type == 5 ? !w.Text() : type < 7 && !w.Skip(kMetadataBytes[type])) return false;
    }
    return true;
  });
}

bool Mesh(Walk& w) {
  return w.Chunk(kMesh, [&] {
    uint32_t primitives, vertices, faces, bones, material, components;
    if (!w.Read(primitives) || !w.Read(vertices) || !w.Count(faces, 2) || !w.Count(bones, 8) || !w.Read(material) ||
        !w.Read(components))
      return false;
    const uint64_t arrays = (components & kPositions ? 1 : 0) + (components & kNormals ? 1 : 0) +
                            (components & kTangents ? 2 : 0);
    if (!w.Skip(arrays * kVector * vertices)) return false;
    for (int set = 0; set < kMaxSets; ++set)
      if (components & (kColors << set) && !w.Skip(uint64_t(kColor) * vertices)) return false;
    for (int set = 0; set < kMaxSets; ++set) {
      uint32_t uvComponents;
      if (components & (kTexCoords << set) && (!w.Read(uvComponents) || !w.Skip(uint64_t(kVector) * vertices)))
        return false;
    }
    const uint32_t indexBytes = vertices < (1u << 16) ? 2 : 4;
    for (uint32_t f = 0; f < faces; ++f) {
      uint16_t indices;
      if (!w.Read(indices) || !w.Skip(uint64_t(indices) * indexBytes)) return false;
    }
    for (uint32_t b = 0; b < bones; ++b) {
      if (!w.Chunk(kBone, [&] {
            uint32_t weights;
            return w.Text() && w.Read(weights) && w.Skip(kMatrix) && w.Skip(uint64_t(weights) * 8);
          }))
        return false;
    }
    return true;
  });
}

bool Material(Walk& w) {
  return w.Chunk(kMaterial, [&] {
    uint32_t properties;
    if (!w.Count(properties, 8)) return false;
    for (uint32_t p = 0; p < properties; ++p) {
      if (!w.Chunk(kMaterialProperty, [&] {
            uint32_t semantic, index, length, type;
            if (!w.Text() || !w.Read(semantic) || !w.Read(index) || !w.Read(length) || !w.Read(type)) return false;
            if (type != kStringProperty) return w.Skip(length);
            // The library copies a text property by the length it holds.
            uint32_t textLength;
            char end = 1;
            return length >= 5 && w.Read(textLength) && textLength <= kMaxText && textLength + 5 == length &&
                   w.Skip(textLength) && w.Read(end) && end == 0;
          }))
        return false;
    }
    return true;
  });
}

bool Animation(Walk& w) {
  return w.Chunk(kAnimation, [&] {
    double duration, ticks;
    uint32_t channels;
    if (!w.Text() || !w.Read(duration) || !w.Read(ticks) || !w.Count(channels, 8)) return false;
    for (uint32_t c = 0; c < channels; ++c) {
      if (!w.Chunk(kNodeAnim, [&] {
            uint32_t positions, rotations, scalings, pre, post;
            return w.Text() && w.Read(positions) && w.Read(rotations) && w.Read(scalings) && w.Read(pre) &&
                   w.Read(post) && w.Skip(uint64_t(positions) * kVectorKey) &&
                   w.Skip(uint64_t(rotations) * kQuatKey) && w.Skip(uint64_t(scalings) * kVectorKey);
          }))
        return false;
    }
    return true;
  });
}

bool Texture(Walk& w) {
  return w.Chunk(kTexture, [&] {
    uint32_t width, height;
    // An image file of width bytes, or height rows of width texels.
    return w.Read(width) && w.Read(height) && w.Skip(kFormatHint) &&
           w.Skip(height ? uint64_t(width) * height * kTexel : width);
  });
}

bool Light(Walk& w) {
  return w.Chunk(kLight, [&] {
    uint32_t type;
    if (!w.Text() || !w.Read(type)) return false;
    // Position, direction, up and three colours, with attenuation and cones where they apply.
    const uint64_t attenuation = type == kDirectional ? 0 : 12, cones = type == kSpot ? 8 : 0;
    return w.Skip(6 * kVector + attenuation + cones);
  });
}

bool Camera(Walk& w) {
  return w.Chunk(kCamera, [&] { return w.Text() && w.Skip(kCameraBytes); });
}

}  // namespace

bool AssbinWithinBounds(std::string_view blob) {
  if (blob.size() < kHeaderBytes || std::memcmp(&blob[kVersionAt], kVersion, sizeof kVersion) != 0 ||
      blob[kShortenedAt] || blob[kShortenedAt + 1] || blob[kCompressedAt] || blob[kCompressedAt + 1])
    return false;
  Walk w(blob.substr(kHeaderBytes));
  return w.Chunk(kScene, [&] {
    uint32_t flags, counts[6];
    if (!w.Read(flags)) return false;
    for (uint32_t& count : counts)
      if (!w.Count(count, 8)) return false;
    if (!Node(w, 0)) return false;
    // After the node tree, in the order of their counts.
    bool (*const parts[])(Walk&) = {Mesh, Material, Animation, Texture, Light, Camera};
    for (int part = 0; part < 6; ++part)
      for (uint32_t i = 0; i < counts[part]; ++i)
        if (!parts[part](w)) return false;
    return true;
  });
}

}  // namespace zyr
