// TrueType and OpenType fonts rendered by FreeType. A cFont holds one font file in memory; a
// cFontFace is that font at one pixel size with the glyph pages its glyphs are packed into; a
// cFontImage is one glyph in one style with its rectangle on a page. Faces and glyphs are
// use-counted by the texts and sprites that show them. Main thread only.
#pragma once

#include <cstdint>

#include "core/cidregistry.h"
#include "core/zyrstring.h"

namespace zyr {

class cFont;
class cFontFace;
class cImage;

class cFontImage {
 public:
  static constexpr uint32_t kStyleBold = 1;

  cFontImage() = default;
  ~cFontImage();
  cFontImage(const cFontImage&) = delete;
  cFontImage& operator=(const cFontImage&) = delete;

  static uint32_t Key(uint32_t code, uint32_t style) { return code | (style & 3) << 21; }

  void AddUse() { ++m_iUseCount; }
  void Release();
  int GetUseCount() const { return m_iUseCount; }
  cImage* GetImage() const { return m_pSubImage; }
  // In virtual units: pixels times the device ratios.
  float GetAdvance() const;
  float GetOffsetX() const;
  float GetOffsetY() const;

  uint32_t GetCode() const { return m_iCode; }
  uint32_t GetKey() const { return m_iKey; }
  uint32_t GetSerial() const { return m_iSerial; }
  int GetAdvancePixels() const { return m_iAdvance; }
  int GetLeftPixels() const { return m_iLeft; }
  int GetTopPixels() const { return m_iTop; }
  uint32_t GetWidth() const { return m_iWidth; }
  uint32_t GetHeight() const { return m_iHeight; }
  uint32_t GetPageX() const { return m_iPageX; }
  uint32_t GetPageY() const { return m_iPageY; }
  const uint8_t* GetCoverage() const { return m_pCoverage; }

 private:
  friend class cFontFace;

  cImage* m_pSubImage = nullptr;
  uint8_t* m_pCoverage = nullptr;
  int m_iUseCount = 0;
  uint32_t m_iCode = 0;
  uint32_t m_iKey = 0;
  uint32_t m_iSerial = 0;
  int16_t m_iLeft = 0;
  int16_t m_iTop = 0;
  int16_t m_iAdvance = 0;
  uint16_t m_iWidth = 1, m_iHeight = 1;
  uint16_t m_iPageX = 0, m_iPageY = 0;
};

class cFontFace {
 public:
  static constexpr int kMinPixelSize = 3;
  static constexpr int kMaxPixelSize = 200;

  explicit cFontFace(cFont* font);
  ~cFontFace();
  cFontFace(const cFontFace&) = delete;
  cFontFace& operator=(const cFontFace&) = delete;

  // Opens the font's data (or its file) with FreeType; false after reporting why.
  bool Open();
  void SetSize(int pixelSize);
  // Null for code points above 0x10FFFF, FreeType failures and glyphs larger than a page.
  cFontImage* GetGlyph(uint32_t code, uint32_t style);
  bool PlaceGlyph(cFontImage* glyph);

  void AddUse() { ++m_iUseCount; }
  void Release();
  int GetUseCount() const { return m_iUseCount; }
  int GetPixelSize() const { return m_iPixelSize; }
  int GetFreeTypeSize() const { return m_iFreeTypeSize; }
  int GetAscent() const { return m_iAscent; }
  uint32_t GetPageSize() const { return m_iPageSize; }
  uint32_t GetPageCount() const { return m_iPageCount; }
  cImage* GetPage(uint32_t index) const { return index < m_iPageCount ? m_pPages[index] : nullptr; }
  uint32_t GetGlyphCount() const { return m_glyphs.GetItemCount(); }
  cFont* GetFont() const { return m_pFont; }

 private:
  friend class cFont;

  void AddPage();
  // Grows the current page to page width x height, keeping its ASCII glyphs and those in use.
  void GrowPage(uint32_t height);

  cFont* m_pFont;
  void* m_pFace = nullptr;  // FT_Face
  uint32_t m_iPageSize = 1024;
  cImage** m_pPages = nullptr;
  uint32_t m_iPageCount = 0;
  cImage* m_pCurrentPage = nullptr;
  uint16_t m_iCursorX = 0, m_iCursorY = 0, m_iRowHeight = 0;
  uint32_t m_iNextSerial = 0;
  cIdRegistry<cFontImage> m_glyphs{512};
  int m_iUseCount = 0;
  int m_iMissCount = 0;
  int m_iPixelSize = 0;
  int m_iFreeTypeSize = 0;
  int m_iAscent = 0;
};

class cFont {
 public:
  explicit cFont(const char* path);
  ~cFont();
  cFont(const cFont&) = delete;
  cFont& operator=(const cFont&) = delete;

  // The font built into the program, made on first call; never deleted.
  static cFont* GetDefaultFont();
  // Engine clean-up: its glyph pages go with the renderer; the next call makes it again.
  static void DeleteDefaultFont();
  static bool GetSystemFontExists(const char* name);

  // The face for the pixel size clamped to 3..200, made when missing; null after a report.
  cFontFace* GetFace(int pixelSize);

  bool HasData() const { return m_iDataSize != 0; }
  const uint8_t* GetData() const { return m_pData; }
  uint32_t GetDataSize() const { return m_iDataSize; }
  const ZYRString& GetFileName() const { return m_sFileName; }
  uint32_t GetFaceCount() const { return m_faces.GetItemCount(); }

 private:
  cFont() = default;
  void ReadFile(const char* path);
  void LinkData(uint8_t* data, uint32_t size);

  cIdRegistry<cFontFace> m_faces{32};
  ZYRString m_sFileName;
  uint8_t* m_pData = nullptr;
  uint32_t m_iDataSize = 0;
  cFont* m_pNext = nullptr;
  cFont* m_pPrev = nullptr;

  static cFont* s_pFirst;
  static cFont* s_pDefault;
};

// The installed font whose name (its file name's base name) matches: its file's path.
bool PlatformGetSystemFontPath(const char* fontName, ZYRString& path);

// Deletes every registered font and empties the font registry; the default font stays. Texts
// that use a font go first (clean-up and master reset).
void DeleteAllFonts();

}  // namespace zyr
