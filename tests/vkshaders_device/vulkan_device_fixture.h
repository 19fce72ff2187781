// A Vulkan device of the test's own, on lavapipe (or any device there is), with the validation
// layer on when it is installed: the shader code's device interface filled from it, and every
// validation message collected. Tests skip when there is no Vulkan.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vulkan/vulkanshaders.h"
#include "zyrshader.h"

namespace zyrtest {

class VulkanDeviceTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Validation messages since the last call.
  std::vector<std::string> TakeValidationMessages();

  zyr::VulkanShaderDevice device_;
  int32_t errorMode_ = 0;
  zyr::VulkanShaders shaders_{device_, errorMode_};
  bool validation_ = false;

 private:
  VkInstance instance_ = VK_NULL_HANDLE;
  VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
};

// The Vulkan data kept beside a shader.
inline zyr::VulkanShaderData* Data(const zyr::ZYRShader* shader) {
  return static_cast<zyr::VulkanShaderData*>(shader->m_pRendererData);
}

}  // namespace zyrtest
