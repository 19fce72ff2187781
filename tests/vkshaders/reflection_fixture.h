// Runs the device-free reflection step on compiled modules and compares what it recorded with
// what spirv-cross --reflect reads from the same SPIR-V.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports_fixture.h"
#include "spirv_tools.h"
#include "vulkan/vulkanshaders.h"
#include "vulkan/vulkanshaders_reflect.h"
#include "zyrshader.h"

namespace zyrtest {

class ReflectionTest : public ReportsTest {
 protected:
  void TearDown() override {
    Reset();
    ReportsTest::TearDown();
  }

  // Reflects both modules into a new shader; false when the shader cannot be used.
  bool Reflect(const std::vector<uint32_t>& vertex, const std::vector<uint32_t>& pixel, uint32_t alignment = 256,
               int errorMode = 0);
  bool ReflectPair(const char* vertexText, const char* pixelText, uint32_t alignment = 256);

  // Every input, uniform block, member and sampler that spirv-cross finds in the module is where
  // the reflection put it.
  void ExpectMatchesOracle(const std::vector<uint32_t>& module, int16_t stage) const;

  const zyr::VulkanUniformBlock* FindBlock(uint32_t set, uint32_t binding) const;
  int16_t StageEntry(uint32_t stage) const { return data_.builtinLocations[zyr::kUniformSampler0 + stage]; }

  zyr::ZYRShader* shader_ = nullptr;
  zyr::VulkanShaderData data_{};
  std::vector<zyr::VulkanSetLayoutBindings> layouts_;
  SpirvPair pair_;

 private:
  void Reset();
};

}  // namespace zyrtest
