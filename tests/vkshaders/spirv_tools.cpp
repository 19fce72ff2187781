/*
 * Turns shader text into SPIR-V words through the engine's converter and compiler, then checks or
 * describes such words with the SPIR-V tools. The compiler hands back a heap array, which is
 * copied into a vector and freed here, so callers never hold raw memory. Validation runs in
 * process, while reflection goes through a temporary file and a child program whose output is
 * captured.
 */
#include "spirv_tools.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <spirv-tools/libspirv.hpp>

#include "vulkan/glslparser.h"
#include "vulkan/vulkanshaders_compile.h"
#include "core/zyrstring.h"

namespace zyrtest {

namespace {

// Runs program with the module file as its first argument, then the options.
std::string RunOnModule(const std::vector<uint32_t>& words, const std::string& program, const std::string& options) {
  // The process id separates test processes running at once and the serial separates calls within
  // one process.
  static int serial = 0;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zyr-spirv-" + std::to_string(getpid()) + "-" +
                                                std::to_string(serial++) + ".spv");
  {
    // The inner block ends the stream's life, so the words are on disk before the program opens
    // the file.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 4));
  }
  std::string output;
  if (FILE* pipe = popen((program + " " + path.string() + " " + options + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // A program that fails without printing still yields text; anything it did print is returned
    // as it is.
    if (pclose(pipe) != 0 && output.empty()) output = program + " failed";
  } else {
    output = program + " could not start";
  }
  std::filesystem::remove(path);
  return output;
}

}  // namespace

std::vector<uint32_t> CompileStage(int stage, const char* glsl450) {
  uint32_t* words = nullptr;
  uint32_t count = 0;
  zyr::ZYRString log;
  // An empty vector means failure, and the compiler's log is dropped.
  if (!zyr::CompileGLSLToSPIRV(stage, glsl450, words, count, &log)) return {};
  std::vector<uint32_t> result(words, words + count);
  delete[] words;
  return result;
}

bool CompilePair(const char* vertexText, const char* pixelText, SpirvPair& out) {
  zyr::ZYRString vertex, pixel;
  if (!zyr::ConvertToGLSL450(vertexText, pixelText, vertex, pixel, "vertex", "pixel")) {
    out.log = "conversion failed";
    return false;
  }
  struct Stage {
    int stage;
    const zyr::ZYRString& text;
    std::vector<uint32_t>& words;
  };
  const bool pixelToo = pixelText && *pixelText;
  for (const Stage& s : {Stage{zyr::kSpirvStageVertex, vertex, out.vertex}, Stage{zyr::kSpirvStagePixel, pixel, out.pixel}}) {
    // Without pixel text the loop stops after the vertex stage and leaves out.pixel as it was.
    if (s.stage == zyr::kSpirvStagePixel && !pixelToo) break;
    uint32_t* words = nullptr;
    uint32_t count = 0;
    zyr::ZYRString log;
    if (!zyr::CompileGLSLToSPIRV(s.stage, s.text.GetStr(), words, count, &log)) {
      // The converted text follows the log because the log's line numbers refer to it, not to the
      // caller's text.
      out.log = std::string(log.GetStr()) + "\n" + s.text.GetStr();
      return false;
    }
    s.words.assign(words, words + count);
    delete[] words;
  }
  return true;
}

// The validator of spirv-val, in process.
std::string ValidateSpirv(const std::vector<uint32_t>& words) {
  spvtools::SpirvTools tools(SPV_ENV_VULKAN_1_0);
  std::string messages;
  tools.SetMessageConsumer([&](spv_message_level_t, const char*, const spv_position_t&, const char* message) {
    messages += std::string(message) + "\n";
  });
  // Keeps an empty result meaning valid even when the validator rejects the words without a
  // message.
  if (!tools.Validate(words) && messages.empty()) messages = "invalid";
  return messages;
}

std::string ReflectSpirv(const std::vector<uint32_t>& words) { return RunOnModule(words, "spirv-cross", "--reflect"); }

}  // namespace zyrtest
