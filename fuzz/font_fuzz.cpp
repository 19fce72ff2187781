// Font files on arbitrary bytes: every input loads and renders glyphs into pages, or is refused
// with a report; nothing is drawn (no renderer).
#include <cstdint>

#include "text/cfont.h"
#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("font.ttf", data, size);
  zyr::cFont font("font.ttf");
  if (!font.HasData()) return 0;
  const int pixels = size ? 3 + data[size - 1] % 60 : 12;
  if (zyr::cFontFace* face = font.GetFace(pixels)) {
    for (uint32_t code : {32u, 65u, 103u, 0xE9u, 0x20ACu, 0x4E2Du, 0x1F600u})
      for (uint32_t style : {0u, zyr::cFontImage::kStyleBold}) face->GetGlyph(code, style);
  }
  return 0;
}
