// The text commands: texts by ID in the text registry, joined to the draw list.
#include <cmath>

#include "images/cimage.h"
#include "sprites/cspritemgr.h"
#include "text/ctext.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

// The shared lookup of the commands below. Null means that the error has already been reported, so
// setters just do nothing and getters return 0 or an empty string.
cText* FindText(uint32_t id) {
  cText* text = textRegistry.GetItem(id);
  if (!text) {
    ZYRString message;
    message.Format("Text %u does not exist", id);
    Error(message.GetStr());
  }
  return text;
}

// Turns a stored fraction back into 0 to 255. Rounding matters because the fraction is inexact:
// 128 is kept as about 0.50196, and cutting off the product could give 127.
uint32_t UnitToChannel(float value) { return uint32_t(Round(value * 255)); }

}  // namespace

// Picks the ID itself and returns it; 0 means that none was free, so 0 is never the ID of a text
// made here.
uint32_t CreateText(const char* string) {
  const uint32_t id = textRegistry.GetFreeID(cIdRegistry<cText>::kMaxID);
  if (!id) {
    ZYRString message;
    // A null string is printed as empty, since %s must not be given null.
    message.Format("Failed to add text %s - no free ID found", string ? string : "");
    Error(message.GetStr());
    return 0;
  }
  CreateText(id, string);
  return id;
}

// A taken ID is reported and its text stays untouched. Callers that need to know beforehand can
// ask GetTextExists, which reports nothing.
void CreateText(uint32_t id, const char* string) {
  if (textRegistry.GetItem(id)) {
    ZYRString message;
    message.Format("Failed to add text %u - ID already exists", id);
    Error(message.GetStr());
    return;
  }
  cText* text = new cText(0);
  // Null and empty strings are skipped, which leaves the text as its constructor made it.
  if (string && *string) text->SetString(string);
  text->SetID(id);
  // Joins the text to the sprite manager's drawing, after its string and ID are set; the registry
  // entry below is what lets commands find it.
  text->SetManager(&spriteMgr);
  textRegistry.AddItem(text, id);
}

// An unknown ID is ignored without a report, unlike in the commands that use FindText. The text
// leaves the registry before it is deleted, so no command can reach it afterwards.
void DeleteText(uint32_t id) {
  if (cText* text = textRegistry.RemoveItem(id)) delete text;
}

void DeleteAllText() {
  // The registry still holds the deleted pointers until ClearAll, so nothing may look up a text
  // during this loop.
  for (cText* text = textRegistry.GetFirst(); text; text = textRegistry.GetNext()) delete text;
  textRegistry.ClearAll();
}

int GetTextExists(uint32_t id) { return textRegistry.GetItem(id) ? 1 : 0; }

void DrawText(uint32_t id) {
  if (cText* text = FindText(id)) text->Draw();
}

// Any nonzero mode fixes the text to the screen, negative ones included.
void FixTextToScreen(uint32_t id, int mode) {
  if (cText* text = FindText(id)) text->FixToScreen(mode != 0);
}

void SetTextString(uint32_t id, const char* string) {
  if (cText* text = FindText(id)) text->SetString(string);
}

void SetTextPosition(uint32_t id, float x, float y) {
  if (cText* text = FindText(id)) text->SetPosition(x, y);
}

void SetTextX(uint32_t id, float x) {
  if (cText* text = FindText(id)) text->SetX(x);
}

void SetTextY(uint32_t id, float y) {
  if (cText* text = FindText(id)) text->SetY(y);
}

// cText turns a negative size into 0 and, for a text with a font, rounds the size to whole device
// pixels.
void SetTextSize(uint32_t id, float size) {
  if (cText* text = FindText(id)) text->SetSize(size);
}

void SetTextSpacing(uint32_t id, float spacing) {
  if (cText* text = FindText(id)) text->SetSpacing(spacing);
}

void SetTextLineSpacing(uint32_t id, float spacing) {
  if (cText* text = FindText(id)) text->SetLineSpacing(spacing);
}

void SetTextMaxWidth(uint32_t id, float width) {
  if (cText* text = FindText(id)) text->SetMaxWidth(width);
}

void SetTextAlignment(uint32_t id, int mode) {
  if (cText* text = FindText(id)) text->SetAlignment(mode);
}

void SetTextAngle(uint32_t id, float degrees) {
  if (cText* text = FindText(id)) text->SetAngle(degrees);
}

void SetTextAngleRad(uint32_t id, float radians) {
  if (cText* text = FindText(id)) text->SetAngleRad(radians);
}

void SetTextDepth(uint32_t id, int depth) {
  if (cText* text = FindText(id)) text->SetDepth(depth);
}

// Only values above 0 show the text; -1 hides it, whereas SetTextBold and FixTextToScreen take -1
// as on.
void SetTextVisible(uint32_t id, int visible) {
  if (cText* text = FindText(id)) text->SetVisible(visible > 0);
}

// Takes channels from 0 to 255, which cText stores as fractions and hands to all its sprites. The
// four commands below change one channel and leave the others as they are.
void SetTextColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (cText* text = FindText(id)) text->SetColor(red, green, blue, alpha);
}

void SetTextColorRed(uint32_t id, uint32_t red) {
  if (cText* text = FindText(id)) text->SetRed(red);
}

void SetTextColorGreen(uint32_t id, uint32_t green) {
  if (cText* text = FindText(id)) text->SetGreen(green);
}

void SetTextColorBlue(uint32_t id, uint32_t blue) {
  if (cText* text = FindText(id)) text->SetBlue(blue);
}

void SetTextColorAlpha(uint32_t id, uint32_t alpha) {
  if (cText* text = FindText(id)) text->SetAlpha(alpha);
}

void SetTextBold(uint32_t id, int bold) {
  if (cText* text = FindText(id)) text->SetBold(bold != 0);
}

// Modes 0, 1 and 2 change how the text is drawn; another number is stored but leaves the render
// state alone.
void SetTextTransparency(uint32_t id, int mode) {
  if (cText* text = FindText(id)) text->SetTransparency(mode);
}

// Two opposite corners in any order; four zeros remove the scissor. A pixel scissor set on the
// same text stays in force.
void SetTextScissor(uint32_t id, float x1, float y1, float x2, float y2) {
  if (cText* text = FindText(id)) text->SetScissor(x1, y1, x2, y2);
}

void SetTextCharX(uint32_t id, uint32_t index, float x) {
  if (cText* text = FindText(id)) text->SetCharX(index, x);
}

void SetTextCharY(uint32_t id, uint32_t index, float y) {
  if (cText* text = FindText(id)) text->SetCharY(index, y);
}

void SetTextCharPosition(uint32_t id, uint32_t index, float x, float y) {
  if (cText* text = FindText(id)) text->SetCharPosition(index, x, y);
}

void SetTextCharAngle(uint32_t id, uint32_t index, float degrees) {
  if (cText* text = FindText(id)) text->SetCharAngle(index, degrees);
}

void SetTextCharAngleRad(uint32_t id, uint32_t index, float radians) {
  if (cText* text = FindText(id)) text->SetCharAngleRad(index, radians);
}

// Characters count from 0, and an index at or past the end of the string is ignored: in "abc", 2
// is the last that works. Bold set here applies to the one character and leaves the text's own
// flag alone.
void SetTextCharBold(uint32_t id, uint32_t index, int bold) {
  if (cText* text = FindText(id)) text->SetCharBold(index, bold != 0);
}

void SetTextCharColor(uint32_t id, uint32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (cText* text = FindText(id)) text->SetCharColor(index, red, green, blue, alpha);
}

void SetTextCharColorRed(uint32_t id, uint32_t index, uint32_t red) {
  if (cText* text = FindText(id)) text->SetCharRed(index, red);
}

void SetTextCharColorGreen(uint32_t id, uint32_t index, uint32_t green) {
  if (cText* text = FindText(id)) text->SetCharGreen(index, green);
}

void SetTextCharColorBlue(uint32_t id, uint32_t index, uint32_t blue) {
  if (cText* text = FindText(id)) text->SetCharBlue(index, blue);
}

void SetTextCharColorAlpha(uint32_t id, uint32_t index, uint32_t alpha) {
  if (cText* text = FindText(id)) text->SetCharAlpha(index, alpha);
}

// An unknown ID is reported and gives 0, which is also a valid position. GetTextExists tells the
// two apart; the same holds for the other numeric getters.
float GetTextX(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetX() : 0;
}

float GetTextY(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetY() : 0;
}

float GetTextSize(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetSize() : 0;
}

float GetTextSpacing(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetSpacing() : 0;
}

float GetTextLineSpacing(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetLineSpacing() : 0;
}

int GetTextAlignment(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetAlignment() : 0;
}

int GetTextDepth(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetDepth() : 0;
}

// The null test comes first, so an unknown text counts as hidden once it has been reported.
int GetTextVisible(uint32_t id) {
  const cText* text = FindText(id);
  return text && text->GetVisible() ? 1 : 0;
}

// The text keeps its colour as a fraction, so the value is converted back: 200 is stored as about
// 0.7843 and returns as 200.
uint32_t GetTextColorRed(uint32_t id) {
  const cText* text = FindText(id);
  return text ? UnitToChannel(text->GetRed()) : 0;
}

uint32_t GetTextColorGreen(uint32_t id) {
  const cText* text = FindText(id);
  return text ? UnitToChannel(text->GetGreen()) : 0;
}

uint32_t GetTextColorBlue(uint32_t id) {
  const cText* text = FindText(id);
  return text ? UnitToChannel(text->GetBlue()) : 0;
}

uint32_t GetTextColorAlpha(uint32_t id) {
  const cText* text = FindText(id);
  return text ? UnitToChannel(text->GetAlpha()) : 0;
}

uint32_t GetTextLength(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetLength() : 0;
}

// The result comes from NewString for an unknown ID too, so the caller can treat it the same way
// in both cases.
char* GetTextString(uint32_t id) {
  const cText* text = FindText(id);
  return NewString(text ? text->GetString().GetStr() : "");
}

float GetTextTotalWidth(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetTotalWidth() : 0;
}

float GetTextTotalHeight(uint32_t id) {
  const cText* text = FindText(id);
  return text ? text->GetTotalHeight() : 0;
}

// Returns 1 for a hit; 0 stands for a miss and, after the report, for an unknown ID.
int GetTextHitTest(uint32_t id, float x, float y) {
  const cText* text = FindText(id);
  return text && text->GetHitTest(x, y) ? 1 : 0;
}

// Only the text ID is checked here. The index goes on to cText as it is, as in the other character
// getters.
float GetTextCharX(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharX(index) : 0;
}

float GetTextCharY(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharY(index) : 0;
}

float GetTextCharAngle(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharAngle(index) : 0;
}

float GetTextCharAngleRad(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharAngleRad(index) : 0;
}

// Needs no UnitToChannel: the character getters of cText already return whole channel values,
// unlike GetRed and its like for the whole text.
uint32_t GetTextCharColorRed(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharRed(index) : 0;
}

uint32_t GetTextCharColorGreen(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharGreen(index) : 0;
}

uint32_t GetTextCharColorBlue(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharBlue(index) : 0;
}

uint32_t GetTextCharColorAlpha(uint32_t id, uint32_t index) {
  const cText* text = FindText(id);
  return text ? text->GetCharAlpha(index) : 0;
}

}  // namespace zyr
