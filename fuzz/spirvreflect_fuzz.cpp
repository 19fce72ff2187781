// SPIR-V as a caller hands it to the Vulkan renderer's SPIR-V loading: the code check, the
// reflection of the module and the layout of its resources.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vulkan/vulkanshaders.h"
#include "vulkan/vulkanshaders_reflect.h"
#include "zyr.h"
#include "zyrshader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (zyr::SetErrorMode(1), zyr::SetErrorCallback([](const char*) {}), true);
  (void)quiet;
  std::vector<uint32_t> words((size + 3) / 4);
  if (size) std::memcpy(words.data(), data, size);
  if (!zyr::CheckSpirvCode(words.data(), uint32_t(size), "vertex")) return 0;
  zyr::SpirvReflection reflection;
  if (!zyr::ReflectSpirvModule(words.data(), uint32_t(words.size()), reflection)) return 0;
  zyr::ZYRShader shader;
  zyr::VulkanShaderData shaderData{};
  std::vector<zyr::VulkanSetLayoutBindings> layouts;
  zyr::BuildShaderResources(&shader, &shaderData, reflection, reflection, 256, 0, layouts);
  zyr::FreeShaderSets(&shaderData);
  return 0;
}
