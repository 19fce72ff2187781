// cEditBox: construction, the settings, the layout of its parts, the hit test and the focus.
#include "input/ceditbox.h"

#include <algorithm>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "input/input.h"
#include "core/newstring.h"
#include "core/platformhooks.h"
#include "core/registries.h"
#include "input/textinput.h"
#include "zyr.h"

namespace zyr {

cEditBox* cEditBox::s_pCurrent = nullptr;

namespace {

// Shared by every box, made with the first one.
cImage* defaultFontImage = nullptr;

cSprite* PartSprite(uint32_t red, uint32_t green, uint32_t blue) {
  cSprite* sprite = new cSprite;
  sprite->SetColor(red, green, blue, 255);
  return sprite;
}

}  // namespace

cEditBox::cEditBox()
    : m_pCursor(PartSprite(102, 213, 255)),
      m_pBorder(PartSprite(190, 190, 190)),
      m_pBackground(PartSprite(255, 255, 255)),
      m_pText(new cText(30)) {
  InstallTextEditing();
  if (!defaultFontImage) defaultFontImage = new cImage("/Arial.png");
  m_pText->SetColor(0, 0, 0, 255);
  m_pText->SetSize(m_fTextSize);
  ApplyCursorWidth();
  if (cText::GetTrueTypeDefault()) {
    m_iFlags |= kEditBoxTrueType;
    m_pText->SetFont(nullptr);
  } else {
    m_pText->SetFontImage(defaultFontImage);
  }
  Reposition();
}

cEditBox::~cEditBox() {
  if (s_pCurrent == this) {
    m_iFlags &= ~kEditBoxFocus;
    PlatformHideKeyboard();
    s_pCurrent = nullptr;
  }
  delete m_pCursor;
  delete m_pBorder;
  delete m_pBackground;
  delete m_pText;
}

// At least one display pixel wide.
void cEditBox::ApplyCursorWidth() {
  const DisplayState& d = GetDisplayState();
  const float pixel = d.viewportWidth > 0 ? float(d.virtualWidth) / d.viewportWidth : 0;
  m_pCursor->SetSize(std::max(pixel, m_fTextSize / 25), m_fTextSize);
}

void cEditBox::ApplyWrapWidth() { m_pText->SetMaxWidth(Wraps() ? m_fWidth - m_fTextSize / 5 : 0); }

void cEditBox::Reposition() {
  const float b = m_fBorder, s = m_fTextSize;
  m_pBorder->SetSize(m_fWidth + 2 * b, m_fHeight + 2 * b);
  m_pBorder->SetPosition(m_fX - b, m_fY - b);
  m_pBackground->SetSize(m_fWidth, m_fHeight);
  m_pBackground->SetPosition(m_fX, m_fY);
  m_pText->SetPosition(m_fX + s / 10, m_fY + s / 10);
  if (!(m_iFlags & kEditBoxTrueType)) m_pText->SetSpacing(s / 10);
}

void cEditBox::SetPosition(float x, float y) {
  m_fX = x;
  m_fY = y;
  Reposition();
}

void cEditBox::SetSize(float width, float height) {
  m_fWidth = width;
  m_fHeight = height;
  if (height < 1.2f * m_fTextSize) {
    m_fTextSize = std::max(0.8f * height, 0.0f);
    m_pText->SetSize(m_fTextSize);
    ApplyCursorWidth();
  }
  Reposition();
  ApplyWrapWidth();
}

void cEditBox::SetBorderSize(float size) {
  m_fBorder = std::max(size, 0.0f);
  Reposition();
}

void cEditBox::SetTextSize(float size) {
  float s = std::max(size, 0.0f);
  if (1.2f * s > m_fHeight) s = 0.8f * m_fHeight;
  m_fTextSize = s;
  m_pText->SetSize(s);
  ApplyCursorWidth();
  Reposition();
  ApplyWrapWidth();
}

void cEditBox::SetText(const char* text) {
  m_sText.SetStr(text);
  m_iCursor = int(m_sText.GetLength());
  m_pText->SetPosition(m_fX + m_fTextSize / 10, m_fY + m_fTextSize / 10);
  if (HasFocus()) PlatformChangeTextInput(m_sText.GetStr());
}

char* cEditBox::GetText() const { return NewString(m_sText.GetStr()); }

uint32_t cEditBox::GetLines() const { return m_pText->GetLines(); }

void cEditBox::SetCursorPosition(int index) { m_iCursor = std::clamp(index, 0, int(m_sText.GetLength())); }

void cEditBox::SetFocus(bool on) {
  if (!on) return LoseFocus();
  m_iFlags |= kEditBoxFocus;
  if (s_pCurrent != this) {
    PlatformShowKeyboard();
    s_pCurrent = this;
  }
}

void cEditBox::LoseFocus() {
  if (HasFocus()) m_bChanged = true;
  m_iFlags &= ~kEditBoxFocus;
  if (s_pCurrent == this) {
    PlatformHideKeyboard();
    s_pCurrent = nullptr;
  }
}

void cEditBox::SetVisible(bool on) { SetFlag(kEditBoxVisible, on); }
void cEditBox::SetActive(bool on) { SetFlag(kEditBoxActive, on); }

void cEditBox::SetMultiLine(bool on) {
  SetFlag(kEditBoxMultiLine, on);
  ApplyWrapWidth();
  m_pText->SetString(m_sText.GetStr());
}

void cEditBox::SetWrapMode(int mode) {
  m_iWrapMode = mode;
  ApplyWrapWidth();
}

void cEditBox::SetCursorBlinkTime(float seconds) { m_fBlinkTime = std::max(seconds, 0.0f); }

void cEditBox::SetCursorWidth(float width) { m_pCursor->SetSize(std::max(width, 0.0f), m_pCursor->GetHeight()); }

void cEditBox::SetCursorColor(uint32_t red, uint32_t green, uint32_t blue) { m_pCursor->SetColor(red, green, blue, 255); }
void cEditBox::SetTextColor(uint32_t red, uint32_t green, uint32_t blue) { m_pText->SetColor(red, green, blue, 255); }

void cEditBox::SetBackgroundColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  m_pBackground->SetColor(red, green, blue, alpha);
}

void cEditBox::SetBorderColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  m_pBorder->SetColor(red, green, blue, alpha);
}

void cEditBox::SetBackgroundImage(cImage* image) { m_pBackground->SetImage(image, false); }
void cEditBox::SetBorderImage(cImage* image) { m_pBorder->SetImage(image, false); }
void cEditBox::SetFont(cFont* font) { m_pText->SetFont(font); }
void cEditBox::SetFontImage(cImage* image) { m_pText->SetFontImage(image ? image : defaultFontImage); }

void cEditBox::SetExtendedFontImage(cImage* image) {
  SetFlag(kEditBoxExtendedImage, image != nullptr);
  m_pText->SetExtendedFontImage(image ? image : defaultFontImage);
}

void cEditBox::SetDepth(int depth) {
  m_iDepth = depth;
  m_pCursor->SetDepth(depth);
  m_pBorder->SetDepth(depth);
  m_pBackground->SetDepth(depth);
  m_pText->SetDepth(depth);
}

void cEditBox::FixToScreen(bool on) {
  SetFlag(kEditBoxFixed, on);
  m_pCursor->FixToScreen(on);
  m_pBorder->FixToScreen(on);
  m_pBackground->FixToScreen(on);
  m_pText->FixToScreen(on);
}

void cEditBox::SetScissor(float x1, float y1, float x2, float y2) {
  if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0) {
    m_fScissorX1 = m_fScissorY1 = m_fScissorX2 = m_fScissorY2 = 0;
    m_iFlags &= ~kEditBoxScissor;
    return;
  }
  m_fScissorX1 = std::min(x1, x2);
  m_fScissorX2 = std::max(x1, x2);
  m_fScissorY1 = std::min(y1, y2);
  m_fScissorY2 = std::max(y1, y2);
  m_iFlags |= kEditBoxScissor;
}

// Inside the border, and inside the scissor while one is set.
bool cEditBox::GetHitTest(float x, float y) const {
  float sx = x, sy = y;
  if (m_iFlags & kEditBoxFixed) {
    sx = WorldToScreenX(x);
    sy = WorldToScreenY(y);
  }
  const float left = m_pBorder->GetX(), top = m_pBorder->GetY();
  if (sx < left || sx > left + m_pBorder->GetWidth() || sy < top || sy > top + m_pBorder->GetHeight()) return false;
  if (!(m_iFlags & kEditBoxScissor)) return true;
  return sx >= m_fScissorX1 && sx <= m_fScissorX2 && sy >= m_fScissorY1 && sy <= m_fScissorY2;
}

void cEditBox::RestartBlink() {
  m_fBlinkCountdown = m_fBlinkTime;
  m_iCursorShown = 1;
}

void ClearEditBoxChanges() {
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) box->ClearChanged();
}

void UpdateEditBoxes() {
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) box->Update();
}

bool EditBoxPress(float x, float y, bool touch) {
  if (TextInputActive()) return false;
  cEditBox* previous = cEditBox::GetCurrent();
  cEditBox* hit = nullptr;
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) {
    if (box->GetVisible() && box->GetActive() && box->GetHitTest(x, y)) {
      hit = box;
      break;
    }
  }
  if (!touch) {
    for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext())
      if (box != hit) box->SetFocus(false);
  } else if (hit) {
    if (previous && previous != hit) previous->SetFocus(false);
  } else {
    for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) {
      if (box->HasFocus()) {
        box->SetFocus(false);
        break;
      }
    }
  }
  if (!hit) return false;
  hit->SetFocus(true);
  hit->SetCursorLocation(x, y);
  return true;
}

int GetDrawDepth(cEditBox* editBox) { return editBox->GetDepth(); }
void DrawEntry(cEditBox* editBox) { editBox->Draw(); }

}  // namespace zyr
