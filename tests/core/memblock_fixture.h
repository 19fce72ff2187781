// The memblock tests: the engine's folders and captured reports, and every memblock deleted and
// the registry emptied after each test, so issued IDs start at 100001 again.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/cmemblock.h"
#include "files_fixture.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyrtest {

class Memblocks : public EngineFolders {
 protected:
  void TearDown() override {
    for (zyr::cMemblock* memblock = zyr::memblockRegistry.GetFirst(); memblock;
         memblock = zyr::memblockRegistry.GetNext())
      delete memblock;
    zyr::memblockRegistry.ClearAll();
  }

  // A new memblock holding bytes.
  static uint32_t Holding(const std::string& bytes) {
    const uint32_t id = zyr::CreateMemblock(uint32_t(bytes.size()));
    std::memcpy(zyr::GetMemblockPtr(id), bytes.data(), bytes.size());
    return id;
  }
  static std::string Bytes(uint32_t id) {
    return std::string(reinterpret_cast<const char*>(zyr::GetMemblockPtr(id)), zyr::GetMemblockSize(id));
  }
};

// printf into a std::string, for expected reports; each ends in a line feed.
inline std::string Report(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return std::string(text) + "\n";
}

}  // namespace zyrtest
