// Compilation of one GLSL 4.50 text to SPIR-V through glslang. Its state is process-wide, so one
// compilation runs at a time whichever thread asks.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRString;

// glslang's stage numbers; the renderer uses only the vertex and pixel stages.
enum SpirvStage : int {
  kSpirvStageVertex = 0,
  kSpirvStageTessControl = 1,
  kSpirvStageTessEvaluation = 2,
  kSpirvStageGeometry = 3,
  kSpirvStagePixel = 4,
  kSpirvStageCompute = 5,
};

// On success words is a new array (delete[]) of wordCount SPIR-V words. On failure a given log
// receives the compiler's info log, possibly empty. Nothing is reported.
bool CompileGLSLToSPIRV(int stage, const char* text, uint32_t*& words, uint32_t& wordCount, ZYRString* log);

}  // namespace zyr
