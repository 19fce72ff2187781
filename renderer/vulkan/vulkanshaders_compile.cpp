// Kept apart from the reflection: glslang's SPIR-V headers and the reflection library's clash.
#include "vulkanshaders_compile.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/zyrstring.h"

namespace zyr {

namespace {

// Held from before glslang's first initialisation to the end of each compilation.
std::mutex compileLock;

}  // namespace

bool CompileGLSLToSPIRV(int stage, const char* text, uint32_t*& words, uint32_t& wordCount, ZYRString* log) {
  // Cleared before anything can fail, so after a failure the caller holds null and may still pass
  // it to delete[].
  words = nullptr;
  wordCount = 0;
  if (stage < kSpirvStageVertex || stage > kSpirvStageCompute || !text) {
    if (log) log->SetStr("");
    return false;
  }
  const std::lock_guard<std::mutex> hold(compileLock);
  // Initialised once and never finalised: other threads of the process may compile later.
  static const bool initialised = glslang::InitializeProcess();
  (void)initialised;

  // The cast holds because SpirvStage uses glslang's own numbers and the range was checked above.
  const EShLanguage language = EShLanguage(stage);
  // Declared before the program, so that it is destroyed after it: glslang needs a linked program
  // to go before its shaders.
  glslang::TShader shader(language);
  const char* const name = "glsl";
  shader.setStringsWithLengthsAndNames(&text, nullptr, &name, 1);
  shader.setResourceSetBinding({});
  shader.setEnvInput(glslang::EShSourceGlsl, language, glslang::EShClientVulkan, 100);
  shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  glslang::TShader::ForbidIncluder includer;
  glslang::TProgram program;
  // Version 100 without a profile is just the default for a text with no #version line; a text
  // that has one keeps its own. The includer makes any #include fail.
  bool compiled = shader.parse(GetDefaultResources(), 100, ENoProfile, false, false, EShMsgDefault, includer);
  if (compiled) {
    // The program holds this one stage, so linking does not compare the vertex outputs with the
    // pixel inputs.
    program.addShader(&shader);
    compiled = program.link(EShMsgDefault) && program.mapIO();
  }
  if (!compiled) {
    if (log) log->SetStr(shader.getInfoLog());
    return false;
  }
  std::vector<unsigned int> spirv;
  glslang::GlslangToSpv(*program.getIntermediate(language), spirv);
  words = new uint32_t[spirv.size()];
  std::copy(spirv.begin(), spirv.end(), words);
  // Counted in words, not bytes; CompileStages multiplies by 4.
  wordCount = uint32_t(spirv.size());
  return true;
}

}  // namespace zyr
