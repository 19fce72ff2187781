// cFontFace: packing glyphs into pages. Glyphs lie in rows with a 1-pixel empty border; a page is
// exactly as tall as its rows need plus room for one more, and grows, dropping the glyphs beyond
// ASCII that nothing shows, until it reaches the page size; then a new page begins.
#include <algorithm>
#include <cstring>

#include "text/cfont.h"
#include "images/cimage.h"
#include "zyr.h"

namespace zyr {

void cFontFace::AddPage() {
  cImage** pages = new cImage*[m_iPageCount + 1];
  std::copy(m_pPages, m_pPages + m_iPageCount, pages);
  delete[] m_pPages;
  m_pPages = pages;
  m_pCurrentPage = new cImage;
  m_pCurrentPage->LoadFromData(1, 1, nullptr, 2);
  m_pPages[m_iPageCount++] = m_pCurrentPage;
  m_iCursorX = m_iCursorY = m_iRowHeight = 0;
}

bool cFontFace::PlaceGlyph(cFontImage* glyph) {
  const uint32_t P = m_iPageSize, w = glyph->m_iWidth, h = glyph->m_iHeight;
  if (P == 0 || w + 2 > P || h + 2 > P) return false;
  for (;;) {
    const uint32_t pw = m_pCurrentPage->GetWidth(), ph = m_pCurrentPage->GetHeight();
    if (pw > 0 && m_iCursorX + w + 2 > pw) {
      m_iCursorY = uint16_t(m_iCursorY + m_iRowHeight);
      m_iCursorX = m_iRowHeight = 0;
    }
    const uint32_t needed = std::max(uint32_t(m_iPixelSize) + 7, h + 2) + m_iCursorY;
    if (needed <= ph) break;
    if (needed <= P) {
      // The re-pack moves the cursor: the row and the height are checked again from it.
      GrowPage(needed);
      continue;
    }
    AddPage();
  }
  const uint32_t x = m_iCursorX + 1u, y = m_iCursorY + 1u;
  m_pCurrentPage->UpdateRegion(x, y, w, h, glyph->m_pCoverage);
  if (!glyph->m_pSubImage) glyph->m_pSubImage = new cImage;
  glyph->m_pSubImage->SetAsSubImage(m_pCurrentPage, float(x), float(y), float(w), float(h));
  glyph->m_iPageX = uint16_t(x);
  glyph->m_iPageY = uint16_t(y);
  m_iCursorX = uint16_t(m_iCursorX + w + 2);
  m_iRowHeight = uint16_t(std::max(uint32_t(m_iRowHeight), h + 2));
  return true;
}

void cFontFace::GrowPage(uint32_t height) {
  const uint32_t P = m_iPageSize;
  // Creation order, so that the re-pack keeps the rows the glyphs were first placed in.
  const uint32_t expected = m_glyphs.GetItemCount();
  cFontImage** glyphs = new cFontImage*[expected ? expected : 1];
  uint32_t count = 0;
  for (cFontImage* glyph = m_glyphs.GetFirst(); glyph; glyph = m_glyphs.GetNext()) {
    if (count == expected) {
      Error("Number of font images is greater than expected");
      break;
    }
    glyphs[count++] = glyph;
  }
  std::sort(glyphs, glyphs + count, [](const cFontImage* a, const cFontImage* b) { return a->m_iSerial < b->m_iSerial; });

  // Dropped glyphs can let a tall glyph into a row of short ones, so the kept glyphs are laid out
  // first and the page is made as tall as they need.
  cImage* page = m_pCurrentPage;
  uint32_t kept = 0, x = 0, y = 0, row = 0;
  for (uint32_t i = 0; i < count; ++i) {
    cFontImage* glyph = glyphs[i];
    if (!glyph->m_pSubImage || glyph->m_pSubImage->GetParent() != page) continue;
    if (glyph->m_iUseCount <= 0 && glyph->m_iCode > 127) {
      m_glyphs.RemoveItem(glyph->m_iKey);
      delete glyph;
      continue;
    }
    const uint32_t w = glyph->m_iWidth, h = glyph->m_iHeight;
    if (x + w + 2 > P) {
      y += row;
      x = row = 0;
    }
    glyph->m_iPageX = uint16_t(x + 1);
    glyph->m_iPageY = uint16_t(y + 1);
    x += w + 2;
    row = std::max(row, h + 2);
    glyphs[kept++] = glyph;
  }
  height = std::max(height, y + row);
  uint8_t* pixels = new uint8_t[size_t(P) * height]();
  const float pageWidth = float(P), pageHeight = float(height);
  for (uint32_t i = 0; i < kept; ++i) {
    cFontImage* glyph = glyphs[i];
    const uint32_t w = glyph->m_iWidth, h = glyph->m_iHeight, gx = glyph->m_iPageX, gy = glyph->m_iPageY;
    for (uint32_t r = 0; r < h; ++r)
      std::memcpy(pixels + size_t(gy + r) * P + gx, glyph->m_pCoverage + size_t(r) * w, w);
    glyph->m_pSubImage->SetAsSubImageUV(page, w, h, float(gx) / pageWidth, float(gy) / pageHeight,
                                        float(gx + w) / pageWidth, float(gy + h) / pageHeight);
  }
  page->LoadFromData(P, height, pixels, 2);
  delete[] pixels;
  delete[] glyphs;
  m_iCursorX = uint16_t(x);
  m_iCursorY = uint16_t(y);
  m_iRowHeight = uint16_t(row);
}

}  // namespace zyr
