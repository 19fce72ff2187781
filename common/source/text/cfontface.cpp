// cFontFace: a font opened by FreeType at one pixel size, and the glyphs it renders; cFontImage:
// one rendered glyph.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "core/apperrors.h"
#include "text/cfont.h"
#include "images/cimage.h"
#include "text/glyphcoverage.h"
#include "zyr.h"

namespace zyr {
namespace {

// Shared by all faces and created by the first Open that needs it.
FT_Library library = nullptr;

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

// The coverage is kept for the glyph's whole life, not just until upload, because GrowPage copies
// it again when it rebuilds a page.
cFontImage::~cFontImage() {
  if (m_iUseCount > 0) Error("Deleted font image whilst it is still in use");
  delete m_pSubImage;
  delete[] m_pCoverage;
}

// Reaching 0 deletes nothing. The glyph stays cached until GrowPage drops it or its face is
// deleted.
void cFontImage::Release() {
  if (--m_iUseCount < 0) Warning("Released font image too many times");
}

float cFontImage::GetAdvance() const { return float(m_iAdvance) * DeviceToScreenRatioX(); }
float cFontImage::GetOffsetX() const { return float(m_iLeft) * DeviceToScreenRatioX(); }
float cFontImage::GetOffsetY() const { return float(m_iTop) * DeviceToScreenRatioY(); }

// The first page is added here so that PlaceGlyph has a current page to work on. It starts at 1 x
// 1 and grows with the first glyph.
cFontFace::cFontFace(cFont* font) : m_pFont(font) { AddPage(); }

cFontFace::~cFontFace() {
  if (m_iUseCount > 0) Error("Deleted font whilst it is still in use, this could cause a crash");
  // Glyph sub-images refer to their pages: they go first.
  for (cFontImage* glyph = m_glyphs.GetFirst(); glyph; glyph = m_glyphs.GetNext()) delete glyph;
  m_glyphs.ClearAll();
  for (uint32_t i = 0; i < m_iPageCount; ++i) delete m_pPages[i];
  delete[] m_pPages;
  if (m_pFace) FT_Done_Face(Face(m_pFace));
}

void cFontFace::Release() {
  if (--m_iUseCount < 0) Warning("Released font too many times");
}

bool cFontFace::Open() {
  if (!library && FT_Init_FreeType(&library) != 0) {
    // Reset so that the next Open tries the initialisation again.
    library = nullptr;
    Error("Failed to initialise FreeType library");
    return false;
  }
  FT_Face face = nullptr;
  if (m_pFont->GetDataSize()) {
    const FT_Error error = FT_New_Memory_Face(library, m_pFont->GetData(), FT_Long(m_pFont->GetDataSize()), 0, &face);
    if (error) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create new default font, error: %d", int(error));
      return false;
    }
  } else {
    const char* file = m_pFont->GetFileName().GetStr();
    const FT_Error error = FT_New_Face(library, file, 0, &face);
    if (error) {
      ReportMessage("Error", __FILE__, __LINE__, "Failed to create new font from file %s, error: %d", file, int(error));
      return false;
    }
  }
  m_pFace = face;
  return true;
}

void cFontFace::SetSize(int pixelSize) {
  const int p = std::max(pixelSize, kMinPixelSize);
  m_iPixelSize = p;
  m_iPageSize = p < 30 ? 1024 : 2048;
  FT_Face face = Face(m_pFace);
  const float em = float(face->units_per_EM);
  const float yMin = float(face->bbox.yMin), yMax = float(face->bbox.yMax);
  // The largest FreeType size at which the whole bounding box fits into p pixels.
  int f = p;
  if (em > 0 && yMax > yMin) {
    // With p = 20, em = 1000, yMax = 800 and yMin = -400, f starts at 17. Its rounded extents are
    // 14 and -7, 21 pixels in all, so the loop lowers f to 16, where 13 and -6 make 19. The ascent
    // below is then 20 - 6 = 14.
    f = Round(float(p) * em / (yMax - yMin));
    while (f > 1 && Round(float(f) * yMax / em) - Round(float(f) * yMin / em) > p) --f;
  }
  if (f < 1 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(f)) != 0) return;
  m_iFreeTypeSize = f;
  m_iAscent = em > 0 ? p + Round(float(f) * yMin / em) : p;
}

cFontImage* cFontFace::GetGlyph(uint32_t code, uint32_t style) {
  // Code points up to 0x10FFFF fit into the 21 bits below the style in the key; a larger one would
  // run into the style bits.
  if (code > 0x10FFFF) return nullptr;
  const uint32_t key = cFontImage::Key(code, style);
  if (cFontImage* glyph = m_glyphs.GetItem(key)) return glyph;
  FT_Face face = Face(m_pFace);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Refused before the coverage is allocated: no page holds it.
  if (bitmap.width + 2 > m_iPageSize || bitmap.rows + 2 > m_iPageSize) return nullptr;
  // Rounds up, so bold adds at least one pixel: size 20 gives 1, size 30 gives 1 and size 31 gives
  // 2.
  const uint32_t bold = (style & cFontImage::kStyleBold) ? uint32_t(m_iPixelSize + 29) / 30 : 0;
  // A glyph without pixels, such as a space, still gets a 1 x 1 bitmap, so it can be placed like
  // the others.
  const uint32_t w = std::max(bitmap.width, 1u) + bold;
  const uint32_t h = std::max(bitmap.rows, 1u);
  // The trailing parentheses zero the buffer. The extra bold columns and empty glyphs rely on
  // that, since the smear adds to what is there.
  uint8_t* coverage = new uint8_t[size_t(w) * h]();
  GlyphBitmap rendered;
  rendered.buffer = bitmap.buffer;
  rendered.pitch = bitmap.pitch;
  rendered.width = bitmap.width;
  rendered.rows = bitmap.rows;
  rendered.mode = bitmap.pixel_mode == FT_PIXEL_MODE_MONO   ? kGlyphPixelsMono
                  : bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? kGlyphPixelsGray
                                                            : 0;
  rendered.grays = bitmap.num_grays;
  if (!CopyGlyphCoverage(rendered, coverage, w)) {
    delete[] coverage;
    return nullptr;
  }
  // Bold smears the glyph to the right by one pixel per 30 pixels of size.
  if (bold) {
    // The smear reads from an untouched copy; reading its own output would spread pixels further
    // than intended. With bold 1, a row of 100, 200, 0 becomes 100, 255, 200, the middle sum of
    // 300 being capped.
    uint8_t* plain = new uint8_t[size_t(w) * h];
    std::memcpy(plain, coverage, size_t(w) * h);
    for (uint32_t s = 1; s <= bold; ++s) {
      for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* in = plain + size_t(y) * w;
        uint8_t* out = coverage + size_t(y) * w;
        for (uint32_t x = 0; x + s < w; ++x) out[x + s] = uint8_t(std::min(255u, uint32_t(out[x + s]) + in[x]));
      }
    }
    delete[] plain;
  }

  cFontImage* glyph = new cFontImage;
  // GrowPage sorts by this number to lay glyphs out in creation order.
  glyph->m_iSerial = m_iNextSerial++;
  glyph->m_pCoverage = coverage;
  glyph->m_iWidth = uint16_t(w);
  glyph->m_iHeight = uint16_t(h);
  glyph->m_iLeft = int16_t(slot->bitmap_left);
  // FreeType measures bitmap_top upwards from the baseline; this turns it into a distance down
  // from the top of the line. An ascent of 14 and a bitmap_top of 12 give 2.
  glyph->m_iTop = int16_t(m_iAscent - slot->bitmap_top);
  // The advance is in 1/64 pixel, so 640 becomes 10. The bold width is added to make room for the
  // widened glyph.
  glyph->m_iAdvance = int16_t((slot->advance.x >> 6) + FT_Pos(bold));
  glyph->m_iCode = code;
  glyph->m_iKey = key;
  if (!PlaceGlyph(glyph)) {
    // Frees the coverage too, which the glyph has owned since it was assigned above.
    delete glyph;
    return nullptr;
  }
  m_glyphs.AddItem(glyph, key);
  // The use count is still 0. Beyond ASCII, a glyph must get its AddUse before the next new glyph
  // is requested, or GrowPage may delete it.
  return glyph;
}

}  // namespace zyr
