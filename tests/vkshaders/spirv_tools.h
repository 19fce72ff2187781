// Test helpers around the SPIR-V tools: a pair converted and compiled, a module checked by the
// validator of spirv-val, or reflected with spirv-cross as the oracle of the engine's reflection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyrtest {

struct SpirvPair {
  std::vector<uint32_t> vertex;
  std::vector<uint32_t> pixel;
  std::string log;  // the converter's reports or the compiler's log when either failed
};

// Converts the engine-dialect pair and compiles both stages; an empty pixel text compiles the
// vertex stage alone.
bool CompilePair(const char* vertexText, const char* pixelText, SpirvPair& out);
std::vector<uint32_t> CompileStage(int stage, const char* glsl450);

// spirv-val's complaints for Vulkan 1.0, empty when the module is valid.
std::string ValidateSpirv(const std::vector<uint32_t>& words);
// spirv-cross --reflect's JSON text.
std::string ReflectSpirv(const std::vector<uint32_t>& words);

}  // namespace zyrtest
