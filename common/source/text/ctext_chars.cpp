// cText: the settings of single characters, relative to the text's requested position.
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "zyr.h"

namespace zyr {

// Reads and changes single characters directly on their sprites, with positions relative to the
// requested position m_fX, m_fY. The setters add the glyph's own offset and the getters take it
// off again: with m_fX 100 and an offset of 2, SetCharX of 5 puts the sprite at 107 and GetCharX
// gives 5. Positions and angles set here last until the next Layout, which overwrites them for the
// characters of the string.
void cText::SetCharX(uint32_t index, float x) {
  if (index < m_iCapacity) m_pSprites[index]->SetX(x + m_fX + GlyphLeft(index));
}

void cText::SetCharY(uint32_t index, float y) {
  if (index < m_iCapacity) m_pSprites[index]->SetY(y + m_fY + GlyphTop(index));
}

void cText::SetCharPosition(uint32_t index, float x, float y) {
  if (index < m_iCapacity) m_pSprites[index]->SetPosition(x + m_fX + GlyphLeft(index), y + m_fY + GlyphTop(index));
}

// In a snapping text the first character need not give 0: with m_fX 10.1 and the origin snapped to
// 10, the result is -0.1.
float cText::GetCharX(uint32_t index) const {
  return index < m_iCapacity ? m_pSprites[index]->GetX() - m_fX - GlyphLeft(index) : 0;
}

float cText::GetCharY(uint32_t index) const {
  return index < m_iCapacity ? m_pSprites[index]->GetY() - m_fY - GlyphTop(index) : 0;
}

// This is the step to the next character without m_fSpacing, not the width of the visible glyph.
float cText::GetCharWidth(uint32_t index) const { return index < m_iCapacity ? Advance(index) : 0; }

void cText::SetCharAngle(uint32_t index, float degrees) {
  if (index < m_iCapacity) m_pSprites[index]->SetAngle(degrees);
}

void cText::SetCharAngleRad(uint32_t index, float radians) {
  if (index < m_iCapacity) m_pSprites[index]->SetAngleRad(radians);
}

void cText::SetCharColor(uint32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (index < m_iCapacity) m_pSprites[index]->SetColor(red, green, blue, alpha);
}

void cText::SetCharRed(uint32_t index, uint32_t value) {
  if (index < m_iCapacity) m_pSprites[index]->SetRed(value);
}

void cText::SetCharGreen(uint32_t index, uint32_t value) {
  if (index < m_iCapacity) m_pSprites[index]->SetGreen(value);
}

void cText::SetCharBlue(uint32_t index, uint32_t value) {
  if (index < m_iCapacity) m_pSprites[index]->SetBlue(value);
}

void cText::SetCharAlpha(uint32_t index, uint32_t value) {
  if (index < m_iCapacity) m_pSprites[index]->SetAlpha(value);
}

// The sprite holds channels as 0 to 1, so 0.2 comes back as 51.
uint32_t cText::GetCharRed(uint32_t index) const {
  return index < m_iCapacity ? uint32_t(Round(m_pSprites[index]->GetRed() * 255)) : 0;
}

uint32_t cText::GetCharGreen(uint32_t index) const {
  return index < m_iCapacity ? uint32_t(Round(m_pSprites[index]->GetGreen() * 255)) : 0;
}

uint32_t cText::GetCharBlue(uint32_t index) const {
  return index < m_iCapacity ? uint32_t(Round(m_pSprites[index]->GetBlue() * 255)) : 0;
}

uint32_t cText::GetCharAlpha(uint32_t index) const {
  return index < m_iCapacity ? uint32_t(Round(m_pSprites[index]->GetAlpha() * 255)) : 0;
}

// The factor is 180 / pi, so a quarter turn of 1.5708 radians gives about 90.
float cText::GetCharAngle(uint32_t index) const {
  return index < m_iCapacity ? m_pSprites[index]->GetAngleRad() * 57.295776f : 0;
}

float cText::GetCharAngleRad(uint32_t index) const {
  return index < m_iCapacity ? m_pSprites[index]->GetAngleRad() : 0;
}

}  // namespace zyr
