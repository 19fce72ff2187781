// A font file loaded through the commands and set on a text, as a game shows one: the text lays
// out its characters from the font's glyphs at a size and in bold, within a width, and answers
// its width and hits. Nothing is drawn (no renderer).
#include <cstdint>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("font.ttf", data, size);
  const uint32_t font = zyr::LoadFont("font.ttf");
  if (!font) return 0;
  const uint32_t text = zyr::CreateText("Az g\xC3\xA9\xE2\x82\xAC \xE4\xB8\xAD\xF0\x9F\x98\x80\nfi");
  zyr::SetTextFont(text, font);
  zyr::SetTextSize(text, size ? float(3 + data[size - 1] % 60) : 12.0f);
  zyr::GetTextTotalWidth(text);
  zyr::SetTextBold(text, 1);
  zyr::SetTextMaxWidth(text, 20);
  zyr::GetTextHitTest(text, 5, 5);
  zyr::DeleteText(text);
  zyr::DeleteFont(font);
  return 0;
}
