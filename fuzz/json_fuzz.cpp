// The JSON reader on any text, from memory and from a file.
#include "fuzz_engine.h"
#include "files/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  delete zyr::JSONElement::ParseJSON(zyrfuzz::InputText(data, size).c_str());
  zyrfuzz::WriteInput("input.json", data, size);
  delete zyr::JSONElement::LoadJSONFromFile("input.json");
  return 0;
}
