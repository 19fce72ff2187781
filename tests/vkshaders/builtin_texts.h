// Every built-in shader pair in the form the Vulkan renderer builds it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace zyrtest {

struct BuiltIn {
  const char* name;
  std::string vertex;
  const char* pixel;  // empty: the shader has no pixel text
};

extern const BuiltIn kBuiltIns[];
extern const size_t kBuiltInCount;

}  // namespace zyrtest
