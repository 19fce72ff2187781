// The path rules on any pair of texts (the input split at its first 0 byte): simplifying,
// joining, lookups in the read and write folders, and the current folder.
#include <cstring>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  const std::string first = zyrfuzz::InputText(data, size);
  const size_t rest = std::min(size, first.size() + 1);
  const std::string second = zyrfuzz::InputText(data + rest, size - rest);
  zyr::DeleteString(zyr::SimplifyPath(first.c_str()));
  zyr::DeleteString(zyr::JoinPaths(first.c_str(), second.c_str()));
  zyr::IsAbsolutePath(first.c_str());
  zyr::GetFileExists(first.c_str());
  if (zyr::SetFolder(first.c_str())) {
    zyr::DeleteString(zyr::GetFolder());
    zyr::GetFileExists(second.c_str());
    zyr::SetFolder("");
  }
  return 0;
}
