// Virtual buttons and joysticks: their sprites, hit tests, updates and drawing.
#include "input/cvirtualcontrols.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "images/cimage.h"
#include "text/ctext.h"
#include "input/ctouch.h"
#include "frame/display.h"
#include "input/input.h"
#include "zyr.h"

namespace zyr {
namespace {

// The width-to-height ratio of one virtual unit on the display.
float UnitAspect() { return GetDisplayState().physicsAspect; }

// Clamping happens while the value is still signed: -5 gives 0 and 300 gives 255, whereas
// converting -5 to unsigned first would wrap to a huge number.
uint32_t ClampedChannel(int value) { return uint32_t(std::clamp(value, 0, 255)); }

// A control's sprite: centred at (x, y), the width given and the height following its picture,
// drawn at depth 0 fixed to the screen.
void Place(cSprite& sprite, float x, float y, float width, uint32_t alpha) {
  sprite.SetSize(width, -1);
  sprite.SetPositionByOffset(x, y);
  sprite.SetColor(255, 255, 255, alpha);
  sprite.SetDepth(0);
  sprite.FixToScreen(true);
}

// Shows the image, or the built-in picture for null, at the sprite's width with the height
// following the picture.
void ShowImage(cSprite& sprite, cImage* image, ControlImage builtIn) {
  // The image goes in before the size, because the -1 height is worked out from the picture now
  // shown. A height set apart from the width is therefore replaced whenever the picture changes.
  sprite.SetImage(image ? image : DefaultControlImage(builtIn), false);
  sprite.SetSize(sprite.GetWidth(), -1);
}

// The hit test of a sprite without collision shapes, fixed to the screen and unturned: the world
// point, taken to the screen, lies in its rectangle.
bool Hits(const cSprite& sprite, float worldX, float worldY) {
  // Both edges count as hits: a sprite from screen x 40 with width 20 takes 40 and 60 but not 61.
  // A press on a shared edge can thus hit two controls.
  const float x = WorldToScreenX(worldX) - sprite.GetX(), y = WorldToScreenY(worldY) - sprite.GetY();
  return x >= 0 && x <= sprite.GetWidth() && y >= 0 && y <= sprite.GetHeight();
}

// A capturing mouse whose left button is up lets go.
bool HoldsMouse(cMouse*& mouse) {
  // The pointer comes by reference, so this clears the control's own capturingMouse. Pressing the
  // button again later doesn't resume the hold; the control has to capture the mouse anew.
  if (mouse && !(mouse->flags & kMouseLeft)) mouse = nullptr;
  return mouse;
}

}  // namespace

// The names stand in the order of ControlImage, whose value is the index into both arrays, so a
// new picture must be added at the same place in the enum and here. Controls share the returned
// image and must not delete it.
cImage* DefaultControlImage(ControlImage which) {
  static constexpr const char* kNames[] = {"/Button.png", "/ButtonDown.png", "/JoystickOuter.png",
                                           "/JoystickInner.png"};
  static cImage* images[std::size(kNames)] = {};
  // A reference to the array entry, so that the new image is stored for later calls.
  cImage*& image = images[int(which)];
  if (!image) image = new cImage(kNames[int(which)]);
  return image;
}

// Both sprites get the same place, width and alpha, so a press changes only the picture. A size
// below 1 is raised to 1.
cVirtualButton::cVirtualButton(float x, float y, float size)
    : up(DefaultControlImage(ControlImage::kButtonUp)), down(DefaultControlImage(ControlImage::kButtonDown)) {
  size = std::max(size, 1.0f);
  Place(up, x, y, size, 200);
  Place(down, x, y, size, 200);
}

// Only the label belongs to the button; the images may be shared with other controls. Without a
// SetText call the label is null and the delete does nothing.
cVirtualButton::~cVirtualButton() { delete label; }

// The up sprite alone decides, even while the down sprite is showing, so a down picture of another
// shape doesn't alter the area that takes presses.
bool cVirtualButton::GetHitTest(float x, float y) const { return active && Hits(up, x, y); }

// The button is held while its mouse or its touch holds it. Each update moves pressed into
// previousPressed, so a new press reads 0 then 1 for one update and 1 then 1 while it lasts.
void cVirtualButton::Update() {
  if (!active) {
    // Clearing both values keeps a deactivated button from looking like one just released, which
    // would read 1 then 0.
    previousPressed = pressed = 0;
    return;
  }
  uint8_t held = HoldsMouse(capturingMouse);
  if (capturingTouch) {
    // The lifted touch is dropped here because UpdateInput runs this before cTouch::UpdateAll,
    // which frees the slot for another finger. A mouse still holding the button keeps it pressed.
    if (capturingTouch->released) {
      previousPressed = pressed;
      pressed = held;
      capturingTouch = nullptr;
      return;
    }
    held = 1;
  }
  previousPressed = pressed;
  pressed = held;
}

void cVirtualButton::Draw() {
  if (!visible) return;
  (pressed ? down : up).Draw();
  if (!label) return;
  // The label is placed and sized anew at each draw, so it follows any move or resize. Its size is
  // a quarter of the button's height and it starts half of that before the middle: a height of 40
  // gives text of size 10 placed 5 units off the centre.
  const float height = up.GetHeight();
  label->SetAlignment(1);
  label->SetPosition(up.GetXByOffset(), up.GetYByOffset() - height * 0.125f);
  label->SetSize(height * 0.25f);
  label->Draw();
}

void cVirtualButton::SetAlpha(int alpha) {
  up.SetAlpha(ClampedChannel(alpha));
  down.SetAlpha(ClampedChannel(alpha));
}

// The channels are set one by one so that the alpha chosen through SetAlpha survives.
void cVirtualButton::SetColor(int red, int green, int blue) {
  for (cSprite* sprite : {&up, &down}) {
    sprite->SetRed(ClampedChannel(red));
    sprite->SetGreen(ClampedChannel(green));
    sprite->SetBlue(ClampedChannel(blue));
  }
}

void cVirtualButton::SetPosition(float x, float y) {
  up.SetPositionByOffset(x, y);
  down.SetPositionByOffset(x, y);
}

void cVirtualButton::SetSize(float width) {
  up.SetSize(width, -1);
  down.SetSize(width, -1);
}

// The height is taken as given, so the picture may be stretched, until a new image or the
// one-width SetSize makes the height follow the picture again.
void cVirtualButton::SetSize(float width, float height) {
  up.SetSize(width, height);
  down.SetSize(width, height);
}

void cVirtualButton::SetUpImage(cImage* image) { ShowImage(up, image, ControlImage::kButtonUp); }
void cVirtualButton::SetDownImage(cImage* image) { ShowImage(down, image, ControlImage::kButtonDown); }

void cVirtualButton::SetText(const char* text) {
  if (!label) {
    label = new cText(0);
    label->FixToScreen(true);
  }
  label->SetString(text);
}

// The knob starts at 70% of the ring's width: a size of 100 gives a knob 70 wide. A negative size
// becomes 0.
cVirtualJoystick::cVirtualJoystick(float x, float y, float size)
    : outer(DefaultControlImage(ControlImage::kJoystickOuter)),
      inner(DefaultControlImage(ControlImage::kJoystickInner)) {
  size = std::max(size, 0.0f);
  Place(outer, x, y, size, 150);
  Place(inner, x, y, size * 0.7f, 200);
}

bool cVirtualJoystick::GetHitTest(float x, float y) const { return active && Hits(outer, x, y); }

// Turns the capturing mouse or touch into a stick position relative to the ring's centre. A touch
// overrides a mouse when both are held.
void cVirtualJoystick::Update() {
  if (!active) {
    x = y = 0;
    return;
  }
  const float centreX = outer.GetXByOffset(), centreY = outer.GetYByOffset();
  // Starting from the centre makes the stick return to 0 as soon as nothing holds it.
  float px = centreX, py = centreY;
  if (HoldsMouse(capturingMouse)) {
    px = capturingMouse->x;
    py = capturingMouse->y;
  }
  // Dropped before its position is read, so a lifted finger no longer steers and its slot may be
  // reused.
  if (capturingTouch && capturingTouch->released) capturingTouch = nullptr;
  if (capturingTouch) {
    px = capturingTouch->currentX;
    py = capturingTouch->currentY;
  }
  const float radius = outer.GetWidth() / 2;
  x = (px - centreX) / radius;
  // The division by the unit aspect measures the vertical distance in width units, so full tilt
  // lies on a circle on the display. With a radius of 10 and an aspect of 1.5, a finger 15 units
  // below the centre gives 15 / 1.5 / 10 = 1.
  y = (py - centreY) / UnitAspect() / radius;
  const float lengthSquared = x * x + y * y;
  // Beyond the ring only the direction counts: (3, 4) has length 5 and becomes (0.6, 0.8). Shorter
  // tilts stay as they are.
  if (lengthSquared > 1) {
    const float length = std::sqrt(lengthSquared);
    x /= length;
    y /= length;
  }
}

void cVirtualJoystick::Draw() {
  if (!visible) return;
  outer.Draw();
  // At full tilt the knob moves an eighth of the ring's width, 12.5 units for a ring of 100,
  // though the finger has travelled 50.
  const float reach = outer.GetWidth() * 0.125f;
  // Multiplying y by the aspect undoes the division in Update.
  inner.SetPositionByOffset(outer.GetXByOffset() + reach * x, outer.GetYByOffset() + reach * y * UnitAspect());
  inner.Draw();
}

void cVirtualJoystick::SetAlpha(int ringAlpha, int knobAlpha) {
  outer.SetAlpha(ClampedChannel(ringAlpha));
  inner.SetAlpha(ClampedChannel(knobAlpha));
}

// The knob's place here lasts only until the next visible Draw, which sets it from the ring's
// centre and the tilt.
void cVirtualJoystick::SetPosition(float newX, float newY) {
  outer.SetPositionByOffset(newX, newY);
  inner.SetPositionByOffset(newX, newY);
}

void cVirtualJoystick::SetSize(float size) {
  outer.SetSize(size, -1);
  inner.SetSize(size, -1);
}

void cVirtualJoystick::SetOuterImage(cImage* image) { ShowImage(outer, image, ControlImage::kJoystickOuter); }
void cVirtualJoystick::SetInnerImage(cImage* image) { ShowImage(inner, image, ControlImage::kJoystickInner); }

}  // namespace zyr
