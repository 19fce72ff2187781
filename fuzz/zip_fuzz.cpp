// Zip extraction of any archive into a folder of the write folder. Besides crashes it catches
// an entry written outside the target folder: nothing but the archive and the target folder may
// exist in the write folder afterwards.
#include <filesystem>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = zyrfuzz::Engine().writeFolder;
  zyrfuzz::WriteInput("input.zip", data, size);
  zyr::ExtractZip("input.zip", "out");
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename();
    if (name != "input.zip" && name != "out") __builtin_trap();
  }
  std::filesystem::remove_all(folder / "out");
  return 0;
}
