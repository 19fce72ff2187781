// What every fuzz target shares: the engine's read and write folders inside a temporary folder
// of its own, with errors only recorded (error mode 0), so that bad input is reported quietly and
// nothing is thrown.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zyr.h"

namespace zyrfuzz {

struct FuzzEngine {
  std::filesystem::path home;          // removed at exit
  std::filesystem::path writeFolder;  // the engine's write folder inside home
};

inline const FuzzEngine& Engine() {
  static const FuzzEngine engine = [] {
    char pattern[] = "/tmp/zyrfuzz.XXXXXX";
    FuzzEngine made;
    made.home = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", (made.home / "data").c_str(), 1);
    zyr::SetErrorMode(0);
    zyr::CreateWritePath();
    char* folder = zyr::GetWritePath();
    made.writeFolder = folder;
    zyr::DeleteString(folder);
    std::filesystem::create_directories(made.writeFolder);
    std::atexit([] { std::filesystem::remove_all(Engine().home); });
    return made;
  }();
  return engine;
}

// The input as a file of the write folder.
inline void WriteInput(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(Engine().writeFolder / name, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The input as text: its bytes up to the first 0 byte.
inline std::string InputText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size).c_str();
}

}  // namespace zyrfuzz
