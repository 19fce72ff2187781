// Reading any file through the file commands, value by value of each kind, and whole into a
// memblock.
#include "fuzz_engine.h"

namespace {

template <class Read>
void ReadToEnd(Read read) {
  const uint32_t file = zyr::OpenToRead("input.dat");
  while (!zyr::IsFileAtEnd(file)) read(file);
  zyr::CloseFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("input.dat", data, size);
  ReadToEnd([](uint32_t file) { zyr::DeleteString(zyr::ReadLine(file)); });
  ReadToEnd([](uint32_t file) { zyr::DeleteString(zyr::ReadString(file)); });
  ReadToEnd([](uint32_t file) { zyr::DeleteString(zyr::ReadPrefixedString(file)); });
  ReadToEnd([](uint32_t file) {
    zyr::ReadByte(file);
    zyr::ReadInteger(file);
    zyr::ReadFloat(file);
  });
  const uint32_t memblock = zyr::CreateMemblockFromFile("input.dat");
  zyr::DeleteMemblock(memblock);
  return 0;
}
