// What the fuzz targets of the commands share: the engine's write folder inside the process's
// fuzz folder, with errors only recorded (error mode 0), so that bad input is reported quietly and
// nothing is thrown.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_file.h"
#include "zyr.h"

namespace zyrfuzz {

struct FuzzEngine {
  std::filesystem::path writeFolder;  // the engine's write folder, inside the fuzz folder
};

inline const FuzzEngine& Engine() {
  static const FuzzEngine engine = [] {
    FuzzEngine made;
    setenv("XDG_DATA_HOME", (FuzzFolder() / "data").c_str(), 1);
    zyr::SetErrorMode(0);
    zyr::CreateWritePath();
    char* folder = zyr::GetWritePath();
    made.writeFolder = folder;
    zyr::DeleteString(folder);
    std::filesystem::create_directories(made.writeFolder);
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
