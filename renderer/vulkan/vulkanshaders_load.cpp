// Loading shaders on the Vulkan renderer: user texts (converted from the engine's dialect unless
// they bring their own layouts) and SPIR-V, compilation to the two modules, the reflection step
// with the descriptor set and pipeline layouts, and the shader data's end.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/apperrors.h"
#include "glslparser.h"
#include "shadertext.h"
#include "vulkanshaders.h"
#include "vulkanshaders_compile.h"
#include "vulkanshaders_reflect.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// Reports with the names of the user's files: a lighting variant names its base.
const ZYRShader* NamesOf(const ZYRShader* shader) {
  return shader->GetBaseShader() ? shader->GetBaseShader() : shader;
}

// Finds the word directly before the parenthesis or with one space between them, anywhere in the
// text.
bool HasLayouts(const ZYRString& text) {
  return std::strstr(text.GetStr(), "layout(") || std::strstr(text.GetStr(), "layout (");
}

// Gives the shader data an array of its own, which Destroy frees with delete[]. bytes must be a
// multiple of 4, since the array has bytes / 4 words: 20 bytes make 5.
uint32_t* CopyWords(const uint32_t* words, uint32_t bytes) {
  uint32_t* copy = new uint32_t[bytes / 4];
  std::memcpy(copy, words, bytes);
  return copy;
}

// The order matters: DeleteShader reaches the renderer data through the shader, marks it for the
// sweep and detaches it, and only then can the object itself go.
void DeleteUnbuilt(VulkanShaders& shaders, ZYRShader* shader) {
  shaders.DeleteShader(shader);
  delete shader;
}

}  // namespace

// Takes GLSL in either the engine's dialect or with its own layouts, and returns a shader that is
// ready to use, a lighting base, or null after a failure.
ZYRShader* VulkanShaders::LoadShader(const char* vertexText, const char* pixelText, const char* vertexName,
                                     const char* pixelName) {
  // Tested before the shader is allocated, so there is nothing to free on this path.
  if (IsSpirvText(vertexText) || IsSpirvText(pixelText)) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead");
    return nullptr;
  }
  ZYRShader* shader = new ZYRShader;
  shader->m_sVertexName.SetStr(vertexName);
  shader->m_sPixelName.SetStr(pixelName);
  shader->m_sVertexSource.SetStr(vertexText);
  shader->m_sPixelSource.SetStr(pixelText);
  // Works on the shader's own copies of the texts, ahead of the layout and lighting checks, which
  // therefore see the prepared form.
  PrepareShaderText(shader->m_sVertexSource);
  PrepareShaderText(shader->m_sPixelSource);
  // One stage with layouts is enough to send both stages through unconverted, so such a shader has
  // to declare its layouts in both.
  const bool layouts = HasLayouts(shader->m_sVertexSource) || HasLayouts(shader->m_sPixelSource);
  shader->m_iFlags |= ZYRShader::kUserShader | LightingFlagsOf(shader->m_sVertexSource, shader->m_sPixelSource);
  // A lighting base is never drawn itself: its variants are converted and compiled when made.
  if (shader->IsLightingBase()) {
    if (!layouts) {
      // Valid here means only that the texts were accepted: a base gets no renderer data, SPIR-V
      // or modules.
      shader->m_iFlags |= ZYRShader::kValid;
      return shader;
    }
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load shader, defining variable layout locations and bindings is not compatible with "
                  "the functions GetVSLighting, GetPSLighting, and ApplyFog. You can leave out the layout locations "
                  "and bindings and ZYR will define them internally");
    delete shader;
    return nullptr;
  }
  InternalCompileShader(shader, layouts ? kOwnLayouts : kEngineDialect);
  // kValid is tested twice because reflection can clear it again after the modules were made.
  if (shader->m_iFlags & ZYRShader::kValid) InternalEnumerateShaderResources(shader);
  if (shader->m_iFlags & ZYRShader::kValid) return shader;
  DeleteUnbuilt(*this, shader);
  return nullptr;
}

// Both sizes are in bytes. The code is copied, so the caller's arrays need not outlive the call.
ZYRShader* VulkanShaders::LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                                          uint32_t pixelSize) {
  if (!CheckSpirvCode(vertexCode, vertexSize, "vertex") || !CheckSpirvCode(pixelCode, pixelSize, "pixel"))
    return nullptr;
  ZYRShader* shader = new ZYRShader;
  // There is no source text, so the names and sources all read SPIRV, and reports that print a
  // name show that word.
  for (ZYRString* text : {&shader->m_sVertexName, &shader->m_sPixelName, &shader->m_sVertexSource,
                          &shader->m_sPixelSource})
    text->SetStr("SPIRV");
  shader->m_iFlags |= ZYRShader::kUserShader;
  const uint32_t* const code[2] = {vertexCode, pixelCode};
  const uint32_t sizes[2] = {vertexSize, pixelSize};
  InternalCompileShader(shader, kSpirv, code, sizes);
  if (shader->m_iFlags & ZYRShader::kValid) InternalEnumerateShaderResources(shader);
  if (shader->m_iFlags & ZYRShader::kValid) return shader;
  DeleteUnbuilt(*this, shader);
  return nullptr;
}

// Makes the renderer data and the two shader modules. The outcome is told only by kValid, which is
// set at the very end, so each early return leaves the shader invalid with whatever data was made
// so far.
void VulkanShaders::InternalCompileShader(ZYRShader* shader, int type, const uint32_t* const* spirv,
                                          const uint32_t* spirvSizes) {
  VulkanShaderData* data = new VulkanShaderData{};
  // Linked into the list before any step that can fail, so that the sweep or DestroyAll can find
  // and release a half-built shader's data too.
  data->next = first;
  if (first) first->previous = data;
  first = data;
  shader->m_iFlags &= ~ZYRShader::kValid;
  shader->m_pRendererData = data;

  const ZYRShader* names = NamesOf(shader);
  if (type == kEngineDialect || type == kOwnLayouts) {
    ZYRString vertex, pixel;
    // Both texts are converted in one call, and a failure names the user's files through NamesOf.
    // The results go to local strings, so the shader keeps its source in the engine's dialect.
    if (type == kEngineDialect &&
        !ConvertToGLSL450(shader->m_sVertexSource.GetStr(), shader->m_sPixelSource.GetStr(), vertex, pixel,
                          names->m_sVertexName.GetStr(), names->m_sPixelName.GetStr())) {
      Error("Failed to add layout definitions to shader");
      return;
    }
    if (type == kOwnLayouts) {
      vertex.SetStr(shader->m_sVertexSource);
      pixel.SetStr(shader->m_sPixelSource);
    }
    if (!CompileStages(shader, data, vertex, pixel)) return;
  } else if (type == kSpirv && spirv && spirvSizes) {
    // Index 0 is the vertex stage and index 1 the pixel stage, as LoadShaderSPIRV lays them out.
    data->vertexCode = CopyWords(spirv[0], spirvSizes[0]);
    data->vertexCodeSize = spirvSizes[0];
    data->pixelCode = CopyWords(spirv[1], spirvSizes[1]);
    data->pixelCodeSize = spirvSizes[1];
  } else {
    if (errorMode_ == 0) ReportMessage("Error", __FILE__, __LINE__, "Unrecognised shader type: %d", type);
    return;
  }
  if (CreateModules(data)) shader->m_iFlags |= ZYRShader::kValid;
}

// Compiles the vertex stage, then the pixel stage, and stops at the first failure. Each row refers
// straight to the fields of the shader data, so a vertex result made before a pixel failure is
// already stored there and is freed by Destroy.
bool VulkanShaders::CompileStages(ZYRShader* shader, VulkanShaderData* data, const ZYRString& vertex,
                                  const ZYRString& pixel) {
  struct Stage {
    int stage;
    const ZYRString& text;
    uint32_t*& code;
    uint32_t& size;
    const char* format;
    const ZYRString& name;
    const ZYRString& baseName;
  };
  const ZYRShader* names = NamesOf(shader);
  const Stage stages[] = {
      {kSpirvStageVertex, vertex, data->vertexCode, data->vertexCodeSize,
       "Failed to convert vertex \"%s\" (based on \"%s\") shader to SPIRV: %s", shader->m_sVertexName,
       names->m_sVertexName},
      {kSpirvStagePixel, pixel, data->pixelCode, data->pixelCodeSize,
       "Failed to convert pixel \"%s\" (based on \"%s\") shader to SPIRV: %s", shader->m_sPixelName,
       names->m_sPixelName},
  };
  for (const Stage& s : stages) {
    uint32_t words = 0;
    ZYRString log;
    if (!CompileGLSLToSPIRV(s.stage, s.text.GetStr(), s.code, words, &log)) {
      // Reports are dropped from error mode 2 upwards. The format takes the stage's name, the
      // base's name and the log, in that order.
      if (errorMode_ < 2)
        ReportMessage("Error", __FILE__, __LINE__, s.format, s.name.GetStr(), s.baseName.GetStr(),
                      log.GetNumBytes() ? log.GetStr() : "Unknown error");
      return false;
    }
    // Sizes are kept in bytes, as LoadShaderSPIRV gives them and Vulkan's codeSize expects: 300
    // words are stored as 1200.
    s.size = words * 4;
  }
  return true;
}

// Makes the vertex module, then the pixel module. If the second fails, the first stays in the data
// for Destroy to release.
bool VulkanShaders::CreateModules(VulkanShaderData* data) {
  struct Module {
    const uint32_t* code;
    uint32_t size;
    VkShaderModule& module;
    const char* failure;
  };
  const Module modules[] = {
      {data->vertexCode, data->vertexCodeSize, data->vertexModule, "Failed to compile SPIRV code from vertex shader"},
      {data->pixelCode, data->pixelCodeSize, data->pixelModule, "Failed to compile SPIRV code from pixel shader"},
  };
  for (const Module& m : modules) {
    VkShaderModuleCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    info.codeSize = m.size;
    info.pCode = m.code;
    if (device_.createShaderModule(device_.device, &info, nullptr, &m.module) != VK_SUCCESS) {
      // Destroy skips null handles, so a failed one must read as null.
      m.module = VK_NULL_HANDLE;
      if (errorMode_ < 2) ReportMessage("Error", __FILE__, __LINE__, "%s", m.failure);
      return false;
    }
  }
  return true;
}

// Reads from the SPIR-V what the two stages declare and makes the descriptor set and pipeline
// layouts from it. It needs the code that InternalCompileShader stored, and reports failure by
// clearing kValid.
void VulkanShaders::InternalEnumerateShaderResources(ZYRShader* shader) {
  VulkanShaderData* data = shader ? static_cast<VulkanShaderData*>(shader->m_pRendererData) : nullptr;
  if (!data) return;
  // The resources are built once per shader data; a second call reports an error and leaves the
  // existing sets and kValid as they are.
  if (data->sets) {
    Error("InternalEnumerateShaderResources called on a shader that already has descriptor data");
    return;
  }
  SpirvReflection vertex, pixel;
  struct Module {
    const uint32_t* code;
    uint32_t size;
    SpirvReflection& reflection;
    const char* failure;
  };
  const Module modules[] = {{data->vertexCode, data->vertexCodeSize, vertex, "SPIR-V Reflect VS module error: %d"},
                            {data->pixelCode, data->pixelCodeSize, pixel, "SPIR-V Reflect PS module error: %d"}};
  for (const Module& m : modules) {
    // The size is in bytes and the reflection counts words.
    if (ReflectSpirvModule(m.code, m.size / 4, m.reflection)) continue;
    // The reflection library has no error numbers: 1 stands for a module it cannot read.
    if (errorMode_ < 2) ReportMessage("Error", __FILE__, __LINE__, m.failure, 1);
    shader->m_iFlags &= ~ZYRShader::kValid;
    return;
  }
  std::vector<VulkanSetLayoutBindings> layouts;
  // BuildShaderResources runs first because it fills the sets and the binding lists that
  // CreateLayouts reads; if it fails, no Vulkan layout is made.
  if (!BuildShaderResources(shader, data, vertex, pixel, device_.minUniformAlignment, errorMode_, layouts) ||
      !CreateLayouts(data, layouts))
    shader->m_iFlags &= ~ZYRShader::kValid;
}

// layouts runs parallel to data->sets and needs an entry for each of the setCount sets. Layouts
// made before a failure stay in the data until Destroy.
bool VulkanShaders::CreateLayouts(VulkanShaderData* data, const std::vector<VulkanSetLayoutBindings>& layouts) {
  // Vulkan wants the handles side by side in one array, while the data keeps each inside its set.
  std::vector<VkDescriptorSetLayout> setLayouts(data->setCount);
  for (uint32_t s = 0; s < data->setCount; ++s) {
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    // A set without bindings still gets a layout, because the position in the pipeline layout's
    // array is the set number the shader uses.
    info.bindingCount = uint32_t(layouts[s].size());
    info.pBindings = layouts[s].data();
    const VkResult result = device_.createDescriptorSetLayout(device_.device, &info, nullptr, &data->sets[s].layout);
    if (result != VK_SUCCESS) {
      data->sets[s].layout = VK_NULL_HANDLE;
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create descriptor layout: %d", int(result));
      return false;
    }
    setLayouts[s] = data->sets[s].layout;
  }
  VkPipelineLayoutCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
  info.setLayoutCount = data->setCount;
  info.pSetLayouts = setLayouts.data();
  const VkResult result = device_.createPipelineLayout(device_.device, &info, nullptr, &data->pipelineLayout);
  if (result != VK_SUCCESS) {
    data->pipelineLayout = VK_NULL_HANDLE;
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create pipeline layout: %d", int(result));
    return false;
  }
  return true;
}

// Only marks the data and detaches it from the shader; DestroyDeleted frees it later, once it is
// no longer referenced. The shader object stays the caller's to delete, and a second call finds no
// data and does nothing.
void VulkanShaders::DeleteShader(ZYRShader* shader) {
  VulkanShaderData* data = shader ? static_cast<VulkanShaderData*>(shader->m_pRendererData) : nullptr;
  if (!data) return;
  data->flags |= VulkanShaderData::kDeleted;
  shader->m_pRendererData = nullptr;
}

// Stores a default value in the shader data. A shader without data, such as a lighting base or a
// deleted one, is passed over.
void VulkanShaders::SetShaderConstant(ZYRShader* shader, uint32_t location, ZYRShaderConstantValue* value) {
  VulkanShaderData* data = shader ? static_cast<VulkanShaderData*>(shader->m_pRendererData) : nullptr;
  if (data) SetShaderMemberDefault(data, location, value);
}

// Unlinks the data and releases what it holds. Each handle is tested, so data from a build that
// stopped half way can be passed as well.
void VulkanShaders::Destroy(VulkanShaderData* data) {
  // Data without a predecessor is the head of the list, so first moves on to the next one.
  if (data->previous) data->previous->next = data->next;
  else first = data->next;
  if (data->next) data->next->previous = data->previous;
  // Must come before FreeShaderSets, as the layout handles live in the sets.
  for (uint32_t s = 0; s < data->setCount; ++s)
    if (data->sets[s].layout) device_.destroyDescriptorSetLayout(device_.device, data->sets[s].layout, nullptr);
  if (data->pipelineLayout) device_.destroyPipelineLayout(device_.device, data->pipelineLayout, nullptr);
  if (data->vertexModule) device_.destroyShaderModule(device_.device, data->vertexModule, nullptr);
  if (data->pixelModule) device_.destroyShaderModule(device_.device, data->pixelModule, nullptr);
  FreeShaderSets(data);
  delete[] data->vertexCode;
  delete[] data->pixelCode;
  delete data;
}

// Frees data that is marked deleted and not referenced. Data that is still referenced stays in the
// list for a later sweep.
void VulkanShaders::DestroyDeleted() {
  for (VulkanShaderData* data = first; data;) {
    // Read before Destroy frees the node.
    VulkanShaderData* next = data->next;
    if ((data->flags & VulkanShaderData::kDeleted) && !(data->flags & VulkanShaderData::kReferenced)) Destroy(data);
    data = next;
  }
}

// Takes no notice of the deleted and referenced flags, so nothing may be using the data by then.
// Each Destroy moves first on, which ends the loop.
void VulkanShaders::DestroyAll() {
  while (first) Destroy(first);
}

// Builds a generated shader from the engine's dialect and takes it over: on failure the shader is
// deleted, so the caller must go on with the returned pointer, not the one it passed.
ZYRShader* VulkanShaders::BuiltOrNull(ZYRShader* shader) {
  InternalCompileShader(shader, kEngineDialect);
  if (shader->m_iFlags & ZYRShader::kValid) InternalEnumerateShaderResources(shader);
  if (shader->m_iFlags & ZYRShader::kValid) return shader;
  DeleteUnbuilt(*this, shader);
  return nullptr;
}

}  // namespace zyr
