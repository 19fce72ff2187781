// Every built-in shader text, in the form the Vulkan renderer uses, converts, compiles to SPIR-V
// and passes spirv-val.
#include <gtest/gtest.h>

#include <string>

#include "builtin_texts.h"
#include "spirv_tools.h"

namespace {

using zyrtest::BuiltIn;

class BuiltInShader : public testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInShader, CompilesToValidSpirv) {
  zyrtest::SpirvPair pair;
  ASSERT_TRUE(zyrtest::CompilePair(GetParam().vertex.c_str(), GetParam().pixel, pair)) << pair.log;
  EXPECT_EQ(zyrtest::ValidateSpirv(pair.vertex), "");
  if (*GetParam().pixel) {
    EXPECT_EQ(zyrtest::ValidateSpirv(pair.pixel), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Vulkan, BuiltInShader,
                         testing::ValuesIn(zyrtest::kBuiltIns, zyrtest::kBuiltIns + zyrtest::kBuiltInCount),
                         [](const testing::TestParamInfo<BuiltIn>& info) { return std::string(info.param.name); });

}  // namespace
