// The pictures built into the program, found by name with or without a leading "/" (exact case).
#pragma once

#include <cstdint>

namespace zyr {

inline constexpr uint32_t kBuiltInGlyphCount = 95;  // characters 32 to 126
using GlyphTable = uint32_t[kBuiltInGlyphCount][5];  // code, x, y, width, height

struct BuiltInImage {
  const char* name;
  const uint8_t* png;
  uint32_t size;
  const GlyphTable* glyphs;  // null for pictures without glyphs
};

// Null when the name is no built-in picture's.
const BuiltInImage* FindBuiltInImage(const char* name);
const BuiltInImage& GetBuiltInImage(const char* name);  // a name that must exist
const GlyphTable& GetProportionalGlyphs();  // "Arial.png"
const GlyphTable& GetRoundGlyphs();         // "Avenir.png"

}  // namespace zyr
