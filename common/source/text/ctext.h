// cText: a UTF-8 string shown as one sprite per character, in a bitmap font image (codes 32-127,
// plus an extended image for 128-255) or a TrueType font. The text keeps the text-wide settings,
// pushes them to its characters, lays them out and draws their quads in batches of its own.
// Coordinates are virtual units; the position is the top-left of the first line (top-centre,
// top-right for centre and right alignment). Main thread only.
#pragma once

#include <cstdint>

#include "core/csparsearray.h"
#include "renderstate.h"
#include "vertexlayout.h"
#include "core/zyrstring.h"

namespace zyr {

class cFont;
class cFontFace;
class cFontImage;
class cImage;
class cSprite;
class cSpriteMgrEx;
class ZYRShader;
struct RendererBinding;
struct RendererPipeline;
struct RendererVertices;

enum cTextFlag : uint32_t {
  kTextReapplying = 0x1,  // an internal re-application of the string: character styles survive
  kTextBold = 0x2,
  kTextPixelScissor = 0x4,
  kTextVisible = 0x8,
  kTextWorldScissor = 0x10,
  kTextSnap = 0x20,  // laid out and moved in whole device pixels
};

class cText {
 public:
  static constexpr uint32_t kMaxQuads = 15000;
  // A batch is drawn once it passes this many quads.
  static constexpr uint32_t kFlushQuads = 14900;

  explicit cText(uint32_t capacity = 0);
  ~cText();
  cText(const cText&) = delete;
  cText& operator=(const cText&) = delete;

  void SetManager(cSpriteMgrEx* manager);

  // String and glyphs.
  void SetString(const char* text);
  uint32_t GetChar(uint32_t index) const { return index < m_sText.GetLength() ? m_pCodes[index] : 0; }
  void Rebuild();
  void RebuildCharacters();

  // Fonts. A null image follows the default image; a null font is the built-in default font.
  void SetFontImage(cImage* image);
  void SetExtendedFontImage(cImage* image);
  void SetFont(cFont* font);
  static void SetDefaultFontImage(cImage* image);
  static void SetDefaultExtendedFontImage(cImage* image);
  static void SetDefaultMagFilter(uint32_t mode);
  static void SetDefaultMinFilter(uint32_t mode);
  // Engine clean-up, once no text is left: the built-in font images go with the renderer.
  static void ReleaseBuiltInImages();
  static cImage* GetDefaultFontImage();
  static cImage* GetDefaultExtendedFontImage();
  // Whether the image is one of the two default font images (the built-in ones are not loaded).
  static bool IsDefaultFontImage(const cImage* image);
  // While on, new texts take the built-in default TrueType font.
  static void SetTrueTypeDefault(bool on) { s_bTrueTypeDefault = on; }
  static bool GetTrueTypeDefault() { return s_bTrueTypeDefault; }
  void ImageDeleted(cImage* image);
  static void DefaultImageDeleted(cImage* image);
  // Every text on the font goes back to the default font, before the font's faces are deleted.
  static void FontDeleted(cFont* font);

  // Size and style.
  void SetSize(float size);
  void RefreshSize() { SetSize(m_fRequestedSize); }
  void SetBold(bool bold);
  void SetCharBold(uint32_t index, bool bold);

  // Whole-text appearance; colour channels 0..255.
  void SetColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void SetRed(uint32_t value);
  void SetGreen(uint32_t value);
  void SetBlue(uint32_t value);
  void SetAlpha(uint32_t value);
  void SetDepth(int depth);
  void SetVisible(bool visible);
  void FixToScreen(bool fixed);
  void SetTransparency(int mode);
  void SetScissor(float x1, float y1, float x2, float y2);
  void SetScissorPixels(int x, int y, int width, int height);
  void SetSnapToPixels(bool snap);

  // Layout settings (ctext_layout.cpp); each re-lays out.
  void SetAlignment(int mode);
  void SetAngle(float degrees);
  void SetAngleRad(float radians);
  void SetSpacing(float spacing);
  void SetLineSpacing(float spacing);
  // 0 none; negative: a count of characters.
  void SetMaxWidth(float width);
  void SetPosition(float x, float y);
  void SetX(float x);
  void SetY(float y);
  void MoveCharacters(float dx, float dy);
  void Layout();
  bool GetHitTest(float x, float y) const;

  // Per character; an index at or beyond the capacity is ignored or gives 0.
  void SetCharX(uint32_t index, float x);
  void SetCharY(uint32_t index, float y);
  void SetCharPosition(uint32_t index, float x, float y);
  float GetCharX(uint32_t index) const;
  float GetCharY(uint32_t index) const;
  float GetCharWidth(uint32_t index) const;
  void SetCharAngle(uint32_t index, float degrees);
  void SetCharAngleRad(uint32_t index, float radians);
  void SetCharColor(uint32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void SetCharRed(uint32_t index, uint32_t value);
  void SetCharGreen(uint32_t index, uint32_t value);
  void SetCharBlue(uint32_t index, uint32_t value);
  void SetCharAlpha(uint32_t index, uint32_t value);
  uint32_t GetCharRed(uint32_t index) const;
  uint32_t GetCharGreen(uint32_t index) const;
  uint32_t GetCharBlue(uint32_t index) const;
  uint32_t GetCharAlpha(uint32_t index) const;
  float GetCharAngle(uint32_t index) const;
  float GetCharAngleRad(uint32_t index) const;

  void Update(float seconds);
  // ctext_draw.cpp.
  void Draw();

  uint32_t GetSerial() const { return m_iSerial; }
  uint32_t GetID() const { return m_iID; }
  void SetID(uint32_t id) { m_iID = id; }
  const ZYRString& GetString() const { return m_sText; }
  uint32_t GetLength() const { return m_sText.GetLength(); }
  uint32_t GetCapacity() const { return m_iCapacity; }
  cSprite* GetCharSprite(uint32_t index) const { return index < m_iCapacity ? m_pSprites[index] : nullptr; }
  uint8_t GetCharStyle(uint32_t index) const { return index < m_iCapacity ? m_pStyles[index] : 0; }
  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  float GetOriginX() const { return m_fOriginX; }
  float GetOriginY() const { return m_fOriginY; }
  float GetAngleRad() const { return m_fAngle; }
  int GetDepth() const { return m_iDepth; }
  float GetRequestedSize() const { return m_fRequestedSize; }
  float GetSize() const { return m_fSize; }
  float GetTotalWidth() const { return m_fTotalWidth; }
  float GetTotalHeight() const { return m_fTotalHeight; }
  float GetSpacing() const { return m_fSpacing; }
  float GetLineSpacing() const { return m_fLineSpacing; }
  float GetMaxWidth() const { return m_fMaxWidth; }
  uint32_t GetLines() const { return m_iLines; }
  int GetAlignment() const { return m_iAlignment; }
  int GetTransparency() const { return m_iTransparency; }
  float GetRed() const { return m_fRed; }
  float GetGreen() const { return m_fGreen; }
  float GetBlue() const { return m_fBlue; }
  float GetAlpha() const { return m_fAlpha; }
  bool GetVisible() const { return (m_iFlags & kTextVisible) != 0; }
  bool GetBold() const { return (m_iFlags & kTextBold) != 0; }
  bool GetFixed() const { return m_iFixed != 0; }
  uint32_t GetFlags() const { return m_iFlags; }
  float GetGlyphScale() const { return m_fGlyphScale; }
  cFont* GetFont() const { return m_pFont; }
  cFontFace* GetFace() const { return m_pFace; }
  cImage* GetFontImage() const { return m_pFontImage; }
  cImage* GetExtendedFontImage() const { return m_pExtendedImage; }
  ZYRShader* GetShader() const { return m_pShader; }
  const ZYRRenderState& GetRenderState() const { return m_renderState; }

 private:
  static void LoadBuiltInImages();
  void SetShaderForKind(ZYRShader* shader);
  void AllocateQuads(uint32_t count);
  cSprite* NewCharacter() const;
  cImage** BasicGlyphs() const;
  cImage** ExtendedGlyphs() const;
  bool FollowsChangedDefaults() const;
  void FollowDefaults();
  void ClearGlyphs();
  void ApplyBitmapSize();
  void AssignTrueTypeGlyph(uint32_t index, uint32_t code);
  // The glyph style of a character: bold when it or the whole text is bold.
  uint32_t GlyphStyle(uint32_t index) const { return m_pStyles[index] | ((m_iFlags & kTextBold) ? 1u : 0u); }
  void AssignBitmapGlyph(uint32_t index, uint32_t code);
  float Advance(uint32_t index) const;
  float GlyphLeft(uint32_t index) const;
  float GlyphTop(uint32_t index) const;
  void PlaceLine(uint32_t first, uint32_t last, float startX, float top, float sine, float cosine);
  void PlaceCharacter(uint32_t index, float x, float top, float sine, float cosine);
  // ctext_draw.cpp.
  void DrawBitmap();
  void DrawTrueType();
  void DrawPass(cImage* root, bool& pipelineBound);
  void Flush(uint32_t quads, bool& pipelineBound, bool& constantsBound);
  void UpdateScissorFromWorld();

  uint32_t m_iSerial;
  uint32_t m_iID = 0;
  ZYRString m_sText;
  uint32_t* m_pCodes = nullptr;  // the string's code points, one per character sprite
  uint8_t* m_pStyles = nullptr;
  cSprite** m_pSprites = nullptr;
  uint32_t m_iCapacity = 0;
  float m_fX = 0, m_fY = 0;
  float m_fOriginX = 0, m_fOriginY = 0;
  float m_fAngle = 0;
  int m_iDepth = 9;
  float m_fRequestedSize = 4;
  float m_fSize = 4;
  float m_fTotalWidth = 0, m_fTotalHeight = 0;
  float m_fSpacing = 0;
  float m_fLineSpacing = 0;
  float m_fRed = 1, m_fGreen = 1, m_fBlue = 1, m_fAlpha = 1;
  int m_iAlignment = 0;
  int m_iTransparency = 0;
  cSpriteMgrEx* m_pManager = nullptr;
  bool m_bInManager = false;
  uint32_t m_iFixed = 0;
  float m_fMaxWidth = 0;
  uint32_t m_iLines = 0;
  float m_fScissorX1 = 0, m_fScissorY1 = 0, m_fScissorX2 = 0, m_fScissorY2 = 0;
  RendererVertices* m_pVertexObject = nullptr;
  RendererPipeline* m_pPipeline = nullptr;
  RendererBinding* m_pBinding = nullptr;
  ZYRRenderState m_renderState;
  ZYRVertexLayout m_layout;
  ZYRShader* m_pShader = nullptr;
  cSparseArray<cImage> m_images{1};  // the image of the pass being drawn
  uint32_t m_iFlags = kTextVisible;
  float* m_pVertices = nullptr;
  uint16_t* m_pIndices = nullptr;
  cImage* m_pFontImage = nullptr;
  cImage** m_pFontGlyphs = nullptr;
  cImage* m_pExtendedImage = nullptr;
  cImage** m_pExtendedGlyphs = nullptr;
  cImage* m_pFollowedDefault = nullptr;
  cImage* m_pFollowedExtendedDefault = nullptr;
  cFont* m_pFont = nullptr;
  cFontFace* m_pFace = nullptr;
  float m_fRatioX = 0, m_fRatioY = 0;
  float m_fGlyphScale = 1;
  cText* m_pPrev = nullptr;  // every text, for the font deletion
  cText* m_pNext = nullptr;

  static uint32_t s_iSerialCounter;
  static cText* s_pFirst;
  static bool s_bTrueTypeDefault;
};

}  // namespace zyr
