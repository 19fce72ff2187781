// Virtual buttons and joysticks: their pictures, hit tests, updates and drawing.
#include "cvirtualcontrols.h"

#include <algorithm>
#include <cmath>

#include "ctouch.h"
#include "display.h"
#include "input.h"
#include "zyr.h"

namespace zyr {
namespace {

// The width-to-height ratio of one virtual unit on the display.
float UnitAspect() { return GetDisplayState().physicsAspect; }

// Clamps before narrowing: 300 becomes 255 instead of wrapping to 44.
uint8_t Channel(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// Sets only the alpha of the colour; red, green and blue keep what the sprite has.
void Place(ControlSprite& sprite, const char* image, float x, float y, float width, uint8_t alpha) {
  sprite.image = image;
  sprite.x = x;
  sprite.y = y;
  sprite.SetWidth(width);
  sprite.color[3] = alpha;
}

void DrawSprite(const ControlSprite& sprite) {
  if (auto draw = GetInputHooks().drawControlSprite) draw(sprite);
}

// A capturing mouse whose left button is up, or a capturing touch that was lifted, lets go.
bool HoldsMouse(cMouse*& mouse) {
  // The reference clears the control's own pointer, so pressing the button again does not resume
  // the old capture.
  if (mouse && !(mouse->flags & kMouseLeft)) mouse = nullptr;
  return mouse;
}

}  // namespace

// Multiplying by the aspect keeps the picture square on the display: at an aspect of 1.5 a width
// of 10 gets a height of 15. The minimum also keeps the joystick's radius, a divisor in its
// Update, above zero.
void ControlSprite::SetWidth(float newWidth) {
  width = std::max(newWidth, 0.00001f);
  height = std::max(UnitAspect() * width, 0.00001f);
}

void ControlSprite::SetSize(float newWidth, float newHeight) {
  width = std::max(newWidth, 0.00001f);
  height = std::max(newHeight, 0.00001f);
}

// The edges count as hits: a centre at 50 and a width of 10 cover 45 to 55.
bool ControlSprite::HitTest(float worldX, float worldY) const {
  const float screenX = WorldToScreenX(worldX), screenY = WorldToScreenY(worldY);
  return std::fabs(screenX - x) <= width / 2 && std::fabs(screenY - y) <= height / 2;
}

// Both pictures get the same rectangle and the setters keep them equal, which lets GetHitTest ask
// up alone.
cVirtualButton::cVirtualButton(float x, float y, float size) {
  size = std::max(size, 1.0f);
  Place(up, "/Button.png", x, y, size, 200);
  Place(down, "/ButtonDown.png", x, y, size, 200);
}

// Each call moves pressed into previousPressed, so comparing the two shows a press or release for
// one update only; a second call in the same frame would lose it. Deactivating clears both, so no
// release shows.
void cVirtualButton::Update() {
  if (!active) {
    previousPressed = pressed = 0;
    return;
  }
  uint8_t held = HoldsMouse(capturingMouse);
  if (capturingTouch) {
    // After the touch is lifted, only a mouse that still holds the button keeps it pressed.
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

void cVirtualButton::Draw() const {
  if (!visible) return;
  DrawSprite(pressed ? down : up);
  if (!hasLabel) return;
  // A button 16 high gets its label 2 above the centre at size 4.
  if (auto draw = GetInputHooks().drawControlLabel)
    draw(label.GetStr(), up.x, up.y - up.height * 0.125f, up.height * 0.25f);
}

void cVirtualButton::SetAlpha(int alpha) { up.color[3] = down.color[3] = Channel(alpha); }

void cVirtualButton::SetColor(int red, int green, int blue) {
  for (ControlSprite* sprite : {&up, &down}) {
    sprite->color[0] = Channel(red);
    sprite->color[1] = Channel(green);
    sprite->color[2] = Channel(blue);
  }
}

void cVirtualButton::SetPosition(float x, float y) {
  up.x = down.x = x;
  up.y = down.y = y;
}

void cVirtualButton::SetSize(float width) {
  up.SetWidth(width);
  down.SetWidth(width);
}

void cVirtualButton::SetSize(float width, float height) {
  up.SetSize(width, height);
  down.SetSize(width, height);
}

// Nothing here resets hasLabel, so an empty text still goes to the label hook.
void cVirtualButton::SetText(const char* text) {
  hasLabel = true;
  label.SetStr(text);
}

// The knob starts at 70% of the ring: a size of 20 gives 14.
cVirtualJoystick::cVirtualJoystick(float x, float y, float size) {
  size = std::max(size, 0.0f);
  Place(outer, "/JoystickOuter.png", x, y, size, 150);
  Place(inner, "/JoystickInner.png", x, y, size * 0.7f, 200);
}

void cVirtualJoystick::Update() {
  if (!active) {
    x = y = 0;
    return;
  }
  // Starting from the ring's centre makes a stick that nothing holds read 0. A touch is applied
  // after the mouse and wins over it.
  float px = outer.x, py = outer.y;
  if (HoldsMouse(capturingMouse)) {
    px = capturingMouse->x;
    py = capturingMouse->y;
  }
  if (capturingTouch && capturingTouch->released) capturingTouch = nullptr;
  if (capturingTouch) {
    px = capturingTouch->currentX;
    py = capturingTouch->currentY;
  }
  const float radius = outer.width / 2;
  x = (px - outer.x) / radius;
  // Takes the aspect out again so that both axes share one scale. With the centre at (50,50),
  // width 20 and aspect 1.5, a touch at (55,65) gives x = 0.5 and y = 15 / 1.5 / 10 = 1.
  y = (py - outer.y) / UnitAspect() / radius;
  const float lengthSquared = x * x + y * y;
  // Beyond the ring the direction is kept and the length cut to 1: (0.5,1) becomes about
  // (0.447,0.894).
  if (lengthSquared > 1) {
    const float length = std::sqrt(lengthSquared);
    x /= length;
    y /= length;
  }
}

void cVirtualJoystick::Draw() const {
  if (!visible) return;
  DrawSprite(outer);
  // Moves a copy, so inner keeps its resting place. The knob travels at most an eighth of the
  // ring's width, 2.5 units for a width of 20.
  ControlSprite knob = inner;
  knob.x = outer.x + outer.width * 0.125f * x;
  knob.y = outer.y + outer.width * 0.125f * y * UnitAspect();
  DrawSprite(knob);
}

void cVirtualJoystick::SetAlpha(int ringAlpha, int knobAlpha) {
  outer.color[3] = Channel(ringAlpha);
  inner.color[3] = Channel(knobAlpha);
}

void cVirtualJoystick::SetPosition(float newX, float newY) {
  outer.x = inner.x = newX;
  outer.y = inner.y = newY;
}

void cVirtualJoystick::SetSize(float size) {
  outer.SetWidth(size);
  inner.SetWidth(size);
}

}  // namespace zyr
