// Must never include glslang's SPIR-V headers: both libraries ship a spirv.hpp under one guard.
#include "vulkanshaders_reflect.h"

#include <spirv_cross/spirv_cross.hpp>

namespace zyr {

namespace {

using spirv_cross::Compiler;
using spirv_cross::SPIRType;

// A vec3 gives 3; matrices, arrays and integer inputs give 0.
uint8_t InputComponents(const SPIRType& type) {
  if (type.basetype != SPIRType::Float || type.columns != 1 || !type.array.empty()) return 0;
  return type.vecsize >= 1 && type.vecsize <= 4 ? uint8_t(type.vecsize) : 0;
}

void ClassifyMember(const SPIRType& type, SpirvMember& member) {
  member.type = 0;
  member.problem = SpirvMember::kSupported;
  if (type.basetype != SPIRType::Float || type.vecsize < 1 || type.vecsize > 4) {
    member.problem = SpirvMember::kNotFloat;
  } else if (type.columns == 1) {
    // Tested before the square case, since a lone float has one column and one row and would
    // otherwise become 3 + 1 = 4, the number of a vec4.
    member.type = uint8_t(type.vecsize);
  } else if (type.columns == type.vecsize) {
    member.type = uint8_t(3 + type.columns);  // mat2 5, mat3 6, mat4 7
  } else {
    member.problem = SpirvMember::kNotSquare;
  }
}

// Multiplies the dimensions, so a [2][3] array counts 6. A dimension of size 0, as an unsized
// array has, counts as 1.
uint32_t ElementCount(const SPIRType& type) {
  uint32_t count = 1;
  for (uint32_t size : type.array) count *= size ? size : 1;
  return count;
}

// Fills one entry per block member, in declaration order, with offsets and strides as the module
// states them.
void ReflectBlock(const Compiler& compiler, const SPIRType& block, SpirvBinding& binding) {
  binding.blockSize = uint32_t(compiler.get_declared_struct_size(block));
  const uint32_t count = uint32_t(block.member_types.size());
  binding.members.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const SPIRType& type = compiler.get_type(block.member_types[i]);
    SpirvMember& member = binding.members[i];
    member.name = compiler.get_member_name(block.self, i);
    ClassifyMember(type, member);
    member.offset = compiler.type_struct_member_offset(block, i);
    // Strides are asked for only where the type has one, because the library throws when the
    // decoration is absent.
    member.arrayStride = type.array.empty() ? 0 : compiler.type_struct_member_array_stride(block, i);
    member.matrixStride = type.columns > 1 ? compiler.type_struct_member_matrix_stride(block, i) : 0;
    member.elementCount = ElementCount(type);
  }
  // A second pass, as each size needs the next member's offset. A vec3 at 0 followed by a vec4 at
  // 16 gets 16, padding included. If the next offset is not larger, the size is 0 instead of
  // wrapping round.
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t end = i + 1 < count ? binding.members[i + 1].offset : binding.blockSize;
    binding.members[i].paddedSize = end > binding.members[i].offset ? end - binding.members[i].offset : 0;
  }
}

void AddBindings(const Compiler& compiler, const spirv_cross::SmallVector<spirv_cross::Resource>& resources,
                 uint8_t kind, SpirvReflection& out) {
  for (const spirv_cross::Resource& resource : resources) {
    SpirvBinding binding;
    binding.name = compiler.get_name(resource.id);
    // A block declared without an instance name leaves the variable unnamed, so the block's type
    // name is used.
    if (binding.name.empty()) binding.name = compiler.get_name(resource.base_type_id);
    binding.set = compiler.get_decoration(resource.id, spv::DecorationDescriptorSet);
    binding.binding = compiler.get_decoration(resource.id, spv::DecorationBinding);
    binding.kind = kind;
    binding.blockSize = 0;
    // The base type is the struct itself, which carries the member names and offsets.
    if (kind == SpirvBinding::kUniformBuffer) ReflectBlock(compiler, compiler.get_type(resource.base_type_id), binding);
    out.bindings.push_back(std::move(binding));
  }
}

}  // namespace

// Clears out first and again on failure, so the caller never sees a half-filled result.
bool ReflectSpirvModule(const uint32_t* words, uint32_t wordCount, SpirvReflection& out) {
  out = SpirvReflection{};
  if (!words || wordCount == 0) return false;
  // The library reports malformed code by throwing CompilerError; the catch below turns that into
  // false.
  try {
    const Compiler compiler(words, wordCount);
    const spirv_cross::ShaderResources resources = compiler.get_shader_resources();
    for (const spirv_cross::Resource& resource : resources.stage_inputs) {
      // Built-in inputs, such as the vertex index, are not fed from a vertex buffer and have no
      // location.
      if (compiler.has_decoration(resource.id, spv::DecorationBuiltIn)) continue;
      out.inputs.push_back({compiler.get_name(resource.id),
                            compiler.get_decoration(resource.id, spv::DecorationLocation),
                            InputComponents(compiler.get_type(resource.base_type_id))});
    }
    // The bindings end up grouped by kind: samplers, uniform buffers, then the rest.
    AddBindings(compiler, resources.sampled_images, SpirvBinding::kSampler, out);
    AddBindings(compiler, resources.uniform_buffers, SpirvBinding::kUniformBuffer, out);
    // These kinds are recorded as kOther without their details, so the caller can still see that
    // the module declares them.
    for (const auto* other : {&resources.storage_buffers, &resources.storage_images, &resources.separate_images,
                              &resources.separate_samplers})
      AddBindings(compiler, *other, SpirvBinding::kOther, out);
    out.pushConstantBlocks = uint32_t(resources.push_constant_buffers.size());
  } catch (const spirv_cross::CompilerError&) {
    out = SpirvReflection{};
    return false;
  }
  return true;
}

}  // namespace zyr
