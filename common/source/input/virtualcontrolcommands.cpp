// The slots of the virtual buttons and joysticks, their share of the input update and the frame,
// and their commands.
#include <cmath>
#include <cstdio>

#include "input/cvirtualcontrols.h"
#include "input/input.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// The slots own their controls, and null marks a free one. Commands count from 1, so button 1 is
// slot 0.
cVirtualButton* buttons[kMaxVirtualButtons] = {};
cVirtualJoystick* joysticks[kMaxVirtualJoysticks] = {};
// Shared by all virtual joysticks and applied when an axis is read, not when it is stored.
float virtualJoystickDeadZone = 0.15f;

// The format must hold exactly one %d; a message longer than the buffer is cut off.
void ReportIndex(const char* format, int index) {
  char message[128];
  std::snprintf(message, sizeof message, format, index);
  Error(message);
}

bool ValidVirtualButton(int index) {
  if (index >= 1 && index <= kMaxVirtualButtons) return true;
  Error("Invalid virtual button index, valid range is 1-100");
  return false;
}

bool ValidVirtualJoystick(int index) {
  if (index >= 1 && index <= kMaxVirtualJoysticks) return true;
  Error("Invalid virtual joystick index, valid range is 1-4");
  return false;
}

// Null means the problem has been reported, either a bad index or an empty slot, so the commands
// below simply do nothing or return 0.
cVirtualButton* ExistingButton(int index) {
  if (!ValidVirtualButton(index)) return nullptr;
  if (!buttons[index - 1]) ReportIndex("Virtual button %d does not exist", index);
  return buttons[index - 1];
}

cVirtualJoystick* ExistingJoystick(int index) {
  if (!ValidVirtualJoystick(index)) return nullptr;
  if (!joysticks[index - 1]) ReportIndex("Virtual joystick %d does not exist", index);
  return joysticks[index - 1];
}

// The image of a control's image command: 0 names the built-in picture (null); an unknown ID
// gives false after the report.
bool ImageArgument(uint32_t imageID, const char* failure, cImage*& image) {
  // Three outcomes: ID 0 gives null and true, a known ID its image and true, an unknown ID null
  // and false. The caller must therefore go by the result and not by the pointer.
  image = imageID ? imageRegistry.GetItem(imageID) : nullptr;
  if (imageID && !image) ReportIndex(failure, int(imageID));
  return !imageID || image;
}

// Values inside the zone become 0 and the rest pass unscaled, so the output jumps at the edge:
// with 0.15, an input of 0.1 gives 0 and -0.2 stays -0.2.
float VirtualDeadZoned(float value) { return std::fabs(value) < virtualJoystickDeadZone ? 0.0f : value; }

}  // namespace

// Takes a 0-based slot without a range check and returns null for a free one.
cVirtualButton* VirtualButton(int slot) { return buttons[slot]; }
cVirtualJoystick* VirtualJoystick(int slot) { return joysticks[slot]; }

// Defined here because the dead zone lives in this file; the raw x and y stay unchanged in the
// object.
float cVirtualJoystick::GetX() const { return VirtualDeadZoned(x); }
float cVirtualJoystick::GetY() const { return VirtualDeadZoned(y); }

// Offers the press to every control and does not stop at the first hit, so overlapping controls
// all take it. The result tells the caller whether the press was used, as TouchPressed does to
// mark its touch captured.
bool OfferPressToVirtualControls(float x, float y, cMouse* mouse, cTouch* touch) {
  bool taken = false;
  // A generic lambda, since the two control classes are handled alike.
  auto take = [&](auto* control) {
    if (!control || !control->GetHitTest(x, y)) return;
    // A press comes with a mouse or a touch and the other may be null; the test keeps a touch
    // press from overwriting the control's mouse.
    if (mouse) control->capturingMouse = mouse;
    if (touch) control->capturingTouch = touch;
    taken = true;
  };
  for (cVirtualJoystick* joystick : joysticks) take(joystick);
  for (cVirtualButton* button : buttons) take(button);
  return taken;
}

void UpdateVirtualControls() {
  for (cVirtualJoystick* joystick : joysticks)
    if (joystick) joystick->Update();
  for (cVirtualButton* button : buttons)
    if (button) button->Update();
}

void DrawVirtualControls() {
  for (cVirtualJoystick* joystick : joysticks)
    if (joystick) joystick->Draw();
  for (cVirtualButton* button : buttons)
    if (button) button->Draw();
}

void DeleteVirtualControls() {
  // Taken by reference so that the null reaches the slot itself; with a copy the arrays would keep
  // pointers to deleted controls.
  for (cVirtualJoystick*& joystick : joysticks) {
    delete joystick;
    joystick = nullptr;
  }
  for (cVirtualButton*& button : buttons) {
    delete button;
    button = nullptr;
  }
}

void AddVirtualButton(int index, float x, float y, float size) {
  if (!ValidVirtualButton(index)) return;
  // An occupied slot is never replaced: the existing button stays and must be deleted before its
  // index can be used again.
  if (buttons[index - 1]) {
    ReportIndex("Cannot add virtual button %d, a virtual button already exists at that index", index);
    return;
  }
  buttons[index - 1] = new cVirtualButton(x, y, size);
}

void AddVirtualJoystick(int index, float x, float y, float size) {
  if (!ValidVirtualJoystick(index)) return;
  if (joysticks[index - 1]) {
    ReportIndex("Cannot add virtual joystick %d, a virtual joystick already exists at that index", index);
    return;
  }
  joysticks[index - 1] = new cVirtualJoystick(x, y, size);
}

void DeleteVirtualButton(int index) {
  if (!ValidVirtualButton(index)) return;
  // Deleting an empty slot does nothing and is not reported, unlike the setters below.
  delete buttons[index - 1];
  buttons[index - 1] = nullptr;
}

void DeleteVirtualJoystick(int index) {
  if (!ValidVirtualJoystick(index)) return;
  delete joysticks[index - 1];
  joysticks[index - 1] = nullptr;
}

// Only a bad index is reported; a free slot just gives 0, so scripts can use this to look for one.
int GetVirtualButtonExists(int index) { return ValidVirtualButton(index) && buttons[index - 1]; }
int GetVirtualJoystickExists(int index) { return ValidVirtualJoystick(index) && joysticks[index - 1]; }

int GetVirtualButtonPressed(int index) {
  const cVirtualButton* button = ExistingButton(index);
  // Compares the current state with the previous one, so it is 1 for the step from up to down and
  // 0 while the button is held.
  return button && button->pressed && !button->previousPressed;
}

int GetVirtualButtonReleased(int index) {
  const cVirtualButton* button = ExistingButton(index);
  return button && !button->pressed && button->previousPressed;
}

int GetVirtualButtonState(int index) {
  const cVirtualButton* button = ExistingButton(index);
  return button ? button->pressed : 0;
}

float GetVirtualJoystickX(int index) {
  const cVirtualJoystick* joystick = ExistingJoystick(index);
  // Goes through GetX, so the dead zone has already been applied.
  return joystick ? joystick->GetX() : 0;
}

float GetVirtualJoystickY(int index) {
  const cVirtualJoystick* joystick = ExistingJoystick(index);
  return joystick ? joystick->GetY() : 0;
}

void SetVirtualButtonActive(int index, int active) {
  // Any non-zero argument counts as on.
  if (cVirtualButton* button = ExistingButton(index)) button->active = active != 0;
}

void SetVirtualButtonVisible(int index, int visible) {
  if (cVirtualButton* button = ExistingButton(index)) button->visible = visible != 0;
}

void SetVirtualButtonAlpha(int index, int alpha) {
  if (cVirtualButton* button = ExistingButton(index)) button->SetAlpha(alpha);
}

void SetVirtualButtonColor(int index, int red, int green, int blue) {
  if (cVirtualButton* button = ExistingButton(index)) button->SetColor(red, green, blue);
}

void SetVirtualButtonPosition(int index, float x, float y) {
  if (cVirtualButton* button = ExistingButton(index)) button->SetPosition(x, y);
}

void SetVirtualButtonSize(int index, float size) {
  // A negative size becomes 0.
  if (cVirtualButton* button = ExistingButton(index)) button->SetSize(std::fmax(size, 0.0f));
}

void SetVirtualButtonSize(int index, float width, float height) {
  if (cVirtualButton* button = ExistingButton(index)) button->SetSize(std::fmax(width, 0.0f), std::fmax(height, 0.0f));
}

void SetVirtualButtonImageUp(int index, uint32_t imageID) {
  cVirtualButton* button = ExistingButton(index);
  // Left unset until ImageArgument fills it. That call runs only when the button exists, so a
  // missing button gives one report and the image ID is not looked at.
  cImage* image;
  if (button && ImageArgument(imageID, "Failed to set button up image, image %d does not exist", image))
    button->SetUpImage(image);
}

void SetVirtualButtonImageDown(int index, uint32_t imageID) {
  cVirtualButton* button = ExistingButton(index);
  cImage* image;
  if (button && ImageArgument(imageID, "Failed to set button down image, image %d does not exist", image))
    button->SetDownImage(image);
}

void SetVirtualButtonText(int index, const char* text) {
  if (cVirtualButton* button = ExistingButton(index)) button->SetText(text);
}

void SetVirtualJoystickActive(int index, int active) {
  // The setters for joysticks follow the same pattern as those for buttons: look up, report if
  // missing, then change the object.
  if (cVirtualJoystick* joystick = ExistingJoystick(index)) joystick->active = active != 0;
}

void SetVirtualJoystickVisible(int index, int visible) {
  if (cVirtualJoystick* joystick = ExistingJoystick(index)) joystick->visible = visible != 0;
}

void SetVirtualJoystickAlpha(int index, int ringAlpha, int knobAlpha) {
  if (cVirtualJoystick* joystick = ExistingJoystick(index)) joystick->SetAlpha(ringAlpha, knobAlpha);
}

void SetVirtualJoystickPosition(int index, float x, float y) {
  if (cVirtualJoystick* joystick = ExistingJoystick(index)) joystick->SetPosition(x, y);
}

void SetVirtualJoystickSize(int index, float size) {
  // Limited to 0 from below, as for buttons.
  if (cVirtualJoystick* joystick = ExistingJoystick(index)) joystick->SetSize(std::fmax(size, 0.0f));
}

void SetVirtualJoystickImageOuter(int index, uint32_t imageID) {
  cVirtualJoystick* joystick = ExistingJoystick(index);
  cImage* image;
  // ID 0 passes a null image on, which selects the built-in picture.
  if (joystick && ImageArgument(imageID, "Failed to set joystick outer image, image %d does not exist", image))
    joystick->SetOuterImage(image);
}

void SetVirtualJoystickImageInner(int index, uint32_t imageID) {
  cVirtualJoystick* joystick = ExistingJoystick(index);
  cImage* image;
  if (joystick && ImageArgument(imageID, "Failed to set joystick inner image, image %d does not exist", image))
    joystick->SetInnerImage(image);
}

// Takes effect on the next read of every virtual joystick, since the raw positions are kept. A
// value of 0 or less turns the dead zone off, because no absolute value is below it.
void SetVirtualJoystickDeadZone(float value) { virtualJoystickDeadZone = value; }

}  // namespace zyr
