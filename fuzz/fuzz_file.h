// The fuzz input as a file of its own, for loaders that read files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string WriteFuzzFile(const uint8_t* data, size_t size, const char* name) {
  const std::string path = "/tmp/zyrfuzz_" + std::to_string(getpid()) + "_" + name;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}
