// Compiling GLSL 4.50 to SPIR-V: words on success, the compiler's log on failure, stages outside
// glslang's graphics and compute range refused.
#include <gtest/gtest.h>

#include <string>

#include "spirv_tools.h"
#include "vulkan/vulkanshaders_compile.h"
#include "core/zyrstring.h"

namespace {

const char* const kVulkanVertex =
    "#version 450\nlayout(location = 0) in vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";

TEST(SpirvCompiler, CompilesAVulkanStageToWords) {
  uint32_t* words = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(zyr::CompileGLSLToSPIRV(zyr::kSpirvStageVertex, kVulkanVertex, words, count, nullptr));
  // The SPIR-V header is five words long, so a larger count means that instructions follow it.
  // ASSERT stops the test here because the next lines index the array.
  ASSERT_GT(count, 5u);
  EXPECT_EQ(words[0], 0x07230203u);
  EXPECT_EQ(words[1], 0x00010000u);  // SPIR-V 1.0
  EXPECT_EQ(zyrtest::ValidateSpirv(std::vector<uint32_t>(words, words + count)), "");
  // The caller owns the words and releases them with delete[].
  delete[] words;
}

TEST(SpirvCompiler, FailuresGiveTheLogAndNoWords) {
  struct Case {
    int stage;
    const char* text;
    const char* inLog;
  };
  const Case cases[] = {
      {zyr::kSpirvStageVertex, "#version 450\nvoid main() { gl_Position = undeclared; }\n", "undeclared"},
      // The vertex text is no pixel shader.
      {zyr::kSpirvStagePixel, kVulkanVertex, "gl_Position"},
      {zyr::kSpirvStageCompute + 1, kVulkanVertex, ""},
      {-1, kVulkanVertex, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both outputs and the log start with leftovers: a non-null pointer, 7 and "stale". The checks
    // below then prove that a failed call resets them and does not just leave them alone.
    uint32_t* words = reinterpret_cast<uint32_t*>(&words);
    uint32_t count = 7;
    zyr::ZYRString log("stale");
    EXPECT_FALSE(zyr::CompileGLSLToSPIRV(c.stage, c.text, words, count, &log));
    EXPECT_EQ(words, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(std::string(log.GetStr()).find(c.inLog), std::string::npos) << log.GetStr();
    EXPECT_EQ(std::string(log.GetStr()).find("stale"), std::string::npos);
  }
}

TEST(SpirvCompiler, ValidatorCatchesABrokenModule) {
  std::vector<uint32_t> words = zyrtest::CompileStage(zyr::kSpirvStageVertex, kVulkanVertex);
  // An empty result would make size() - 1 wrap round in the resize below.
  ASSERT_FALSE(words.empty());
  // The last word of a module is the end of its last function, so without it the function is never
  // closed.
  words.resize(words.size() - 1);
  EXPECT_NE(zyrtest::ValidateSpirv(words), "");
}

}  // namespace
