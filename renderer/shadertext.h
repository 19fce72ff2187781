// What both renderers do to a user's shader texts before building them.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRString;

// A text that begins with the SPIR-V magic number.
bool IsSpirvText(const char* text);

// Puts "#version 110" in front of a text without a version line and removes the precision words,
// which desktop GLSL 110 lacks.
void PrepareShaderText(ZYRString& text);

// The lighting-base flags of a pair: which of GetVSLighting, GetPSLighting and ApplyFog it declares.
uint32_t LightingFlagsOf(const ZYRString& vertex, const ZYRString& pixel);

}  // namespace zyr
