// The generated 3D shaders on OpenGL 2: every mesh feature combination builds (or, as a lighting
// base, a variant of it does, taking the lighting cases in turn), and every lighting case builds
// on bases that use all of the lighting code. The sweeps are cut into shards.
#include <string>
#include <vector>

#include "generated3dshaders.h"
#include "opengl2_draw_fixture.h"
#include "support/shader_sweep.h"

namespace {

using zyr::ZYRShader;
using zyrtest::LightingCase;

class OpenGL2Generated : public zyrtest::DrawTest, public testing::WithParamInterface<int> {
 protected:
  void Destroy(ZYRShader* shader) {
    renderer().DeleteShader(shader);
    delete shader;
  }

  // The variant of a base, or nothing to build; false after a failure was recorded.
  bool BuildVariant(ZYRShader* base, const LightingCase& light, bool normalMapped, const std::string& what) {
    ZYRShader* variant = renderer().Make3DLightingShader(base, light.settings, 1, light.vertexLights,
                                                         light.pixelLights, light.receiveShadow, normalMapped);
    if (variant) {
      EXPECT_EQ(variant->GetBaseShader(), base);
      Destroy(variant);
      return true;
    }
    ADD_FAILURE() << what << " with " << light.Name() << ": " << testing::PrintToString(Reports());
    return false;
  }
};

TEST_P(OpenGL2Generated, EveryMeshCombinationBuilds) {
  const std::vector<zyr::ZYRMeshShaderFeatures> meshes = zyrtest::AllMeshFeatures();
  const std::vector<LightingCase> lights = zyrtest::AllLightingCases();
  int failures = 0;
  for (size_t i = size_t(GetParam()); i < meshes.size() && failures < 3; i += zyrtest::kSweepShards) {
    const std::string what = zyrtest::DescribeFeatures(meshes[i]);
    ZYRShader* shader = renderer().Make3DShader(nullptr, meshes[i]);
    if (!shader) {
      ++failures;
      ADD_FAILURE() << what << ": " << testing::PrintToString(Reports());
      continue;
    }
    EXPECT_TRUE(shader->m_iFlags & ZYRShader::kValid) << what;
    if (shader->IsLightingBase() &&
        !BuildVariant(shader, lights[i % lights.size()], zyrtest::IsNormalMapped(meshes[i]), what))
      ++failures;
    Destroy(shader);
  }
}

TEST_P(OpenGL2Generated, EveryLightingCaseBuilds) {
  const std::vector<LightingCase> lights = zyrtest::AllLightingCases();
  int failures = 0;
  for (const zyr::ZYRMeshShaderFeatures& mesh : zyrtest::RichMeshFeatures()) {
    ZYRShader* shader = renderer().Make3DShader(nullptr, mesh);
    ASSERT_NE(shader, nullptr);
    for (size_t i = size_t(GetParam()); i < lights.size() && failures < 3; i += zyrtest::kSweepShards)
      for (bool normalMapped : {false, true})
        if (!BuildVariant(shader, lights[i], normalMapped, zyrtest::DescribeFeatures(mesh))) ++failures;
    Destroy(shader);
  }
}

INSTANTIATE_TEST_SUITE_P(Sweep, OpenGL2Generated, testing::Range(0, zyrtest::kSweepShards),
                         [](const testing::TestParamInfo<int>& info) { return "Shard" + std::to_string(info.param); });

}  // namespace
