// cText: placing the characters in lines, moving a laid-out text and the hit test.
#include <algorithm>
#include <cmath>

#include "text/cfont.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "zyr.h"

namespace zyr {

// Measures characters, breaks them into lines and places their sprites, then keeps the block
// movable without a new layout. Layout derives the origin from the requested position, finds each
// line's end and start, and leaves the sprites to PlaceLine and PlaceCharacter, which step by
// Advance plus spacing. The position setters only shift the sprites by the distance from the
// origin, so m_fOriginX and m_fOriginY must always describe where the block now stands. The hit
// test uses the totals that Layout stored.
float cText::Advance(uint32_t index) const {
  const cSprite* sprite = m_pSprites[index];
  if (const cFontImage* glyph = sprite->GetFontImage()) return glyph->GetAdvance() * m_fGlyphScale;
  return sprite->GetWidth();
}

float cText::GlyphLeft(uint32_t index) const {
  const cFontImage* glyph = m_pSprites[index]->GetFontImage();
  return glyph ? glyph->GetOffsetX() * m_fGlyphScale : 0;
}

float cText::GlyphTop(uint32_t index) const {
  const cFontImage* glyph = m_pSprites[index]->GetFontImage();
  return glyph ? glyph->GetOffsetY() * m_fGlyphScale : 0;
}

// The top-left corner of a character at line position x on the line whose top is top; a
// rotated block turns rigidly about the origin.
void cText::PlaceCharacter(uint32_t index, float x, float top, float sine, float cosine) {
  cSprite* sprite = m_pSprites[index];
  if (sine == 0 && cosine == 1) {
    sprite->SetPosition(m_fOriginX + x + GlyphLeft(index), top + GlyphTop(index));
    return;
  }
  const float aspect = GetDisplayState().physicsAspect;
  // Sprite offsets are added before the turn and removed after it, so that the offset point is
  // what turns about the origin and SetPosition still receives the corner.
  const float ox = sprite->GetOffsetX(), oy = sprite->GetOffsetY();
  const float u = x + GlyphLeft(index) + ox;
  const float v = (top - m_fOriginY) + GlyphTop(index) + oy;
  // The aspect factors make up for units of different length in x and y; without them a turned
  // line would be stretched.
  sprite->SetPosition(m_fOriginX + u * cosine - v * sine / aspect - ox, m_fOriginY + u * sine * aspect + v * cosine - oy);
}

void cText::PlaceLine(uint32_t first, uint32_t last, float startX, float top, float sine, float cosine) {
  float x = startX;
  for (uint32_t k = first; k <= last; ++k) {
    PlaceCharacter(k, x, top, sine, cosine);
    x += Advance(k) + m_fSpacing;
  }
}

void cText::Layout() {
  if (m_iFlags & kTextSnap) {
    const float rx = DeviceToScreenRatioX(), ry = DeviceToScreenRatioY();
    m_fOriginX = float(Round(m_fX / rx)) * rx;
    m_fOriginY = float(Round(m_fY / ry)) * ry;
  } else {
    m_fOriginX = m_fX;
    m_fOriginY = m_fY;
  }
  m_iLines = 1;
  m_fTotalWidth = m_fTotalHeight = 0;
  // An angle of 0 gives exactly 0 and 1, which PlaceCharacter tests for to skip the rotation.
  const float sine = m_fAngle != 0 ? std::sin(m_fAngle) : 0;
  const float cosine = m_fAngle != 0 ? std::cos(m_fAngle) : 1;
  m_iAlignment = std::clamp(m_iAlignment, 0, 2);

  const uint32_t n = std::min(m_sText.GetLength(), m_iCapacity);
  const float M = m_fMaxWidth;
  float top = m_fOriginY;
  uint32_t i = 0, j = 0;
  int64_t lastSpace = -1;
  float h = n ? Advance(0) : 0;  // characters i..j+1 with their spacings
  float running = 0;             // centre and right alignment: advances of the line so far
  while (j < n) {
    if (j + 1 < n) h += Advance(j + 1) + m_fSpacing;
    if (m_pCodes[j] == 32) lastSpace = j;
    // h already includes the next character, so the line ends before it overflows. With advances
    // of 10, no spacing and a width of 25, h is 20 at j = 0 and 30 at j = 1, and the line ends
    // after two characters.
    const bool wrap = (M > 0 && h > M) || (M < 0 && float(j - i) > -M);
    // Go back to the last space, so that the word after it moves to the next line whole. A newline
    // at j ends the line where it is, and a space at the very start of the line does not count.
    if (wrap && m_pCodes[j] != 10 && lastSpace > int64_t(i)) j = uint32_t(lastSpace);
    if (m_pCodes[j] != 10 && !wrap) {
      running += Advance(j) + m_fSpacing;
      ++j;
      continue;
    }
    float width = 0;
    for (uint32_t k = i; k <= j; ++k) width += Advance(k) + m_fSpacing;
    // Spacing goes between characters, so the one after the last is taken off.
    if (width > 0) width -= m_fSpacing;
    m_fTotalWidth = std::max(m_fTotalWidth, width);
    // A trailing newline or space counts in the width but not in centring or right alignment.
    const bool trailing = m_pCodes[j] == 10 || m_pCodes[j] == 32;
    float start = 0;
    // Three characters of 10, the last a space, have width 30 and start at -15 + 5 = -10, so the
    // visible 20 units are centred on the origin.
    if (m_iAlignment == 1) start = -width / 2 + (trailing ? (Advance(j) + m_fSpacing) / 2 : 0);
    else if (m_iAlignment == 2) start = -width + (trailing ? Advance(j) + m_fSpacing : 0);
    PlaceLine(i, j, start, top, sine, cosine);
    top += m_fSize + m_fLineSpacing;
    ++m_iLines;
    // The next line starts after j, so each break uses up at least one character and the loop ends
    // even if one character is wider than the limit.
    i = j = j + 1;
    lastSpace = -1;
    running = 0;
    h = j < n ? Advance(j) : 0;
  }

  bool lastLine = false;
  if (m_iAlignment == 0 && i < n) {
    float x = 0;
    for (uint32_t k = i; k < n; ++k) {
      PlaceCharacter(k, x, top, sine, cosine);
      x += Advance(k) + m_fSpacing;
    }
    m_fTotalWidth = std::max(m_fTotalWidth, x - m_fSpacing);
    // The last line has not advanced top, which is why the height below adds m_fSize for it.
    lastLine = true;
  } else if (m_iAlignment != 0 && running > 0) {
    const float width = running - m_fSpacing;
    m_fTotalWidth = std::max(m_fTotalWidth, width);
    PlaceLine(i, n - 1, m_iAlignment == 1 ? -width / 2 : -width, top, sine, cosine);
    lastLine = true;
  }
  // Two lines of size 4 with line spacing 1 have height 5 + 4 = 9. If a newline ends the second,
  // top has moved by 10 and the surplus spacing is taken off, again 9.
  m_fTotalHeight = lastLine ? top - m_fOriginY + m_fSize : top - m_fOriginY - m_fLineSpacing;
  // The angle goes to the whole capacity, and it replaces angles set for single characters.
  for (uint32_t k = 0; k < m_iCapacity; ++k) m_pSprites[k]->SetAngleRad(m_fAngle);
}

void cText::SetAlignment(int mode) {
  m_iAlignment = std::clamp(mode, 0, 2);
  Layout();
}

void cText::SetAngle(float degrees) { SetAngleRad(degrees * 3.14159265f / 180.0f); }

void cText::SetAngleRad(float radians) {
  m_fAngle = radians;
  Layout();
}

void cText::SetSpacing(float spacing) {
  m_fSpacing = spacing;
  Layout();
}

void cText::SetLineSpacing(float spacing) {
  m_fLineSpacing = spacing;
  Layout();
}

void cText::SetMaxWidth(float width) {
  m_fMaxWidth = width;
  Layout();
}

void cText::SetPosition(float x, float y) {
  m_fX = x;
  m_fY = y;
  // Measured from the origin, not from the previous m_fX, so a part of a pixel left over by
  // snapping is made up later.
  MoveCharacters(x - m_fOriginX, y - m_fOriginY);
}

void cText::SetX(float x) {
  m_fX = x;
  MoveCharacters(x - m_fOriginX, 0);
}

void cText::SetY(float y) {
  m_fY = y;
  MoveCharacters(0, y - m_fOriginY);
}

// Snapping texts move in whole device pixels; the rest waits for a later move, which is always
// measured from the origin.
void cText::MoveCharacters(float dx, float dy) {
  if (m_iFlags & kTextSnap) {
    const float rx = DeviceToScreenRatioX(), ry = DeviceToScreenRatioY();
    // With pixels 0.25 wide and the origin at 10, a move to 10.1 rounds to 0 and is held back; a
    // following move to 10.2 is 0.8 pixels and shifts by 0.25.
    dx = float(Round(dx / rx)) * rx;
    dy = float(Round(dy / ry)) * ry;
    if (dx == 0 && dy == 0) return;
  }
  m_fOriginX += dx;
  m_fOriginY += dy;
  for (uint32_t k = 0; k < m_iCapacity; ++k) {
    cSprite* sprite = m_pSprites[k];
    sprite->SetPosition(sprite->GetX() + dx, sprite->GetY() + dy);
  }
}

// The unrotated block at the requested position; edges do not hit.
bool cText::GetHitTest(float x, float y) const {
  if (m_iFixed) {
    x = WorldToScreenX(x);
    y = WorldToScreenY(y);
  }
  // Four zeros mean that no scissor is set.
  if (m_fScissorX1 != 0 || m_fScissorY1 != 0 || m_fScissorX2 != 0 || m_fScissorY2 != 0) {
    if (x < m_fScissorX1 || x > m_fScissorX2 || y < m_fScissorY1 || y > m_fScissorY2) return false;
  }
  float px = x - m_fX;
  // The position is the centre or right end of the line here, so px is shifted to count from the
  // left edge. A centred text of width 20 at 50 gives px 5 for x = 45, a hit.
  if (m_iAlignment == 1) px += m_fTotalWidth / 2;
  else if (m_iAlignment == 2) px += m_fTotalWidth;
  const float py = y - m_fY;
  return px > 0 && px < m_fTotalWidth && py > 0 && py < m_fTotalHeight;
}

}  // namespace zyr
