// cText: construction and destruction, the character sprites and applying a string.
#include "text/ctext.h"

#include <algorithm>

#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "tweens/tweeninstance.h"
#include "sprites/cspritemgr.h"
#include "renderer.h"
#include "sprites/spritevertex.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// Turns a UTF-8 string into one glyph sprite per character and manages what those sprites need.
// SetString stores the string, grows the arrays, decodes each character, gives its sprite a
// TrueType glyph if m_pFace is set or a bitmap glyph if not, and then calls Layout, which needs
// the new widths. The code, style and sprite arrays share m_iCapacity, which does not shrink; the
// vertex and index arrays stop at kMaxQuads. Constructor and destructor keep each living text in
// the list that starts at s_pFirst.
uint32_t cText::s_iSerialCounter = 0;
cText* cText::s_pFirst = nullptr;
bool cText::s_bTrueTypeDefault = false;

namespace {

constexpr uint32_t kRenderStateTextCleared = 0xC0300;  // depth test, depth write, culling

// Deletes items, so the caller must store the result over the old pointer. The trailing () zeroes
// the new tail, and items may be null for a text that began with capacity 0.
template <class T>
T* Grow(T* items, uint32_t count, uint32_t newCount) {
  T* grown = new T[newCount]();
  if (items) std::copy(items, items + count, grown);
  delete[] items;
  return grown;
}

}  // namespace

cText::cText(uint32_t capacity) : m_iSerial(s_iSerialCounter++) {
  m_pNext = s_pFirst;
  if (s_pFirst) s_pFirst->m_pPrev = this;
  s_pFirst = this;
  LoadBuiltInImages();
  m_pFollowedDefault = GetDefaultFontImage();
  m_pFollowedExtendedDefault = GetDefaultExtendedFontImage();
  m_renderState.flags = kRenderStateDefaultFlags & ~kRenderStateTextCleared;
  m_pShader = ZYRShader::g_pDefaultTexColor;
  if (s_bTrueTypeDefault) {
    m_pFont = cFont::GetDefaultFont();
    m_fRatioX = DeviceToScreenRatioX();
    m_fRatioY = DeviceToScreenRatioY();
    // The size is rounded to whole device pixels: 4 units at 0.15 units per pixel are 26.7, so 27
    // pixels, and m_fSize becomes 4.05 while m_fRequestedSize stays 4.
    const int pixels = Round(m_fRequestedSize / m_fRatioY);
    m_fSize = float(pixels) * m_fRatioY;
    if ((m_pFace = m_pFont->GetFace(pixels))) {
      // The face can have another pixel size than the one asked for: 27 pixels on a 36-pixel face
      // give a scale of 0.75.
      m_fGlyphScale = float(pixels) / float(m_pFace->GetPixelSize());
      // Balanced by the Release in the destructor, or in SetFont or SetFontImage when the text
      // leaves this font.
      m_pFace->AddUse();
      m_pShader = ZYRShader::g_pDefaultFont;
      m_iFlags |= kTextSnap;
    }
  }
  SetTransparency(1);
  // The vertex layout is built from the shader, so this has to follow the choice of m_pShader
  // above.
  BuildSpriteVertexLayout(&m_layout, m_pShader);
  // With capacity 0 there is no vertex object, so Draw returns early until SetString has allocated
  // the quads.
  if (!capacity) return;
  AllocateQuads(std::min(capacity, kMaxQuads));
  m_pCodes = new uint32_t[capacity]();
  m_pStyles = new uint8_t[capacity]();
  m_pSprites = new cSprite*[capacity];
  for (uint32_t i = 0; i < capacity; ++i) m_pSprites[i] = NewCharacter();
  m_iCapacity = capacity;
  Layout();
}

cText::~cText() {
  TweenInstance::DeleteTarget(this);
  if (m_pManager && m_bInManager) m_pManager->RemoveText(this);
  if (m_pFontImage) m_pFontImage->RemoveText(this);
  if (m_pExtendedImage) m_pExtendedImage->RemoveText(this);
  for (uint32_t i = 0; i < m_iCapacity; ++i) delete m_pSprites[i];
  delete[] m_pSprites;
  delete[] m_pStyles;
  delete[] m_pCodes;
  delete[] m_pVertices;
  delete[] m_pIndices;
  if (Renderer* renderer = GetRenderer()) {
    if (m_pVertexObject) renderer->DeleteVertices(m_pVertexObject);
    if (m_pPipeline) renderer->DeletePipeline(m_pPipeline);
    if (m_pBinding) renderer->DeleteShaderConstants(m_pBinding);
  }
  if (m_pFace) m_pFace->Release();
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else s_pFirst = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
}

void cText::SetManager(cSpriteMgrEx* manager) {
  if (manager == m_pManager) return;
  // Leave the old manager before m_pManager is overwritten, since it can no longer be reached
  // afterwards.
  if (m_pManager && m_bInManager) m_pManager->RemoveText(this);
  m_pManager = manager;
  m_bInManager = manager != nullptr;
  if (manager) manager->AddText(this);
}

// The vertex and index arrays for count quads; quad k uses vertices 4k, 4k+1, 4k+2, 4k+2, 4k+1,
// 4k+3.
void cText::AllocateQuads(uint32_t count) {
  delete[] m_pVertices;
  delete[] m_pIndices;
  m_pVertices = new float[size_t(count) * 4 * kSpriteVertexFloats];
  m_pIndices = new uint16_t[size_t(count) * 6];
  // Quad 2 gets the indices 8, 9, 10, 10, 9, 11. The pattern does not depend on the characters, so
  // it is sent once per allocation; at kMaxQuads the highest vertex is 59999, which fits in 16
  // bits.
  for (uint32_t k = 0; k < count; ++k) {
    uint16_t* quad = m_pIndices + size_t(k) * 6;
    const uint16_t first = uint16_t(k * 4);
    quad[0] = first;
    quad[1] = quad[4] = uint16_t(first + 1);
    quad[2] = quad[3] = uint16_t(first + 2);
    quad[5] = uint16_t(first + 3);
  }
  if (Renderer* renderer = GetRenderer()) {
    renderer->CreateVertices(kSpriteVertexBytes, &m_pVertexObject);
    renderer->SetIndices(m_pVertexObject, m_pIndices, count * 6);
  }
}

cSprite* cText::NewCharacter() const {
  cSprite* sprite = new cSprite;
  sprite->SetImageTracking(0);
  sprite->SetDepth(m_iDepth);
  sprite->SetTransparency(1);
  sprite->SetColorF(m_fRed, m_fGreen, m_fBlue, m_fAlpha);
  sprite->FixToScreen(m_iFixed != 0);
  if (m_pFace) {
    sprite->SetSnap((m_iFlags & kTextSnap) != 0);
    sprite->SetFontImage(m_pFace->GetGlyph(32, 0), m_fGlyphScale);
  } else {
    sprite->SetImage(BasicGlyphs()[0]);
    sprite->SetSize(-1, m_fSize);
  }
  sprite->SetUVBorder(0);
  return sprite;
}

void cText::SetString(const char* text) {
  m_sText.SetStr(text);
  const uint32_t n = m_sText.GetLength();
  if (n > m_iCapacity) {
    // At kMaxQuads the vertex array has its full size and DrawPass reuses it batch by batch, so a
    // longer string only grows the per-character arrays.
    if (m_iCapacity < kMaxQuads) AllocateQuads(std::min(n, kMaxQuads));
    m_pStyles = Grow(m_pStyles, m_iCapacity, n);
    m_pCodes = Grow(m_pCodes, m_iCapacity, n);
    m_pSprites = Grow(m_pSprites, m_iCapacity, n);
    for (uint32_t i = m_iCapacity; i < n; ++i) m_pSprites[i] = NewCharacter();
    m_iCapacity = n;
  }
  if (!(m_iFlags & kTextReapplying)) std::fill(m_pStyles, m_pStyles + m_iCapacity, uint8_t(0));
  if (FollowsChangedDefaults()) {
    FollowDefaults();
    RebuildCharacters();
  }

  const char* bytes = m_sText.GetStr();
  for (uint32_t j = 0; j < n; ++j) {
    uint32_t length = 0;
    const uint32_t code = ZYRString::DecodeUTF8Char(bytes, length);
    // n counts characters while bytes moves by encoded length, two for an e with an acute accent.
    // A reported length of 0 still moves one byte, so the same byte is not decoded again.
    bytes += length ? length : 1;
    m_pCodes[j] = code;
    if (m_pFace) AssignTrueTypeGlyph(j, code);
    else AssignBitmapGlyph(j, code);
    m_pSprites[j]->SetVisible((m_iFlags & kTextVisible) != 0);
    m_pSprites[j]->SetUVBorder(0);
  }
  Layout();
  // Sprites left over from a longer string stay allocated for reuse and are only hidden.
  for (uint32_t j = n; j < m_iCapacity; ++j) m_pSprites[j]->SetVisible(false);
}

void cText::AssignTrueTypeGlyph(uint32_t index, uint32_t code) {
  cSprite* sprite = m_pSprites[index];
  if (code >= 32) {
    cFontImage* glyph = m_pFace->GetGlyph(code, GlyphStyle(index));
    sprite->SetFontImage(glyph ? glyph : m_pFace->GetGlyph(32, 0), m_fGlyphScale);
    return;
  }
  // Codes below 32 have no glyph. Without a font image Advance falls back to the sprite's width,
  // so the width set below is the step to the next character, 0 for a newline.
  sprite->SetFontImage(nullptr, 1);
  float width = 0;
  if (code == 9) {
    const cFontImage* space = m_pFace->GetGlyph(32, 0);
    width = space ? 4 * space->GetAdvance() * m_fGlyphScale * DeviceToScreenRatioX() : 0;
  }
  sprite->SetSize(width, 0);
}

void cText::AssignBitmapGlyph(uint32_t index, uint32_t code) {
  uint32_t shown = code < 32 ? 32 : code;
  // The two tables cover 32 to 127 and 128 to 255. The euro sign, U+20AC, becomes Windows-1252
  // byte 128 and so entry 0 of the extended table; 'A' is entry 33 of the basic one.
  if (shown > 255) {
    const uint8_t byte = ZYRString::CodePointToWindows1252(shown);
    shown = byte ? byte : '?';
  }
  cImage** glyphs = shown < 128 ? BasicGlyphs() : ExtendedGlyphs();
  cImage* glyph = glyphs ? glyphs[shown < 128 ? shown - 32 : shown - 128] : nullptr;
  // A missing glyph falls back to the first entry of the same table.
  if (!glyph && glyphs) glyph = glyphs[0];
  cSprite* sprite = m_pSprites[index];
  sprite->SetImage(glyph);
  sprite->SetSize(-1, m_fSize);
  sprite->SetSize(code < 32 ? 0 : -1, sprite->GetHeight());
}

void cText::Rebuild() {
  m_iFlags |= kTextReapplying;
  RebuildCharacters();
  // The string is re-applied from a copy: SetString assigns it anew.
  ZYRString text(m_sText);
  SetString(text.GetStr());
  m_iFlags &= ~kTextReapplying;
}

void cText::RebuildCharacters() {
  // TrueType characters need no clearing, because SetString gives each one in use a new font image
  // or none.
  if (m_pFace) return;
  for (uint32_t i = 0; i < m_iCapacity; ++i) {
    m_pSprites[i]->ClearAnimationFrames();
    m_pSprites[i]->SetImage(nullptr);
  }
}

void cText::Update(float seconds) {
  const uint32_t n = std::min(m_sText.GetLength(), m_iCapacity);
  for (uint32_t i = 0; i < n; ++i) m_pSprites[i]->Update(seconds);
}

uint32_t TextSerial(const cText* text) { return text->GetSerial(); }
void ImageDeletedForText(cText* text, cImage* image) { text->ImageDeleted(image); }
int GetDrawDepth(cText* text) { return text->GetDepth(); }
void DrawEntry(cText* text) { text->Draw(); }

}  // namespace zyr
