// The reflection step without the device: the two modules' declarations merged into descriptor
// sets, uniform buffers laid out at the device's offset alignment, every uniform sorted into an
// engine-wide constant, a built-in location, a texture stage or the shader's name map.
#include <algorithm>
#include <cstring>
#include <iterator>

#include <spirv-tools/libspirv.hpp>

#include "core/apperrors.h"
#include "vulkanshaders.h"
#include "vulkanshaders_reflect.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// Turns the reflected declarations of a vertex and a pixel module into the tables used for
// binding. BuildShaderResources drives it: it sets the vertex attributes, rejects what cannot be
// bound, merges both modules set by set, lays out each set's uniform blocks in one buffer and then
// gives samplers their stages. Members and samplers are addressed by a packed location, the set
// number above a 12-bit index, which SetShaderMemberDefault takes apart again. FreeShaderSets
// releases the arrays, also those left by a build that failed halfway. CheckSpirvCode has to pass
// before a module is reflected.
constexpr uint32_t kSpirvMagic = 0x07230203;
// The largest value a uint16_t holds: block offsets, block sizes and the set's buffer size are all
// stored in 16 bits.
constexpr uint32_t kMaxBufferBytes = 65535;

// binding points into one of the two SpirvReflection objects, so a merged list is usable only
// while both live and their binding lists stay unchanged. stages is a mask of
// VulkanUniformBlock::kVertex and kPixel.
struct MergedBinding {
  const SpirvBinding* binding;
  int16_t stages;
};

struct ShadowMap {
  const char* name;
  uint32_t stage;
  const char* message;
};

// A stage is taken from the shader's own texture only when the matching shadow map is declared;
// without one, texture4 to texture7 stay usable.
constexpr ShadowMap kShadowMaps[] = {
    {"shadowMap", 7, "Cannot use texture stage 7, it is overriden by shadow mapping"},
    {"shadowMap2", 6, "Cannot use texture stage 6, it is overriden by cascade shadow mapping"},
    {"shadowMap3", 5, "Cannot use texture stage 5, it is overriden by cascade shadow mapping"},
    {"shadowMap4", 4, "Cannot use texture stage 4, it is overriden by cascade shadow mapping"},
};

// "texture0" to "texture15" and "cubeMap0" to "cubeMap15"; -1 for any other name.
int32_t TextureStage(const std::string& name) {
  // Both prefixes share one range of stages: texture3 and cubeMap3 each give 3.
  for (const char* prefix : {"texture", "cubeMap"}) {
    const size_t length = std::strlen(prefix);
    if (name.size() <= length || name.size() > length + 2 || name.compare(0, length, prefix) != 0) continue;
    const std::string digits = name.substr(length);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // texture07 is refused, so a stage has one spelling per prefix; texture0 passes because it has
    // a single digit.
    if (digits.size() == 2 && digits[0] == '0') continue;
    const int32_t stage = std::stoi(digits);
    if (stage < int32_t(kVulkanTextureStages)) return stage;
  }
  return -1;
}

const ShadowMap* FindShadowMap(const std::string& name) {
  for (const ShadowMap& map : kShadowMaps)
    if (name == map.name) return &map;
  return nullptr;
}

// Stops at the first input it cannot use, with the attribute count and the earlier attributes
// already set on the shader. Only error mode 0 reports the reason; the result is false in every
// mode.
bool ReflectAttributes(ZYRShader* shader, const SpirvReflection& vertex, int errorMode) {
  shader->SetAttributeCount(uint32_t(vertex.inputs.size()));
  for (uint32_t i = 0; i < vertex.inputs.size(); ++i) {
    const SpirvInput& input = vertex.inputs[i];
    const char* problem = nullptr;
    // The location is passed on as a uint8_t, so 255 is the highest that survives the cast.
    if (!input.components || input.location > 255)
      problem = "Unsupported shader vertex input, only float, vec2, vec3, vec4 are supported";
    else if (input.name.empty())
      problem = "SPIRV shader does not contain variable names, it cannot be used by ZYR";
    if (problem) {
      if (errorMode == 0) Error(problem);
      return false;
    }
    shader->SetAttribute(i, input.name.c_str(), uint8_t(input.location), input.components);
  }
  return true;
}

// Both modules' bindings of one set, by binding number; one in both stages is listed once.
std::vector<MergedBinding> MergeSet(uint32_t set, const SpirvReflection& vertex, const SpirvReflection& pixel) {
  std::vector<MergedBinding> merged;
  for (const SpirvBinding& binding : vertex.bindings)
    if (binding.set == set) merged.push_back({&binding, VulkanUniformBlock::kVertex});
  for (const SpirvBinding& binding : pixel.bindings) {
    if (binding.set != set) continue;
    // The vertex bindings are already listed, so for a binding in both modules the vertex entry
    // supplies name, kind, size and members, and the pixel module only adds its stage bit.
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const MergedBinding& m) { return m.binding->binding == binding.binding; });
    if (same != merged.end()) same->stages |= VulkanUniformBlock::kPixel;
    else merged.push_back({&binding, VulkanUniformBlock::kPixel});
  }
  std::stable_sort(merged.begin(), merged.end(), [](const MergedBinding& a, const MergedBinding& b) {
    return a.binding->binding < b.binding->binding;
  });
  return merged;
}

// Sorts one member by its name. An engine constant becomes its default value, a built-in name has
// the packed location noted in builtinLocations, and a name that is neither goes into the shader's
// map. defaultValue stays null when no constant applies.
void PlaceMember(ZYRShader* shader, VulkanShaderData* data, VulkanUniformMember& member, const std::string& name,
                 int32_t packed) {
  const int32_t builtin = FindBuiltinUniform(name.c_str());
  ZYRShaderConstantValue* engine = FindEngineConstant(name.c_str());
  // Built-ins from kUniformUVBounds0 upwards share one default, whatever FindEngineConstant
  // returned.
  if (builtin >= int32_t(kUniformUVBounds0)) engine = &engineConstants.boundsDefault;
  member.defaultValue = engine;
  if (builtin >= 0) data->builtinLocations[builtin] = int16_t(packed);
  // The map holds the location plus one, so member 0 of set 0 is entered as 1 and not as 0.
  if (!engine && builtin < 0) shader->m_uniformMap.AddItem(uint32_t(packed + 1), name.c_str());
}

// Only reports: LayOutBlocks still gives the member its offset and location, so an unsupported
// type does not fail the shader. Modes 0 and 1 report it, 2 and above stay silent.
void ReportMemberType(uint8_t problem, int errorMode) {
  if (problem == SpirvMember::kSupported || errorMode >= 2) return;
  Error(problem == SpirvMember::kNotSquare
            ? "Unsupported shader variable type, only square matrices are supported"
            : "Unsupported shader variable type, only float, vec2, vec3, vec4, mat2, mat3, and mat4 are supported");
}

// The blocks and members of one set and its buffer size; false when the set outgrows the
// 16-bit offsets or the 12-bit member numbers of packed locations.
bool LayOutBlocks(ZYRShader* shader, VulkanShaderData* data, uint32_t setIndex,
                  const std::vector<MergedBinding>& merged, uint32_t alignment, int errorMode) {
  VulkanShaderSet& set = data->sets[setIndex];
  uint32_t memberCount = 0;
  // Counting first gives the exact array sizes and lets the member limit be checked before
  // anything is allocated.
  for (const MergedBinding& m : merged)
    if (m.binding->kind == SpirvBinding::kUniformBuffer) {
      ++set.blockCount;
      memberCount += uint32_t(m.binding->members.size());
    }
  if (memberCount > kVulkanMaxSetMembers) {
    ReportMessage("Error", __FILE__, __LINE__, "Shader descriptor set %u has more than %u uniform members",
                  setIndex, kVulkanMaxSetMembers);
    return false;
  }
  set.blocks = new VulkanUniformBlock[set.blockCount]();
  set.members = new VulkanUniformMember[memberCount]();
  set.memberCount = uint16_t(memberCount);

  uint32_t running = 0;
  uint32_t blockIndex = 0;
  uint32_t memberIndex = 0;
  for (const MergedBinding& m : merged) {
    const SpirvBinding& binding = *m.binding;
    if (binding.kind != SpirvBinding::kUniformBuffer) continue;
    // The sum is taken in 64 bits so that a huge blockSize cannot wrap past the check. Once it
    // passes, running and blockSize both fit the 16-bit fields below.
    if (uint64_t(running) + binding.blockSize > kMaxBufferBytes) {
      ReportMessage("Error", __FILE__, __LINE__, "Shader uniform buffer of set %u exceeds %u bytes", setIndex,
                    kMaxBufferBytes);
      return false;
    }
    set.blocks[blockIndex++] = {uint16_t(running), uint16_t(binding.blockSize), int16_t(binding.binding), m.stages};
    for (const SpirvMember& source : binding.members) {
      ReportMemberType(source.problem, errorMode);
      VulkanUniformMember& member = set.members[memberIndex];
      // Offsets count from the start of the set's buffer, not of the block: offset 16 in a block
      // placed at 256 becomes 272.
      member.offset = uint16_t(running + source.offset);
      member.arrayStride = uint16_t(source.arrayStride);
      member.elementCount = uint16_t(source.elementCount);
      member.matrixStride = uint8_t(source.matrixStride);
      member.type = source.type;
      // memberIndex runs on across the blocks of a set, so a location leads straight to its entry
      // in set.members.
      PlaceMember(shader, data, member, source.name, PackVulkanLocation(setIndex, memberIndex));
      ++memberIndex;
    }
    running += binding.blockSize;
    // Rounds up to the next multiple of the alignment, where the following block starts. With an
    // alignment of 256, an 80-byte block ends at 80 and the next begins at (80 + 255) / 256 * 256
    // = 256.
    running = (running + alignment - 1) / alignment * alignment;
  }
  // Rounding after the last block can pass the 16-bit limit: an end at 65500 becomes 65536, which
  // would be stored as 0 without the cap.
  set.bufferSize = uint16_t(std::min(running, kMaxBufferBytes));
  return true;
}

// Texture and cube-map samplers take their stages first, so that a shadow map always wins the
// stage it shares with one of them, whatever the declaration order.
void PlaceSamplers(VulkanShaderData* data, const std::vector<std::vector<MergedBinding>>& sets, int errorMode) {
  for (bool shadowMaps : {false, true}) {
    for (uint32_t s = 0; s < sets.size(); ++s) {
      uint32_t samplerIndex = 0;
      for (const MergedBinding& m : sets[s]) {
        if (m.binding->kind != SpirvBinding::kSampler) continue;
        // The index advances for each sampler, also for those the current pass skips, so both
        // passes number them alike. With shadowMap and then texture0 in a set, texture0 has index
        // 1 although the first pass ignores shadowMap.
        const int16_t entry = int16_t(PackVulkanLocation(s, samplerIndex++));
        const ShadowMap* shadow = FindShadowMap(m.binding->name);
        if (shadowMaps != (shadow != nullptr)) continue;
        const int32_t stage = shadow ? int32_t(shadow->stage) : TextureStage(m.binding->name);
        // A sampler with any other name gets no stage here but keeps its place in the layout and
        // in samplerBindings.
        if (stage < 0) continue;
        int16_t& slot = data->builtinLocations[kUniformSampler0 + uint32_t(stage)];
        if (shadow && slot >= 0 && errorMode < 2) Error(shadow->message);
        slot = entry;
      }
    }
  }
}

VkShaderStageFlags StageFlags(int16_t stages) {
  VkShaderStageFlags flags = 0;
  if (stages & VulkanUniformBlock::kVertex) flags |= VK_SHADER_STAGE_VERTEX_BIT;
  if (stages & VulkanUniformBlock::kPixel) flags |= VK_SHADER_STAGE_FRAGMENT_BIT;
  return flags;
}

}  // namespace

// data has to arrive without sets and with a samplerCount of zero, because sets is replaced and
// samplerCount is added to. On success layouts holds one entry per set, indexed by set number like
// data->sets.
bool BuildShaderResources(ZYRShader* shader, VulkanShaderData* data, const SpirvReflection& vertex,
                          const SpirvReflection& pixel, uint32_t minUniformAlignment, int errorMode,
                          std::vector<VulkanSetLayoutBindings>& layouts) {
  // -1 marks an absent location; PlaceSamplers relies on it to tell a free stage from a taken one.
  std::fill(std::begin(data->builtinLocations), std::end(data->builtinLocations), int16_t(-1));
  shader->ForgetUniforms();
  layouts.clear();
  if (!ReflectAttributes(shader, vertex, errorMode)) return false;
  if (vertex.pushConstantBlocks || pixel.pushConstantBlocks) {
    if (errorMode == 0) Error("Shader push constants are not currently supported");
    return false;
  }

  // Numbers missing between used sets become empty sets, so a set's index is its number.
  uint32_t setCount = 0;
  for (const SpirvReflection* module : {&vertex, &pixel})
    for (const SpirvBinding& binding : module->bindings) {
      if (binding.set >= kVulkanMaxSets) {
        ReportMessage("Error", __FILE__, __LINE__, "Shader descriptor set %u is above the highest supported set %u",
                      binding.set, kVulkanMaxSets - 1);
        return false;
      }
      if (binding.kind == SpirvBinding::kOther) {
        ReportMessage("Error", __FILE__, __LINE__,
                      "Shader descriptor \"%s\" is not supported, only uniform blocks and samplers are supported",
                      binding.name.c_str());
        return false;
      }
      // Bindings in sets 0 and 2 give a count of 3, with set 1 empty; no bindings at all leave it
      // at 0.
      setCount = std::max(setCount, binding.set + 1);
    }
  std::vector<std::vector<MergedBinding>> merged(setCount);
  for (uint32_t s = 0; s < setCount; ++s) merged[s] = MergeSet(s, vertex, pixel);

  data->sets = new VulkanShaderSet[setCount]();
  data->setCount = uint8_t(setCount);
  layouts.resize(setCount);
  const uint32_t alignment = std::max(minUniformAlignment, 1u);
  bool anythingToBind = false;
  for (uint32_t s = 0; s < setCount; ++s) {
    VulkanShaderSet& set = data->sets[s];
    set.setNumber = uint8_t(s);
    // setCount already covers the sets at this point, so after a failure FreeShaderSets can
    // release what was allocated.
    if (!LayOutBlocks(shader, data, s, merged[s], alignment, errorMode)) return false;
    for (const MergedBinding& m : merged[s])
      if (m.binding->kind == SpirvBinding::kSampler) ++set.samplerCount;
    set.samplerBindings = new int16_t[set.samplerCount];
    uint32_t samplerIndex = 0;
    for (const MergedBinding& m : merged[s]) {
      const bool sampler = m.binding->kind == SpirvBinding::kSampler;
      // Filled in the order in which PlaceSamplers numbers the samplers, so the low 12 bits of a
      // sampler's location index this array.
      if (sampler) set.samplerBindings[samplerIndex++] = int16_t(m.binding->binding);
      layouts[s].push_back({m.binding->binding,
                            sampler ? VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1,
                            StageFlags(m.stages), nullptr});
    }
    data->samplerCount = uint8_t(data->samplerCount + set.samplerCount);
    anythingToBind = anythingToBind || set.blockCount || set.samplerCount;
  }
  PlaceSamplers(data, merged, errorMode);
  if (!anythingToBind) data->flags |= VulkanShaderData::kNothingToBind;
  return true;
}

// Leaves data itself alive but without sets, so a second call finds nothing to delete.
void FreeShaderSets(VulkanShaderData* data) {
  for (uint32_t s = 0; s < data->setCount; ++s) {
    delete[] data->sets[s].members;
    delete[] data->sets[s].blocks;
    delete[] data->sets[s].samplerBindings;
  }
  delete[] data->sets;
  data->sets = nullptr;
  data->setCount = 0;
}

// Location 4099 is 0x1003: set 1, member 3. The pointer is stored as given, so the value has to
// outlive its use as a default.
void SetShaderMemberDefault(VulkanShaderData* data, uint32_t location, ZYRShaderConstantValue* value) {
  const uint32_t setIndex = (location >> 12) & 0xF;
  const uint32_t memberIndex = location & 0xFFF;
  if (setIndex >= data->setCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Invalid set index: %d", int(setIndex));
    return;
  }
  if (memberIndex >= data->sets[setIndex].memberCount) {
    ReportMessage("Error", __FILE__, __LINE__, "Invalid location index: %d for set: %d", int(memberIndex),
                  int(setIndex));
    return;
  }
  data->sets[setIndex].members[memberIndex].defaultValue = value;
}

bool CheckSpirvCode(const uint32_t* code, uint32_t byteSize, const char* stageName) {
  // The order matters: null and short input are turned away before code[0] is read, and text of
  // any length gets this message rather than the one about its size.
  if (!code || byteSize < 4 || code[0] != kSpirvMagic) {
    ReportMessage("Error", __FILE__, __LINE__, "LoadShaderSPIRV() does not support GLSL shaders, use LoadShader() instead");
    return false;
  }
  if (byteSize % 4 != 0) {
    ReportMessage("Error", __FILE__, __LINE__, "LoadShaderSPIRV() %s code size %u is not a multiple of 4 bytes",
                  stageName, byteSize);
    return false;
  }
  // The reflection library trusts its input; a damaged module must not reach it.
  spvtools::SpirvTools validator(SPV_ENV_UNIVERSAL_1_6);
  std::string problem;
  validator.SetMessageConsumer([&](spv_message_level_t, const char*, const spv_position_t&, const char* message) {
    // Keeps the first message only; later ones are dropped.
    if (problem.empty()) problem = message;
  });
  // The validator counts 32-bit words, so 40 bytes are passed as 10.
  if (validator.Validate(code, byteSize / 4)) return true;
  ReportMessage("Error", __FILE__, __LINE__, "LoadShaderSPIRV() %s code is not valid SPIR-V: %s", stageName,
                problem.c_str());
  return false;
}

}  // namespace zyr
