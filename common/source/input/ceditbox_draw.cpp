// cEditBox: drawing. Border and background, then the text scrolled to keep the cursor in view and
// clipped to the text area, then the blinking cursor.
#include <algorithm>

#include "input/ceditbox.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

// A rectangle in the box's units as pixels of the render target: left column, first row, width,
// height. False when it has no area.
bool cEditBox::ScissorToPixels(float x1, float y1, float x2, float y2, int& x, int& y, int& width,
                               int& height) const {
  // A box without the fixed flag keeps its rectangle in world units, so it goes through the view
  // first; a fixed box is already in screen units.
  if (!(m_iFlags & kEditBoxFixed)) {
    x1 = WorldToScreenX(x1), x2 = WorldToScreenX(x2);
    y1 = WorldToScreenY(y1), y2 = WorldToScreenY(y2);
  }
  const Renderer* renderer = GetRenderer();
  const bool invert = renderer && renderer->invertY;
  const bool toImage = GetDisplayState().renderingToImage;
  // Picks which edge becomes the first row. The row direction depends on the renderer's inverted
  // y, and for renderers that flip y for images it is the other way round while drawing to an
  // image.
  const bool bottomFirst = toImage && renderer && renderer->flipYForImages ? invert : !invert;
  x = ScreenToRenderX(x1);
  width = ScreenToRenderX(x2) - x;
  y = ScreenToRenderY(bottomFirst ? y2 : y1);
  height = ScreenToRenderY(bottomFirst ? y1 : y2) - y;
  // Edges that convert in the opposite order are swapped: a first row of 300 with a height of -20
  // becomes row 280 with a height of 20.
  if (height < 0) {
    y += height;
    height = -height;
  }
  return width > 0 && height > 0;
}

// Measures on the text object, whose character offsets are relative to its own position, so the
// result already includes any scrolling.
void cEditBox::CursorPoint(float& x, float& y) const {
  const cText* text = m_pText;
  const uint32_t count = text->GetLength();
  x = text->GetX();
  y = text->GetY();
  if (count == 0) return;
  if (uint32_t(m_iCursor) < count) {
    x += text->GetCharX(uint32_t(m_iCursor));
    y += text->GetCharY(uint32_t(m_iCursor));
  } else if (text->GetChar(count - 1) == '\n') {
    // After a final line break the cursor belongs at the left edge of the next line. Only the text
    // size is added here; Draw adds the line spacing when it places the sprite.
    y += text->GetCharY(count - 1) + text->GetSize();
  } else {
    x += text->GetCharX(count - 1) + text->GetCharWidth(count - 1);
    y += text->GetCharY(count - 1);
  }
}

void cEditBox::Draw() {
  if (!GetVisible()) return;
  const bool scissor = (m_iFlags & kEditBoxScissor) != 0;
  int px = 0, py = 0, pw = 0, ph = 0;
  if (scissor) ScissorToPixels(m_fScissorX1, m_fScissorY1, m_fScissorX2, m_fScissorY2, px, py, pw, ph);
  m_pBorder->SetScissorPixels(px, py, pw, ph);
  m_pBackground->SetScissorPixels(px, py, pw, ph);
  m_pBorder->Draw();
  m_pBackground->Draw();

  // The countdown runs for a visible box even without the focus. With a blink time of 0.6 the
  // cursor is shown for about 0.6 and hidden for as long.
  m_fBlinkCountdown -= GetFrameTime();
  if (m_fBlinkCountdown <= 0) {
    m_iCursorShown = 1 - m_iCursorShown;
    m_fBlinkCountdown = m_fBlinkTime;
  }

  float x1 = m_fX, y1 = m_fY, x2 = m_fX + m_fWidth, y2 = m_fY + m_fHeight;
  // The text and cursor are clipped to the overlap of box and scissor: a box from 100 to 250 with
  // a scissor from 120 to 200 leaves 120 to 200. With no overlap the rest, scrolling included, is
  // skipped.
  if (scissor) {
    if (x2 < m_fScissorX1 || x1 > m_fScissorX2 || y2 < m_fScissorY1 || y1 > m_fScissorY2) return;
    x1 = std::max(x1, m_fScissorX1), x2 = std::min(x2, m_fScissorX2);
    y1 = std::max(y1, m_fScissorY1), y2 = std::min(y2, m_fScissorY2);
  }
  if (!ScissorToPixels(x1, y1, x2, y2, px, py, pw, ph)) return;
  m_pText->SetScissorPixels(px, py, pw, ph);
  m_pCursor->SetScissorPixels(px, py, pw, ph);

  // Scrolling keeps the cursor inside the text area.
  float cx, cy;
  CursorPoint(cx, cy);
  const float s = m_fTextSize;
  if (Wraps()) {
    // Wrapped text scrolls only vertically, with a tenth of the text size to spare. At size 20 and
    // a box bottom of 100, a cursor at 90 overshoots by 10, so the text moves up by 12.
    if (cy + s > m_fY + m_fHeight) m_pText->SetY(m_pText->GetY() - ((cy + s) - (m_fY + m_fHeight) + s / 10));
    else if (cy < m_fY) m_pText->SetY(m_pText->GetY() + (m_fY - cy) + s / 10);
  } else {
    // The margin is one text size, but half the width in a narrow box; otherwise the left and
    // right margins would overlap and the text could be pushed to and fro. Scrolling back right
    // stops at a tenth of the text size from the left edge.
    const float margin = 2 * s > m_fWidth ? m_fWidth / 2 : s;
    if (cx + margin > m_fX + m_fWidth) m_pText->SetX(m_pText->GetX() - ((cx + margin) - (m_fX + m_fWidth)));
    else if (cx < m_fX + margin) m_pText->SetX(std::min(m_fX + s / 10, m_pText->GetX() + (m_fX + margin - cx)));
  }

  // The mask has one character for each in m_sText, so m_iCursor is a valid index into either
  // string.
  if (m_iFlags & kEditBoxPassword) {
    m_sMask.ClearTemp();
    for (uint32_t i = 0; i < m_sText.GetLength(); ++i) m_sMask.AppendAscii(uint32_t('*'));
    m_pText->SetString(m_sMask.GetStr());
  } else {
    m_pText->SetString(m_sText.GetStr());
  }
  m_pText->Draw();

  if (!m_iCursorShown || !HasFocus() || !GetActive()) return;
  const cText* text = m_pText;
  const uint32_t count = text->GetLength();
  // Measured again, because the scrolling and the new string may have moved the point.
  CursorPoint(cx, cy);
  if (uint32_t(m_iCursor) < count) cx -= s / 20;
  else if (count && text->GetChar(count - 1) == '\n') cy += text->GetLineSpacing();
  // Update reads this position back for the up, down, home and end keys, so it serves as more than
  // a place to draw.
  m_pCursor->SetPosition(cx, cy);
  m_pCursor->Draw();
}

}  // namespace zyr
