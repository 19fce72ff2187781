// Every generated mesh shader and lighting variant in its Vulkan form converts, compiles and
// passes the validator: each mesh feature combination with a lighting variant taken in turn from
// the lighting cases, and every lighting case on bases that use all of the lighting code. The
// sweeps are cut into shards that run side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated3dshaders.h"
#include "spirv_tools.h"
#include "support/shader_sweep.h"
#include "zyrshader.h"

namespace {

using zyr::ShaderDialect;
using zyr::ZYRShader;
using zyrtest::LightingCase;

// Problems of the pair that the renderer would build: the shader itself, or a variant of it.
std::string Check(ZYRShader* shader, const LightingCase& lights, bool normalMapped, bool supportsShadowMapping) {
  ZYRShader* built = shader;
  if (shader->IsLightingBase()) {
    const zyr::LightingVariantRequest request = {lights.vertexLights, lights.pixelLights, lights.receiveShadow,
                                                 normalMapped, supportsShadowMapping};
    built = zyr::NewLightingVariant(shader, lights.settings, request, ShaderDialect::kVulkan);
  }
  zyrtest::SpirvPair pair;
  std::string problem;
  if (!zyrtest::CompilePair(built->m_sVertexSource.GetStr(), built->m_sPixelSource.GetStr(), pair))
    problem = pair.log;
  else
    problem = zyrtest::ValidateSpirv(pair.vertex) + zyrtest::ValidateSpirv(pair.pixel);
  if (built != shader) delete built;
  return problem;
}

class Generated3DVulkan : public testing::TestWithParam<int> {
 protected:
  // Fails the test with the first few problems only.
  void Expect(const std::string& problem, const std::string& what) {
    if (problem.empty() || ++failures_ > 3) return;
    ADD_FAILURE() << what << ":\n" << problem;
  }
  int failures_ = 0;
};

TEST_P(Generated3DVulkan, EveryMeshCombinationBuilds) {
  const std::vector<zyr::ZYRMeshShaderFeatures> meshes = zyrtest::AllMeshFeatures();
  const std::vector<LightingCase> lights = zyrtest::AllLightingCases();
  for (size_t i = size_t(GetParam()); i < meshes.size(); i += zyrtest::kSweepShards) {
    ZYRShader* shader = zyr::NewGenerated3DShader(meshes[i], ShaderDialect::kVulkan);
    const LightingCase& light = lights[i % lights.size()];
    Expect(Check(shader, light, zyrtest::IsNormalMapped(meshes[i]), i % 2 == 0),
           zyrtest::DescribeFeatures(meshes[i]) + " with " + light.Name());
    delete shader;
  }
}

TEST_P(Generated3DVulkan, EveryLightingCaseBuilds) {
  const std::vector<LightingCase> lights = zyrtest::AllLightingCases();
  for (const zyr::ZYRMeshShaderFeatures& mesh : zyrtest::RichMeshFeatures()) {
    ZYRShader* shader = zyr::NewGenerated3DShader(mesh, ShaderDialect::kVulkan);
    for (size_t i = size_t(GetParam()); i < lights.size(); i += zyrtest::kSweepShards)
      for (bool normalMapped : {false, true})
        Expect(Check(shader, lights[i], normalMapped, normalMapped),
               zyrtest::DescribeFeatures(mesh) + " with " + lights[i].Name());
    delete shader;
  }
}

INSTANTIATE_TEST_SUITE_P(Sweep, Generated3DVulkan, testing::Range(0, zyrtest::kSweepShards),
                         [](const testing::TestParamInfo<int>& info) { return "Shard" + std::to_string(info.param); });

}  // namespace
