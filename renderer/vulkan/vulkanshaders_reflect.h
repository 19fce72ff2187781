// What one SPIR-V module declares: its vertex inputs, its descriptor bindings with the members
// of each uniform block, and whether it has push constants. The reflection library stays inside
// vulkanshaders_reflect.cpp, apart from the compiler's SPIR-V headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyr {

struct SpirvInput {
  std::string name;  // empty when the module carries no names
  uint32_t location;
  uint8_t components;  // 1 to 4 for a float scalar or vector, 0 for any other type
};

struct SpirvMember {
  enum Problem : uint8_t { kSupported = 0, kNotSquare = 1, kNotFloat = 2 };
  std::string name;
  uint8_t type;  // the constant types 1 float to 7 mat4; 0 with a problem
  uint8_t problem;
  uint32_t offset;  // in the block
  uint32_t paddedSize;  // up to the next member, or to the block's end for the last one
  uint32_t arrayStride;
  uint32_t elementCount;  // 1 when not an array
  uint32_t matrixStride;
};

struct SpirvBinding {
  enum Kind : uint8_t { kSampler = 0, kUniformBuffer = 1, kOther = 2 };
  std::string name;
  uint32_t set;
  uint32_t binding;
  uint8_t kind;
  uint32_t blockSize;  // a uniform buffer's declared size
  std::vector<SpirvMember> members;
};

struct SpirvReflection {
  std::vector<SpirvInput> inputs;
  std::vector<SpirvBinding> bindings;  // in the module's order
  uint32_t pushConstantBlocks = 0;
};

// False when the words are no module the reflection can read.
bool ReflectSpirvModule(const uint32_t* words, uint32_t wordCount, SpirvReflection& out);

}  // namespace zyr
