// What the Vulkan renderer keeps inside a shader: the SPIR-V code and modules, the descriptor sets
// with their uniform blocks, members and samplers, and where every uniform's value lives, so that
// binding a draw only copies values.
#pragma once

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan.h>

#include <cstdint>
#include <vector>

#include "shaderconstants.h"
#include "core/zyrstring.h"

namespace zyr {

class ZYRShader;
struct SpirvReflection;
struct ZYRMeshShaderFeatures;
struct ZYRLightingSettings;
struct VulkanDescriptorSetData;  // a descriptor set with its uniform buffer, pooled per set

struct VulkanUniformBlock {
  enum Stage : int16_t { kVertex = 1, kPixel = 2 };
  uint16_t offset;  // in the set's uniform buffer
  uint16_t size;
  int16_t binding;
  int16_t stages;
};

struct VulkanUniformMember {
  // Shown when a draw supplies nothing: an engine-wide constant, the bounds default, or the
  // value attached by SetShaderConstant.
  ZYRShaderConstantValue* defaultValue;
  uint16_t offset;  // in the set's uniform buffer
  uint16_t arrayStride;
  uint16_t elementCount;  // 1 when not an array
  uint8_t matrixStride;
  uint8_t type;  // the constant types 1 float to 7 mat4; 0 for a type that is never uploaded
};

struct VulkanShaderSet {
  VkDescriptorPool* pools;
  uint32_t poolCount;
  uint32_t poolCapacity;
  VulkanDescriptorSetData** freeSetData;  // sets of this layout that no binding holds
  uint32_t freeSetCount;
  uint32_t freeSetCapacity;
  VulkanUniformMember* members;  // every member of every block, in block order
  VulkanUniformBlock* blocks;
  int16_t* samplerBindings;  // binding number of each sampler, in order
  VkDescriptorSetLayout layout;
  uint16_t memberCount;
  uint16_t blockCount;
  uint16_t bufferSize;  // every block, each starting at the device's uniform offset alignment
  uint8_t samplerCount;
  uint8_t setsFromCurrentPool;
  uint8_t setNumber;
};

// Built-in location entries 0 to 45 hold the packed location of each built-in uniform index;
// entries 46 to 61 texture stages 0 to 15 as (set index << 12) + the sampler's index in its set.
inline constexpr uint32_t kVulkanBuiltinLocations = 62;
inline constexpr uint32_t kVulkanTextureStages = 16;
inline constexpr uint32_t kVulkanMaxSets = 16;  // the set index has four bits of a packed location
inline constexpr uint32_t kVulkanMaxSetMembers = 4096;

struct VulkanShaderData {
  enum Flag : uint8_t {
    kDeleted = 1,         // waiting until no binding refers to it
    kReferenced = 2,      // referred to by a binding this frame
    kNothingToBind = 4,   // no uniform block and no sampler
  };
  VulkanShaderData* next;
  VulkanShaderData* previous;
  uint32_t* vertexCode;
  uint32_t* pixelCode;
  uint32_t vertexCodeSize;  // bytes
  uint32_t pixelCodeSize;
  VkShaderModule vertexModule;
  VkShaderModule pixelModule;
  VkPipelineLayout pipelineLayout;
  int16_t builtinLocations[kVulkanBuiltinLocations];
  VulkanShaderSet* sets;  // by set number, from 0 without gaps
  uint8_t setCount;
  uint8_t samplerCount;
  uint8_t flags;
};

inline int32_t PackVulkanLocation(uint32_t setIndex, uint32_t memberIndex) {
  return int32_t(setIndex << 12 | memberIndex);
}

// The layout bindings of one set, for the descriptor set layout the device creates.
using VulkanSetLayoutBindings = std::vector<VkDescriptorSetLayoutBinding>;

// The device-free part of the reflection step: the shader's attributes and uniform map, the
// data's built-in locations, sets, blocks, members and samplers, and one list of layout bindings
// per set. Reports by the error mode; false when the shader cannot be used.
bool BuildShaderResources(ZYRShader* shader, VulkanShaderData* data, const SpirvReflection& vertex,
                          const SpirvReflection& pixel, uint32_t minUniformAlignment, int errorMode,
                          std::vector<VulkanSetLayoutBindings>& layouts);

// Frees what BuildShaderResources made in the data; the Vulkan objects are the device's to destroy.
void FreeShaderSets(VulkanShaderData* data);

// Makes the value the default of the member at a packed location; bad locations are reported.
void SetShaderMemberDefault(VulkanShaderData* data, uint32_t location, ZYRShaderConstantValue* value);

// SPIR-V handed in by the caller: the magic number first, a byte size that is a whole number of
// words, and a module that passes the validator. Reports and returns false otherwise; stageName
// is "vertex" or "pixel".
bool CheckSpirvCode(const uint32_t* code, uint32_t byteSize, const char* stageName);

// What the shader code needs of the device: the three kinds of object it creates, and the
// uniform buffer offset alignment that its blocks start at.
struct VulkanShaderDevice {
  VkDevice device = VK_NULL_HANDLE;
  uint32_t minUniformAlignment = 256;
  PFN_vkCreateShaderModule createShaderModule = nullptr;
  PFN_vkDestroyShaderModule destroyShaderModule = nullptr;
  PFN_vkCreateDescriptorSetLayout createDescriptorSetLayout = nullptr;
  PFN_vkDestroyDescriptorSetLayout destroyDescriptorSetLayout = nullptr;
  PFN_vkCreatePipelineLayout createPipelineLayout = nullptr;
  PFN_vkDestroyPipelineLayout destroyPipelineLayout = nullptr;
};

// The built-in shaders of the Vulkan renderer, one per loading operation.
enum class VulkanBuiltIn : uint8_t {
  kColor, kTexColor, kFont, kShadow, kShadowAlpha, kShadowBone, kShadowBoneAlpha, kParticlesTex,
  kParticlesColor, kVideo, kDeviceCamera, kARAndroid, kARiOS, kQuad, kSkyBoxSun, kSkyBox,
};

// The Vulkan renderer's shader operations: loading user texts and SPIR-V, building the built-in
// and generated shaders, and the shader data of every live shader in one list, newest first.
class VulkanShaders {
 public:
  enum SourceType : int { kEngineDialect = 1, kOwnLayouts = 2, kSpirv = 3 };

  VulkanShaders(VulkanShaderDevice& device, const int32_t& errorMode) : device_(device), errorMode_(errorMode) {}
  VulkanShaders(const VulkanShaders&) = delete;
  VulkanShaders& operator=(const VulkanShaders&) = delete;

  ZYRShader* LoadShader(const char* vertexText, const char* pixelText, const char* vertexName, const char* pixelName);
  // Sizes in bytes.
  ZYRShader* LoadShaderSPIRV(const uint32_t* vertexCode, uint32_t vertexSize, const uint32_t* pixelCode,
                             uint32_t pixelSize);
  // Returned even when building failed: the valid flag tells.
  ZYRShader* LoadBuiltIn(VulkanBuiltIn which, uint32_t boneCount = 0);
  ZYRShader* Make3DShader(const ZYRMeshShaderFeatures& features);
  ZYRShader* Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings& settings, int vertexLights,
                                  int pixelLights, int receiveShadow, int normalMap, bool supportsShadowMapping);
  // Marks the data deleted and detaches it; DestroyDeleted frees it once no binding refers to it.
  void DeleteShader(ZYRShader* shader);
  void SetShaderConstant(ZYRShader* shader, uint32_t location, ZYRShaderConstantValue* value);

  // Creates the data and both modules; spirv is read for the SPIR-V type only.
  void InternalCompileShader(ZYRShader* shader, int type, const uint32_t* const* spirv = nullptr,
                             const uint32_t* spirvSizes = nullptr);
  void InternalEnumerateShaderResources(ZYRShader* shader);

  // The data marked deleted that no binding refers to; every data at clean-up.
  void DestroyDeleted();
  void DestroyAll();
  // Frees the data; its descriptor pools and set data must be gone.
  void Destroy(VulkanShaderData* data);

  VulkanShaderData* first = nullptr;

 private:
  // Compiles and reflects a shader the renderer made; null after destroying it when it fails.
  ZYRShader* BuiltOrNull(ZYRShader* shader);
  bool CompileStages(ZYRShader* shader, VulkanShaderData* data, const ZYRString& vertex, const ZYRString& pixel);
  bool CreateModules(VulkanShaderData* data);
  bool CreateLayouts(VulkanShaderData* data, const std::vector<VulkanSetLayoutBindings>& layouts);

  VulkanShaderDevice& device_;
  const int32_t& errorMode_;
};

}  // namespace zyr
