// Shader text in the engine's dialect, as a user's shader files hand it to the Vulkan renderer:
// the input is cut at its first zero byte into the vertex and the pixel text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vulkan/glslparser.h"
#include "zyr.h"
#include "core/zyrstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (zyr::SetErrorMode(1), zyr::SetErrorCallback([](const char*) {}), true);
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string vertex = input.substr(0, split);
  const std::string pixel = split == std::string::npos ? std::string() : input.substr(split + 1);
  zyr::ZYRString vertexResult, pixelResult;
  zyr::ConvertToGLSL450(vertex.c_str(), pixel.c_str(), vertexResult, pixelResult, "vertex", "pixel");
  return 0;
}
