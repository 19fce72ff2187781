/*
 * Builds the lists of mesh features and lighting cases that sweeps run through, and the texts that
 * identify an entry. The mesh list counts through bit patterns and keeps the first one for each
 * shader key; the lighting list nests loops over its settings. Both come out in a fixed order, so
 * an index means the same entry on every run.
 */
#include "support/shader_sweep.h"

#include <set>

namespace zyrtest {

using zyr::ZYRMeshShaderFeatures;

std::vector<ZYRMeshShaderFeatures> AllMeshFeatures() {
  std::vector<ZYRMeshShaderFeatures> all;
  std::set<uint32_t> keys;
  // Ten switches give 1024 patterns; those whose key has been seen already are dropped below.
  for (uint32_t bits = 0; bits < (1u << 10); ++bits) {
    auto bit = [&](int n) { return (bits >> n & 1) != 0; };
    ZYRMeshShaderFeatures mesh{};
    mesh.lit = bit(0);
    mesh.uvs = bit(1);
    mesh.uv1 = bit(2);
    mesh.validBones = bit(3);
    mesh.boneCount = mesh.validBones ? 30 : 0;
    mesh.image[0] = bit(4);
    mesh.image[1] = bit(5);
    mesh.lightMap = bit(6);
    // Switched together, so a mesh in this list never has a normal map without its image.
    mesh.image[2] = mesh.normalMap = bit(7);
    mesh.ownTangents = bit(8);
    mesh.fogged = bit(9);
    const uint32_t key = zyr::ZYRShader::MakeMeshShaderKey(mesh);
    // The key is taken while the five features set below are still off, so they play no part in
    // what counts as a duplicate.
    if (!keys.insert(key).second) continue;
    // Features that change single lines within a path are taken in turn.
    const size_t turn = all.size();
    // The entry's index supplies the five bits: entry 5, binary 00101, gets vertex colours and the
    // first image bounds. The pattern repeats every 32 entries.
    mesh.vertexColors = turn & 1;
    mesh.alphaMask = turn >> 1 & 1;
    mesh.imageBounds[0] = turn >> 2 & 1;
    mesh.imageBounds[1] = turn >> 3 & 1;
    mesh.imageBounds[2] = turn >> 4 & 1;
    all.push_back(mesh);
  }
  return all;
}

std::vector<ZYRMeshShaderFeatures> RichMeshFeatures() {
  ZYRMeshShaderFeatures rich{};
  rich.lit = rich.uvs = rich.uv1 = rich.vertexColors = rich.fogged = rich.alphaMask = true;
  rich.image[0] = rich.image[1] = rich.image[2] = rich.normalMap = rich.lightMap = true;
  ZYRMeshShaderFeatures skinned{};
  skinned.lit = skinned.uvs = skinned.validBones = skinned.fogged = true;
  skinned.boneCount = 30;
  return {rich, skinned};
}

// 2 vertex counts, 2 pixel counts, 16 shadow choices and 3 fog choices make 192 cases.
std::vector<LightingCase> AllLightingCases() {
  std::vector<LightingCase> all;
  for (int vertexLights : {0, 8})
    for (int pixelLights : {0, 4})
      for (int shadow = 0; shadow <= 15; ++shadow)
        for (int fog = 0; fog < 3; ++fog) {
          LightingCase c{};
          c.vertexLights = vertexLights;
          c.pixelLights = pixelLights;
          c.receiveShadow = shadow > 0;
          // Choices 1 to 15 unfold into modes 1 to 3 with smoothing 0 to 4: choice 7 gives mode 6
          // / 5 + 1 = 2 and smoothing 6 % 5 = 1.
          c.settings.shadowMappingMode = shadow ? (shadow - 1) / 5 + 1 : 0;
          c.settings.shadowSmoothing = shadow ? (shadow - 1) % 5 : 0;
          c.settings.fogMode = fog > 0;
          c.settings.fogColorsEqual = fog == 1;
          all.push_back(c);
        }
  return all;
}

// Eight vertex lights, four pixel lights, shadow choice 7 and fog of one colour read "V8 P4 shadow
// 2/1 fog 11".
std::string LightingCase::Name() const {
  return "V" + std::to_string(vertexLights) + " P" + std::to_string(pixelLights) + " shadow " +
         (receiveShadow ? std::to_string(settings.shadowMappingMode) + "/" + std::to_string(settings.shadowSmoothing)
                        : std::string("off")) +
         " fog " + std::to_string(settings.fogMode) + std::to_string(settings.fogColorsEqual);
}

bool IsNormalMapped(const ZYRMeshShaderFeatures& mesh) { return mesh.lit && mesh.image[2] && mesh.normalMap; }

std::string DescribeFeatures(const ZYRMeshShaderFeatures& m) {
  std::string text = "key " + std::to_string(zyr::ZYRShader::MakeMeshShaderKey(m));
  // The list's element type is deduced from the first entry alone, so that one has to spell out
  // std::pair.
  for (const auto& [on, name] : {std::pair{m.lit, "lit"}, {m.uvs, "uv"}, {m.uv1, "uv1"}, {m.vertexColors, "colors"},
                                 {m.validBones, "bones"}, {m.image[0], "image0"}, {m.imageBounds[0], "bounds0"},
                                 {m.image[1], "image1"}, {m.imageBounds[1], "bounds1"}, {m.lightMap, "lightmap"},
                                 {m.normalMap, "normalmap"}, {m.imageBounds[2], "bounds2"},
                                 {m.ownTangents, "tangents"}, {m.alphaMask, "alphamask"}, {m.fogged, "fog"}})
    if (on) text += std::string(" ") + name;
  return text;
}

}  // namespace zyrtest
