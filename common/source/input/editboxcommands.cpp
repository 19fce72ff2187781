// The edit-box commands: boxes by ID in the edit-box registry, joined to the draw list.
#include "input/ceditbox.h"
#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/cspritemgr.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

// The shared lookup of the commands below: a missing box is reported here once, so callers only
// test for null and then do nothing or return a neutral value.
cEditBox* FindBox(uint32_t id) {
  cEditBox* box = editBoxRegistry.GetItem(id);
  if (!box) {
    ZYRString message;
    message.Format("Edit box %d does not exist", int(id));
    Error(message.GetStr());
  }
  return box;
}

}  // namespace

// An ID already in use is an error and leaves the existing box untouched. The registry and the
// draw list both keep the same pointer, so deletion has to take it out of both.
void CreateEditBox(uint32_t id) {
  if (editBoxRegistry.GetItem(id)) {
    ZYRString message;
    message.Format("Failed to add edit box %u - ID already exists", id);
    return Error(message.GetStr());
  }
  cEditBox* box = new cEditBox;
  // The box carries its own ID so that GetCurrentEditBox can return it from the box alone.
  box->SetID(id);
  editBoxRegistry.AddItem(box, id);
  spriteMgr.AddEditBox(box);
}

// Picks the ID and leaves the rest to the overload above, whose duplicate check passes because the
// ID is free. A return of 0 means that no box was made.
uint32_t CreateEditBox() {
  const uint32_t id = editBoxRegistry.GetFreeID(cIdRegistry<cEditBox>::kMaxID);
  if (!id) {
    Error("Failed to add edit box  - no free ID found");
    return 0;
  }
  CreateEditBox(id);
  return id;
}

// An unknown ID is ignored without an error, unlike in the commands that use FindBox. The box
// leaves the registry and the draw list before it is deleted, so neither is left with a dangling
// pointer.
void DeleteEditBox(uint32_t id) {
  cEditBox* box = editBoxRegistry.RemoveItem(id);
  if (!box) return;
  spriteMgr.RemoveEditBox(box);
  delete box;
}

// The registry still lists the deleted boxes until ClearAll, so nothing may look up a box by ID
// between the loop and that call. Clearing waits for the end because the loop walks the registry
// itself.
void DeleteAllEditBoxes() {
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext()) {
    spriteMgr.RemoveEditBox(box);
    delete box;
  }
  editBoxRegistry.ClearAll();
}

// Returns the first focused box in registry order, or 0 when none has the focus.
uint32_t GetCurrentEditBox() {
  for (cEditBox* box = editBoxRegistry.GetFirst(); box; box = editBoxRegistry.GetNext())
    if (box->HasFocus()) return box->GetID();
  return 0;
}

// Asks the registry directly rather than through FindBox, so a script can probe an ID without
// raising an error.
int GetEditBoxExists(uint32_t id) { return editBoxRegistry.GetItem(id) ? 1 : 0; }

// A missing box also reads as 0, after the error from FindBox; GetEditBoxExists tells the two
// cases apart.
int GetEditBoxActive(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box && box->GetActive() ? 1 : 0;
}

int GetEditBoxChanged(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box && box->GetChanged() ? 1 : 0;
}

// The 0 for a missing box can't be told from a cursor at index 0 by the result alone.
int GetEditBoxCursorPosition(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetCursor() : 0;
}

int GetEditBoxDepth(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetDepth() : 0;
}

int GetEditBoxHasFocus(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box && box->HasFocus() ? 1 : 0;
}

float GetEditBoxHeight(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetHeight() : 0;
}

int GetEditBoxLines(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? int(box->GetLines()) : 0;
}

// The fallback for a missing box is made with NewString rather than being null or a literal, so
// callers get a string of their own in that case too.
char* GetEditBoxText(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetText() : NewString("");
}

int GetEditBoxVisible(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box && box->GetVisible() ? 1 : 0;
}

float GetEditBoxWidth(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetWidth() : 0;
}

float GetEditBoxX(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetX() : 0;
}

float GetEditBoxY(uint32_t id) {
  const cEditBox* box = FindBox(id);
  return box ? box->GetY() : 0;
}

// Only positive modes switch this on: 1 and 2 both do, 0 and -1 switch it off. The active, focus,
// multi-line and visible commands read their flags the same way.
void FixEditBoxToScreen(uint32_t id, int mode) {
  if (cEditBox* box = FindBox(id)) box->FixToScreen(mode > 0);
}

void SetEditBoxActive(uint32_t id, int active) {
  if (cEditBox* box = FindBox(id)) box->SetActive(active > 0);
}

void SetEditBoxBackgroundColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (cEditBox* box = FindBox(id)) box->SetBackgroundColor(red, green, blue, alpha);
}

// An image ID that isn't registered raises no error here: the failed lookup is handed to the box
// as null. The font image commands below do report it.
void SetEditBoxBackgroundImage(uint32_t id, uint32_t imageID) {
  if (cEditBox* box = FindBox(id)) box->SetBackgroundImage(imageRegistry.GetItem(imageID));
}

void SetEditBoxBorderColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (cEditBox* box = FindBox(id)) box->SetBorderColor(red, green, blue, alpha);
}

// Looks the image up like the background command, with no error for an unknown ID.
void SetEditBoxBorderImage(uint32_t id, uint32_t imageID) {
  if (cEditBox* box = FindBox(id)) box->SetBorderImage(imageRegistry.GetItem(imageID));
}

void SetEditBoxBorderSize(uint32_t id, float size) {
  if (cEditBox* box = FindBox(id)) box->SetBorderSize(size);
}

void SetEditBoxCursorBlinkTime(uint32_t id, float seconds) {
  if (cEditBox* box = FindBox(id)) box->SetCursorBlinkTime(seconds);
}

void SetEditBoxCursorColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue) {
  if (cEditBox* box = FindBox(id)) box->SetCursorColor(red, green, blue);
}

void SetEditBoxCursorPosition(uint32_t id, int index) {
  if (cEditBox* box = FindBox(id)) box->SetCursorPosition(index);
}

void SetEditBoxCursorWidth(uint32_t id, float width) {
  if (cEditBox* box = FindBox(id)) box->SetCursorWidth(width);
}

void SetEditBoxDepth(uint32_t id, int depth) {
  if (cEditBox* box = FindBox(id)) box->SetDepth(depth);
}

// Three cases: image ID 0 passes null on purpose, a registered ID passes its image, and an unknown
// one such as 7 with no image 7 raises an error and leaves the box's current setting alone.
void SetEditBoxExtendedFontImage(uint32_t id, uint32_t imageID) {
  cEditBox* box = FindBox(id);
  if (!box) return;
  cImage* image = imageID ? imageRegistry.GetItem(imageID) : nullptr;
  // The test of imageID separates a deliberate 0 from a failed lookup, since both leave image
  // null.
  if (imageID && !image) {
    ZYRString message;
    message.Format("Failed to set edit box extended font - Image %d does not exist", int(imageID));
    return Error(message.GetStr());
  }
  box->SetExtendedFontImage(image);
}

void SetEditBoxFocus(uint32_t id, int focus) {
  if (cEditBox* box = FindBox(id)) box->SetFocus(focus > 0);
}

// Follows the same three cases with the font registry: 0 passes null, and an unknown font is an
// error that changes nothing. The box is looked up first, so with both IDs wrong only the missing
// box is reported.
void SetEditBoxFont(uint32_t id, uint32_t fontID) {
  cEditBox* box = FindBox(id);
  if (!box) return;
  cFont* font = fontID ? fontRegistry.GetItem(fontID) : nullptr;
  if (fontID && !font) {
    ZYRString message;
    message.Format("Failed to set edit box font - Font %d does not exist", int(fontID));
    return Error(message.GetStr());
  }
  box->SetFont(font);
}

// Sets the main font image, apart from the extended one, with the same treatment of 0 and of
// unknown IDs.
void SetEditBoxFontImage(uint32_t id, uint32_t imageID) {
  cEditBox* box = FindBox(id);
  if (!box) return;
  cImage* image = imageID ? imageRegistry.GetItem(imageID) : nullptr;
  if (imageID && !image) {
    ZYRString message;
    message.Format("Failed to set edit box font - Image %d does not exist", int(imageID));
    return Error(message.GetStr());
  }
  box->SetFontImage(image);
}

// The number goes to the box unchecked, as does the wrap mode below, so any limits on it have to
// be kept by the box.
void SetEditBoxInputType(uint32_t id, int type) {
  if (cEditBox* box = FindBox(id)) box->SetInputType(type);
}

void SetEditBoxMaxChars(uint32_t id, uint32_t count) {
  if (cEditBox* box = FindBox(id)) box->SetMaxChars(count);
}

void SetEditBoxMaxLines(uint32_t id, uint32_t count) {
  if (cEditBox* box = FindBox(id)) box->SetMaxLines(count);
}

void SetEditBoxMultiLine(uint32_t id, int multiLine) {
  if (cEditBox* box = FindBox(id)) box->SetMultiLine(multiLine > 0);
}

// Only exactly 1 turns this on; a mode of 2 turns it off, unlike the commands that accept any
// positive number.
void SetEditBoxPasswordMode(uint32_t id, int mode) {
  if (cEditBox* box = FindBox(id)) box->SetPasswordMode(mode == 1);
}

void SetEditBoxPosition(uint32_t id, float x, float y) {
  if (cEditBox* box = FindBox(id)) box->SetPosition(x, y);
}

void SetEditBoxScissor(uint32_t id, float x1, float y1, float x2, float y2) {
  if (cEditBox* box = FindBox(id)) box->SetScissor(x1, y1, x2, y2);
}

void SetEditBoxSize(uint32_t id, float width, float height) {
  if (cEditBox* box = FindBox(id)) box->SetSize(width, height);
}

void SetEditBoxText(uint32_t id, const char* text) {
  if (cEditBox* box = FindBox(id)) box->SetText(text);
}

void SetEditBoxTextColor(uint32_t id, uint32_t red, uint32_t green, uint32_t blue) {
  if (cEditBox* box = FindBox(id)) box->SetTextColor(red, green, blue);
}

void SetEditBoxTextSize(uint32_t id, float size) {
  if (cEditBox* box = FindBox(id)) box->SetTextSize(size);
}

// Tests for exactly 1, as the password mode does, so other positive values switch it off.
void SetEditBoxUseAlternateInput(uint32_t id, int mode) {
  if (cEditBox* box = FindBox(id)) box->SetAlternateInput(mode == 1);
}

void SetEditBoxVisible(uint32_t id, int visible) {
  if (cEditBox* box = FindBox(id)) box->SetVisible(visible > 0);
}

void SetEditBoxWrapMode(uint32_t id, int mode) {
  if (cEditBox* box = FindBox(id)) box->SetWrapMode(mode);
}

}  // namespace zyr
