#include "shadertext.h"

#include <cstring>
#include <initializer_list>

#include "zyrshader.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

constexpr uint32_t kSpirvMagic = 0x07230203;

}  // namespace

// The magic holds no zero byte, so a shorter text never reads past its end.
bool IsSpirvText(const char* text) {
  if (!text || strnlen(text, 4) < 4) return false;
  uint32_t word;
  std::memcpy(&word, text, 4);
  return word == kSpirvMagic;
}

void PrepareShaderText(ZYRString& text) {
  if (!std::strstr(text.GetStr(), "#version ")) text.Prepend("#version 110\n");
  // A mediump float precision statement disappears entirely.
  for (const char* word : {"mediump ", "highp ", "lowp ", "precision float;"}) text.ReplaceStr(word, "", -1);
}

uint32_t LightingFlagsOf(const ZYRString& vertex, const ZYRString& pixel) {
  uint32_t flags = 0;
  if (std::strstr(vertex.GetStr(), "vec3 GetVSLighting( vec3 normal, vec3 pos );")) flags |= ZYRShader::kVSLighting;
  if (std::strstr(pixel.GetStr(), "vec3 GetPSLighting( vec3 normal, vec3 pos );")) flags |= ZYRShader::kPSLighting;
  if (std::strstr(pixel.GetStr(), "vec3 ApplyFog( vec3 color, vec3 pointPos );")) flags |= ZYRShader::kApplyFog;
  return flags;
}

}  // namespace zyr
