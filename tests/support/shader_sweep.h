// The combinations of a mesh's shader features and of the lighting settings, for the sweeps that
// build each generated shader on a renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zyrshader.h"

namespace zyrtest {

// Sweeps are cut into this many shards, shard s taking every entry whose index modulo the count is s.
inline constexpr int kSweepShards = 4;

// Every combination of the features that decide which declarations and code paths a text has,
// once per key; vertex colours, alpha mask and the three image bounds, which each change lines
// within a path, are taken in turn so that every combination of them occurs. Skinned meshes
// have 30 bones.
std::vector<zyr::ZYRMeshShaderFeatures> AllMeshFeatures();
// Lighting bases that reach all of the lighting code: textured, normal-mapped, light-mapped,
// alpha-masked and fogged; and skinned and fogged.
std::vector<zyr::ZYRMeshShaderFeatures> RichMeshFeatures();

struct LightingCase {
  zyr::ZYRLightingSettings settings;
  int vertexLights;
  int pixelLights;
  bool receiveShadow;
  std::string Name() const;
};

// Vertex lights 0 and 8; pixel lights 0 and 4; no shadow or each mode with each smoothing; fog
// off, on with one colour, on with two.
std::vector<LightingCase> AllLightingCases();

bool IsNormalMapped(const zyr::ZYRMeshShaderFeatures& mesh);
std::string DescribeFeatures(const zyr::ZYRMeshShaderFeatures& mesh);

}  // namespace zyrtest
