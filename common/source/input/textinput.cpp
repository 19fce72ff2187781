// The character buffer and the on-screen text input.
#include "input/textinput.h"

#include <algorithm>
#include <cstdlib>

#include "input/ceditbox.h"
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "input/input.h"
#include "input/keyrepeat.h"
#include "core/newstring.h"
#include "core/platformhooks.h"
#include "renderer.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

constexpr uint32_t kCharBufferBytes = 1024;
ZYRString charBuffer;
// A character counts as new while these two differ; UpdateTextEditing makes them equal again.
uint32_t lastChar = 0;
uint32_t previousChar = 0;

// State of the single text input. The text outlives the session, so it can be read after the input
// has closed. The box pointers are null until PlatformInitTextInput, and a null shown means
// editing works but nothing is drawn.
struct TextInput {
  bool active = false;
  // Copy of active from the start of the last editing step; the difference between the two marks
  // completion.
  bool activeLastFrame = false;
  bool cancelled = false;
  ZYRString text;
  int cursor = 0;
  // 0 means no limit.
  int maxChars = 0;
  ZYRString label;
  int cursorVisible = 1;
  float blinkTimer = 0;
  float blinkPeriod = 0.6f;
  KeyRepeat backspace, del, left, right;
  // The box.
  cSprite* background = nullptr;
  cSprite* frame = nullptr;
  cSprite* field = nullptr;
  cText* shown = nullptr;  // the text being edited, room for 30 characters
  cSprite* cursorSprite = nullptr;
  float boxX = 0, boxY = 0;
} input;

// The caller owns the sprite; DeleteTextInput frees the four made here.
cSprite* BoxSprite(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  cSprite* sprite = new cSprite;
  sprite->SetColor(red, green, blue, alpha);
  sprite->FixToScreen(true);
  return sprite;
}

// Virtual units per device pixel; 1 when the viewport has no size yet.
float UnitsPerPixelX() {
  const DisplayState& d = GetDisplayState();
  return d.viewportWidth > 0 ? float(d.virtualWidth) / d.viewportWidth : 1;
}
float UnitsPerPixelY() {
  const DisplayState& d = GetDisplayState();
  return d.viewportHeight > 0 ? float(d.virtualHeight) / d.viewportHeight : 1;
}

// Measures are given in device pixels and converted to virtual units. With a virtual size of 100 x
// 100 on a 1000 x 500 viewport, a is 0.1 and b 0.2: the field is 25 wide at x 37.5, and the frame
// 25.8 wide at 37.1, four pixels more on each side.
void LayOutBox() {
  const DisplayState& d = GetDisplayState();
  const float a = UnitsPerPixelX(), b = UnitsPerPixelY();
  const float vw = float(d.virtualWidth), vh = float(d.virtualHeight);
  const float e = std::min(vw, 250 * a), c = 22 * b;
  input.field->SetSize(e, c);
  input.field->SetPosition((vw - e) / 2, vh / 3);
  input.frame->SetSize(e + 8 * a, c + 8 * b);
  input.frame->SetPosition((vw - (e + 8 * a)) / 2, vh / 3 - 4 * b);
  input.boxX = (vw - e) / 2 + 3 * a;
  input.boxY = vh / 3 + 2 * b;
  input.cursorSprite->SetSize(2 * a, 18 * b);
  input.cursorSprite->SetPosition(input.boxX, input.boxY);
  input.shown->SetPosition(input.boxX, input.boxY);
}

void CoverScreen(cSprite* sprite) {
  const DisplayState& d = GetDisplayState();
  // Starts in the border so that the area outside the virtual screen is covered too: with a width
  // of 100 and a border of 10, x is -10 and the width 120.
  sprite->SetPosition(-d.borderVirtualX, -d.borderVirtualY);
  sprite->SetSize(float(d.virtualWidth) + 2 * d.borderVirtualX, float(d.virtualHeight) + 2 * d.borderVirtualY);
}

// Shows the cursor for a full period after an edit or move, so it does not blink out while the
// user is working.
void RestartBlink() {
  input.cursorVisible = 1;
  input.blinkTimer = input.blinkPeriod;
}

int TextLength() { return int(input.text.GetLength()); }

// Where the cursor stands: before its character, or after the last one.
float CursorX(const cText* text) {
  const int count = int(text->GetLength());
  // An empty text has no character to measure.
  if (count == 0) return text->GetX();
  if (input.cursor < count) return text->GetX() + text->GetCharX(uint32_t(input.cursor));
  // No character stands at the end position, so it is the last one's left edge plus its width.
  return text->GetX() + text->GetCharX(uint32_t(count - 1)) + text->GetCharWidth(uint32_t(count - 1));
}

bool Active() { return input.active; }

void UpdateTextEditing() {
  ClearEditBoxChanges();
  // Copied before the update below can end the input, so GetTextInputCompleted stays 1 until the
  // next update.
  input.activeLastFrame = input.active;
  PlatformUpdateTextInput();
  UpdateEditBoxes();
  // Must come last: the text input and the edit boxes both need to see the character as new.
  previousChar = lastChar;
}

}  // namespace

void InstallTextEditing() {
  InputHooks& hooks = GetInputHooks();
  hooks.textInputActive = Active;
  hooks.textInputPress = PlatformTextInputPress;
  hooks.updateTextEditing = UpdateTextEditing;
  hooks.editBoxPress = EditBoxPress;
}

uint32_t LastTypedChar() { return lastChar; }
bool CharTypedSinceUpdate() { return lastChar != previousChar; }

void CharDown(uint32_t codePoint) {
  // Drops control codes such as backspace and enter, which are handled as keys, and anything
  // beyond the Unicode range.
  if (codePoint < 32 || codePoint > 0x10FFFF) return;
  // Makes a repeated letter count as new. After an update both variables hold "a", and a second
  // "a" would otherwise look like no input; 0 can never equal an accepted character.
  previousChar = 0;
  lastChar = codePoint;
  // The size is checked before the append, so the last character accepted may carry the buffer
  // past the limit.
  if (charBuffer.GetNumBytes() < kCharBufferBytes) charBuffer.AppendUnicode(codePoint);
}

char* GetCharBuffer() {
  // Copied before the buffer is cleared; each call hands out only what was typed since the one
  // before.
  char* copy = NewString(charBuffer.GetStr());
  charBuffer.ClearTemp();
  return copy;
}

uint32_t GetCharBufferLength() { return charBuffer.GetNumBytes(); }
uint32_t GetLastChar() { return lastChar; }
uint32_t GetPrevLastChar() { return previousChar; }

void PlatformInitTextInput() {
  InstallTextEditing();
  // A repeated call installs the hooks again but keeps the existing box.
  if (input.background) return;
  input.background = BoxSprite(0, 0, 0, 128);
  input.frame = BoxSprite(190, 190, 190, 255);
  input.field = BoxSprite(255, 255, 255, 255);
  input.cursorSprite = BoxSprite(102, 213, 255, 255);
  input.shown = new cText(30);
  input.shown->SetColor(0, 0, 0, 255);
  input.shown->SetSpacing(0);
  input.shown->FixToScreen(true);
  input.shown->SetFont(nullptr);
  LayOutBox();
  CoverScreen(input.background);
}

void DeleteTextInput() {
  delete input.background;
  delete input.frame;
  delete input.field;
  delete input.cursorSprite;
  delete input.shown;
  // Null pointers let a later PlatformInitTextInput build the box again and make
  // PlatformDrawTextInput return early.
  input.background = input.frame = input.field = input.cursorSprite = nullptr;
  input.shown = nullptr;
  ResetTextInput();
}

void ResetTextInput() {
  PlatformStopTextInput();
  // The character limit, label and blink period are settings and are kept.
  input.active = input.activeLastFrame = input.cancelled = false;
  input.text.SetStr("");
  input.cursor = 0;
  charBuffer.ClearTemp();
  lastChar = previousChar = 0;
}

void PlatformStartTextInput(const char* initialText) {
  if (input.active) return;
  input.text.SetStr(initialText);
  input.cursor = TextLength();
  if (!input.shown) return;
  // Laid out on each start, because the viewport may have changed and drawing may have scrolled
  // the last text sideways.
  LayOutBox();
  input.shown->SetSize(20 * UnitsPerPixelY());
  input.shown->SetString(input.text.GetStr());
}

void PlatformChangeTextInput(const char* text) { input.text.SetStr(text); }

int PlatformTextInputPress(float, float) { return 1; }

void PlatformUpdateTextInput() {
  if (!input.active) return;
  if (CharTypedSinceUpdate()) {
    // A full text drops the character and only restarts the blink.
    if (input.maxChars != 0 && TextLength() >= input.maxChars) {
      RestartBlink();
    } else {
      input.text.InsertCharAt(uint32_t(input.cursor), lastChar);
      input.cursor = std::min(input.cursor + 1, TextLength());
    }
  }
  // Enter and Escape only clear active; the rest of this update still runs. With both pressed,
  // Escape comes second and the input counts as cancelled.
  if (GetRawKeyPressed(kKeyEnter)) {
    input.active = false;
    input.cancelled = false;
  }
  if (GetRawKeyPressed(kKeyEscape)) {
    input.text.SetStr("");
    input.cancelled = true;
    input.active = false;
    if (const uint32_t box = GetCurrentEditBox()) SetEditBoxFocus(box, 0);
  }
  // Escape and PlatformChangeTextInput can shorten the text without moving the cursor, so it is
  // brought back into range before the keys below use it.
  input.cursor = std::clamp(input.cursor, 0, TextLength());
  if (input.backspace.Fires(kKeyBackspace)) {
    // The cursor steps back first and then names the character to delete: at 3 in "abcd" it
    // becomes 2 and "c" goes.
    if (input.cursor > 0) input.text.DeleteCharAt(uint32_t(--input.cursor));
    RestartBlink();
  }
  // Fires is asked first, so the key's timer keeps running even at the end of the text. The cursor
  // stays, as the following characters move up to it.
  if (input.del.Fires(kKeyDelete) && input.cursor < TextLength()) input.text.DeleteCharAt(uint32_t(input.cursor));
  if (input.left.Fires(kKeyLeft)) {
    input.cursor = std::max(input.cursor - 1, 0);
    RestartBlink();
  }
  if (input.right.Fires(kKeyRight)) {
    input.cursor = std::min(input.cursor + 1, TextLength());
    RestartBlink();
  }
  if (GetRawKeyPressed(kKeyEnd)) {
    input.cursor = TextLength();
    RestartBlink();
  }
  if (GetRawKeyPressed(kKeyHome)) {
    input.cursor = 0;
    RestartBlink();
  }
}

void PlatformDrawTextInput() {
  if (!input.active || !input.shown) return;
  CoverScreen(input.background);
  input.background->Draw();
  input.frame->Draw();
  input.field->Draw();

  const Renderer* renderer = GetRenderer();
  const bool invert = renderer && renderer->invertY;
  const float left = input.field->GetX(), top = input.field->GetY();
  const float right = left + input.field->GetWidth(), bottom = top + input.field->GetHeight();
  const int x = ScreenToRenderX(left);
  const int y1 = ScreenToRenderY(invert ? top : bottom), y2 = ScreenToRenderY(invert ? bottom : top);
  const int width = ScreenToRenderX(right) - x;
  // The smaller edge and the absolute difference give a proper scissor box whichever way the
  // render y axis runs.
  const int y = std::min(y1, y2), height = std::abs(y2 - y1);
  cText* text = input.shown;
  text->SetScissorPixels(x, y, width, height);
  input.cursorSprite->SetScissorPixels(x, y, width, height);
  text->SetString(input.text.GetStr());

  const float margin = 2 * float(GetDisplayState().virtualHeight) / GetDisplayState().viewportHeight;
  const float cursorX = CursorX(text);
  // Scrolls the text just far enough to show the cursor. With right at 100, a margin of 1 and the
  // cursor at 105, the text moves left by 6 and the cursor lands on 99. On the left side the shift
  // stops at left + 1, so no gap opens before the text.
  if (cursorX + margin > right) text->SetPosition(text->GetX() - (cursorX + margin - right), text->GetY());
  else if (left + margin > cursorX)
    text->SetPosition(std::min(left + 1, text->GetX() + (left + margin - cursorX)), text->GetY());
  text->Draw();

  input.blinkTimer -= GetFrameTime();
  if (input.blinkTimer <= 0) {
    input.cursorVisible = 1 - input.cursorVisible;
    input.blinkTimer = input.blinkPeriod;
  }
  if (!input.cursorVisible) return;
  const int count = int(text->GetLength());
  // A cursor after the last character takes that character's row; an empty text uses index 0 and
  // no offset. CursorX is asked again below because scrolling may have moved the text.
  const uint32_t character = uint32_t(std::min(input.cursor, std::max(count - 1, 0)));
  input.cursorSprite->SetPosition(CursorX(text), text->GetY() + (count ? text->GetCharY(character) : 0));
  input.cursorSprite->Draw();
}

void StartTextInput() { StartTextInput(""); }

void StartTextInput(const char* initialText) {
  if (input.active) return;
  // Must run before active is set, since it returns at once when the input is already active.
  PlatformStartTextInput(initialText);
  // Setting activeLastFrame too lets a stop before the next update still count as completed.
  input.active = input.activeLastFrame = true;
  input.cancelled = false;
}

void StopTextInput() {
  PlatformStopTextInput();
  input.active = false;
}

char* GetTextInput() { return NewString(input.text.GetStr()); }

uint32_t GetTextInput(ZYRString& out) {
  out.SetStr(input.text);
  return out.GetNumBytes();
}

// Also 1 after Escape; GetTextInputCancelled tells the two endings apart.
int GetTextInputCompleted() { return input.activeLastFrame && !input.active ? 1 : 0; }
int GetTextInputCancelled() { return input.cancelled ? 1 : 0; }
int GetTextInputState() { return input.active ? 0 : 1; }
void SetTextInputMaxChars(int count) { input.maxChars = std::max(count, 0); }
void SetTextInputLabel(const char* label) { input.label.SetStr(label); }
// A period of 0 makes the cursor change on every drawn frame.
void SetCursorBlinkTime(float seconds) { input.blinkPeriod = std::max(seconds, 0.0f); }

}  // namespace zyr
