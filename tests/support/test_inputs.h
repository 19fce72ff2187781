// Files kept in tests/inputs/: small inputs that once broke a loader.
#pragma once

#include <filesystem>

namespace zyrtest {

inline std::filesystem::path TestInput(const char* name) { return std::filesystem::path(ZYR_TEST_INPUTS) / name; }

}  // namespace zyrtest
