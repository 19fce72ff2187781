// cEditBox: a single- or multi-line text field that the engine draws and edits: a border, a
// background, a text and a blinking cursor, drawn as one entry of the draw list at the box's
// depth. The keyboard edits the boxes with the focus; a press on a box gives it the focus and
// places the cursor. No selection, clipboard or undo. Main thread only.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cFont;
class cImage;
class cSprite;
class cText;

enum cEditBoxFlag : uint32_t {
  kEditBoxTrueType = 0x1,  // given the default TrueType font at creation
  kEditBoxScissor = 0x2,
  kEditBoxVisible = 0x4,
  kEditBoxFocus = 0x8,
  kEditBoxActive = 0x20,
  kEditBoxMultiLine = 0x40,
  kEditBoxFixed = 0x80,
  kEditBoxPassword = 0x100,
  kEditBoxAlternateInput = 0x200,
  kEditBoxExtendedImage = 0x400,
  kEditBoxWarned = 0x800,  // the extended-characters warning was given
};

class cEditBox {
 public:
  cEditBox();
  ~cEditBox();
  cEditBox(const cEditBox&) = delete;
  cEditBox& operator=(const cEditBox&) = delete;

  void SetID(uint32_t id) { m_iID = id; }
  void SetPosition(float x, float y);
  void SetSize(float width, float height);
  void SetBorderSize(float size);
  void SetTextSize(float size);
  void SetText(const char* text);
  char* GetText() const;
  void SetCursorPosition(int index);
  void SetCursorLocation(float x, float y);
  void SetFocus(bool on);
  void SetVisible(bool on);
  void SetActive(bool on);
  void SetMultiLine(bool on);
  void SetWrapMode(int mode);
  void SetMaxChars(uint32_t count) { m_iMaxChars = count; }
  void SetMaxLines(uint32_t count) { m_iMaxLines = count; }
  void SetInputType(int type) { m_iInputType = type; }
  void SetPasswordMode(bool on) { SetFlag(kEditBoxPassword, on); }
  void SetAlternateInput(bool on) { SetFlag(kEditBoxAlternateInput, on); }
  void SetCursorBlinkTime(float seconds);
  void SetCursorWidth(float width);
  void SetCursorColor(uint32_t red, uint32_t green, uint32_t blue);
  void SetTextColor(uint32_t red, uint32_t green, uint32_t blue);
  void SetBackgroundColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void SetBorderColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
  void SetBackgroundImage(cImage* image);
  void SetBorderImage(cImage* image);
  void SetFont(cFont* font);
  void SetFontImage(cImage* image);
  void SetExtendedFontImage(cImage* image);
  void SetDepth(int depth);
  void FixToScreen(bool on);
  void SetScissor(float x1, float y1, float x2, float y2);
  bool GetHitTest(float x, float y) const;
  void Reposition();
  // The keyboard's editing, once a frame (ceditbox_update.cpp).
  void Update();
  // ceditbox_draw.cpp.
  void Draw();

  void ClearChanged() { m_bChanged = false; }

  uint32_t GetID() const { return m_iID; }
  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  float GetBorderSize() const { return m_fBorder; }
  int GetDepth() const { return m_iDepth; }
  float GetTextSize() const { return m_fTextSize; }
  const ZYRString& GetString() const { return m_sText; }
  int GetCursor() const { return m_iCursor; }
  uint32_t GetFlags() const { return m_iFlags; }
  bool GetChanged() const { return m_bChanged; }
  bool HasFocus() const { return (m_iFlags & kEditBoxFocus) != 0; }
  bool GetVisible() const { return (m_iFlags & kEditBoxVisible) != 0; }
  bool GetActive() const { return (m_iFlags & kEditBoxActive) != 0; }
  bool GetCursorShown() const { return m_iCursorShown != 0; }
  uint32_t GetLines() const;
  const cText* GetTextObject() const { return m_pText; }
  const cSprite* GetCursorSprite() const { return m_pCursor; }
  const cSprite* GetBorderSprite() const { return m_pBorder; }
  const cSprite* GetBackgroundSprite() const { return m_pBackground; }

  // The box that last took the focus, or null.
  static cEditBox* GetCurrent() { return s_pCurrent; }

 private:
  void SetFlag(uint32_t flag, bool on) { m_iFlags = on ? m_iFlags | flag : m_iFlags & ~flag; }
  void ApplyCursorWidth();
  void ApplyWrapWidth();
  bool Wraps() const { return (m_iFlags & kEditBoxMultiLine) || m_iWrapMode == 1; }
  void RestartBlink();
  void LoseFocus();
  void Insert(uint32_t codePoint);
  // The point before the cursor's character, or after the last one (ceditbox_draw.cpp).
  void CursorPoint(float& x, float& y) const;
  bool ScissorToPixels(float x1, float y1, float x2, float y2, int& x, int& y, int& width, int& height) const;

  uint32_t m_iID = 0;
  float m_fX = 0, m_fY = 0;
  int m_iDepth = 10;
  float m_fWidth = 150, m_fHeight = 18;
  float m_fBorder = 1;
  ZYRString m_sText;
  ZYRString m_sMask;  // the password mode's one "*" per character, kept between draws
  float m_fTextSize = 14.4f;
  int m_iWrapMode = 0;
  int m_iInputType = 0;
  bool m_bChanged = false;
  uint32_t m_iFlags = kEditBoxVisible | kEditBoxActive | kEditBoxAlternateInput;
  int m_iCursor = 0;
  float m_fBlinkCountdown = 0;
  float m_fBlinkTime = 0.6f;
  int m_iCursorShown = 1;
  uint32_t m_iMaxChars = 0;
  uint32_t m_iMaxLines = 0;
  float m_fScissorX1 = 0, m_fScissorY1 = 0, m_fScissorX2 = 0, m_fScissorY2 = 0;
  cSprite* m_pCursor;
  cSprite* m_pBorder;
  cSprite* m_pBackground;
  cText* m_pText;

  static cEditBox* s_pCurrent;
};

// The input update's share: first every box's changed flag is cleared, then (after the text
// input) every box's keyboard editing runs.
void ClearEditBoxChanges();
void UpdateEditBoxes();
// A press at a world point, by the mouse or a touch: true when a box took it.
bool EditBoxPress(float x, float y, bool touch);

// Deletes every edit box, taking it out of the draw list, and empties the edit-box registry
// (clean-up and master reset).
void DeleteAllEditBoxes();

}  // namespace zyr
