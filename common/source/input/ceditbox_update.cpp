// cEditBox: the keyboard's editing of a focused box, once a frame, and the cursor placed from a
// point.
#include <algorithm>

#include "input/ceditbox.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "input/keyrepeat.h"
#include "core/platformhooks.h"
#include "input/textinput.h"
#include "zyr.h"

namespace zyr {
namespace {

// Shared by every box.
KeyRepeat backspace, del, left, right, up, down;

}  // namespace

// A cursor at or past the end appends, otherwise the character goes in before the cursor's one.
// The cursor is then limited to the length, so it stays valid even if the string did not grow.
void cEditBox::Insert(uint32_t codePoint) {
  if (uint32_t(m_iCursor) >= m_sText.GetLength()) m_sText.AppendUnicode(codePoint);
  else m_sText.InsertCharAt(uint32_t(m_iCursor), codePoint);
  m_iCursor = std::min(m_iCursor + 1, int(m_sText.GetLength()));
}

// The keys change m_sText and m_iCursor, while the text object gets the new string only near the
// end. Line counts and character positions read before that come from the string it held when the
// call began.
void cEditBox::Update() {
  constexpr uint32_t kShown = kEditBoxVisible | kEditBoxActive | kEditBoxFocus;
  if ((m_iFlags & kShown) != kShown || PlatformUsesNativeTextInput()) return;
  const bool multiLine = (m_iFlags & kEditBoxMultiLine) != 0;
  const auto underCharLimit = [this] { return m_iMaxChars == 0 || m_sText.GetLength() < m_iMaxChars; };

  if (CharTypedSinceUpdate()) {
    // A typed character is accepted on the last allowed line, but a line break needs a line to
    // spare: with a limit of 3 and 3 lines, a letter goes in and Enter adds nothing. A letter that
    // wraps onto a fourth line is dealt with by the trimming below.
    if (underCharLimit() && (m_iMaxLines == 0 || m_pText->GetLines() <= m_iMaxLines)) Insert(LastTypedChar());
    RestartBlink();
  }
  if (GetRawKeyPressed(kKeyEnter)) {
    if (multiLine) {
      if (underCharLimit() && (m_iMaxLines == 0 || m_pText->GetLines() < m_iMaxLines)) Insert('\n');
      RestartBlink();
    } else {
      LoseFocus();
    }
  }
  if (GetRawKeyPressed(kKeyEscape)) LoseFocus();
  if (backspace.Fires(kKeyBackspace)) {
    // The cursor steps back before the deletion: from 5 it moves to 4 and character 4 goes.
    if (m_iCursor > 0) m_sText.DeleteCharAt(uint32_t(--m_iCursor));
    RestartBlink();
  }
  if (del.Fires(kKeyDelete) && uint32_t(m_iCursor) < m_sText.GetLength()) m_sText.DeleteCharAt(uint32_t(m_iCursor));
  if (left.Fires(kKeyLeft)) {
    m_iCursor = std::max(m_iCursor - 1, 0);
    RestartBlink();
  }
  if (right.Fires(kKeyRight)) {
    m_iCursor = std::min(m_iCursor + 1, int(m_sText.GetLength()));
    RestartBlink();
  }
  const float size = m_pText->GetSize(), lineSpacing = m_pText->GetLineSpacing();
  if (up.Fires(kKeyUp)) {
    // Aims at the middle of the line above. With size 20 and spacing 4 that is 14 above the
    // cursor's top, as the previous line spans 24 to 4 above it.
    SetCursorLocation(m_pCursor->GetX(), m_pCursor->GetY() - (0.5f * size + lineSpacing));
    RestartBlink();
  }
  if (down.Fires(kKeyDown)) {
    // The middle of the line below: with the same numbers 34 down, since that line spans 24 to 44.
    SetCursorLocation(m_pCursor->GetX(), m_pCursor->GetY() + (1.5f * size + lineSpacing));
    RestartBlink();
  }
  if (GetRawKeyPressed(kKeyEnd)) {
    // The large x offset lies beyond the line's end, so the column search runs to it; half the
    // text size keeps the point within the current line.
    if (multiLine) SetCursorLocation(m_pCursor->GetX() + 10000, m_pCursor->GetY() + 0.5f * size);
    else m_iCursor = int(m_sText.GetLength());
    RestartBlink();
  }
  if (GetRawKeyPressed(kKeyHome)) {
    if (multiLine) SetCursorLocation(m_pCursor->GetX() - 10000, m_pCursor->GetY() + 0.5f * size);
    else m_iCursor = 0;
    RestartBlink();
  }

  // Without a TrueType font or an extended image only ASCII characters are kept. The flag limits
  // the warning to one per box.
  if (!(m_iFlags & (kEditBoxTrueType | kEditBoxExtendedImage))) {
    const uint32_t before = m_sText.GetLength();
    m_sText.StripNonAscii();
    if (m_sText.GetLength() != before && !(m_iFlags & kEditBoxWarned)) {
      m_iFlags |= kEditBoxWarned;
      Message("This edit box does not support extended characters, use SetEditBoxExtendedFontImage to add this");
    }
  }
  m_pText->SetString(m_sText.GetStr());
  // The line count comes from the text object, so it needs the shortened string before each new
  // test. A limit of 0 means no limit and must not enter the loop.
  while (m_iMaxLines != 0 && m_pText->GetLines() > m_iMaxLines) {
    m_sText.Trunc(1);
    m_pText->SetString(m_sText.GetStr());
  }
  PlatformEditBoxChanged();
}

// Finds the row first, then the column in it, from the text object's layout. A point below the
// last row puts the cursor at the end of the text.
void cEditBox::SetCursorLocation(float px, float py) {
  if (m_iFlags & kEditBoxFixed) {
    px = WorldToScreenX(px);
    py = WorldToScreenY(py);
  }
  const cText* text = m_pText;
  const float tx = text->GetX(), ty = text->GetY();
  const float h = text->GetSize() + text->GetLineSpacing();
  const uint32_t count = text->GetLength();
  uint32_t i = 0;
  float bottom = h;
  if (py > ty + h) {
    for (; i < count; ++i) {
      // A character lower than the current row's bottom, less a tenth of a row for rounding,
      // starts a new row. With rows of 24 and the text at 100, a point at 130 stops at the first
      // character with offset 24, as that row ends at 148.
      if (text->GetCharY(i) > bottom - 0.1f * h) {
        bottom += h;
        if (ty + bottom > py) break;
      }
    }
  }
  for (; i < count; ++i) {
    if (text->GetChar(i) == '\n') break;
    if (text->GetCharY(i) > bottom - 0.1f * h) {
      --i;
      break;
    }
    const float charX = text->GetCharX(i), width = text->GetCharWidth(i);
    if (tx + charX + width > px) {
      // The nearer side of the character wins: for one at 40 with width 10, a point at 44 puts the
      // cursor before it and one at 46 after it.
      if (px - tx - charX > 0.5f * width) ++i;
      break;
    }
  }
  m_iCursor = std::clamp(int(i), 0, int(count));
  RestartBlink();
  PlatformEditBoxCursorMoved();
}

}  // namespace zyr
