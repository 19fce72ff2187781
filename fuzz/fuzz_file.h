// The fuzz input as a file of its own, for loaders that read files. The files live in a folder of
// the process's own under /tmp, removed with everything in it when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzFolder() {
  // Never destroyed, so that the removal at exit can still read it.
  static const std::filesystem::path* folder = [] {
    char pattern[] = "/tmp/zyrfuzz.XXXXXX";
    auto* made = new std::filesystem::path(mkdtemp(pattern));
    std::atexit([] { std::filesystem::remove_all(FuzzFolder()); });
    return made;
  }();
  return *folder;
}

inline std::string WriteFuzzFile(const uint8_t* data, size_t size, const char* name) {
  const std::string path = (FuzzFolder() / name).string();
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}
