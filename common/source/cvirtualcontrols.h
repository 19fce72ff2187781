// On-screen virtual buttons (slots 1-100) and joysticks (slots 1-4): sprites fixed to the screen
// that take presses through the capture chain, follow their capturing mouse or touch in the
// input update and are drawn over the 2D scene. Main thread only.
#pragma once

#include <cstdint>

#include "zyrstring.h"

namespace zyr {

struct cMouse;
class cTouch;

// What a control needs of a sprite: a rectangle fixed to the screen, placed by its centre, in a
// colour, showing one of the built-in control pictures (all square).
struct ControlSprite {
  float x = 0, y = 0;  // centre, virtual units
  float width = 0, height = 0;
  uint8_t color[4] = {255, 255, 255, 255};
  const char* image = nullptr;

  // Width as given (at least 0.00001); the height follows the square picture.
  void SetWidth(float newWidth);
  void SetSize(float newWidth, float newHeight);
  // A world point, taken to the screen as for a sprite fixed there, inside the rectangle.
  bool HitTest(float worldX, float worldY) const;
};

class cVirtualButton {
 public:
  cVirtualButton(float x, float y, float size);

  // Hidden buttons still take presses; inactive ones never do.
  bool GetHitTest(float x, float y) const { return active && up.HitTest(x, y); }
  void Update();
  void Draw() const;

  void SetAlpha(int alpha);
  void SetColor(int red, int green, int blue);
  void SetPosition(float x, float y);
  void SetSize(float width);
  void SetSize(float width, float height);
  void SetText(const char* text);

  uint8_t previousPressed = 0;
  uint8_t pressed = 0;
  ControlSprite up, down;
  ZYRString label;
  bool hasLabel = false;
  uint8_t active = 1;
  uint8_t visible = 1;
  cMouse* capturingMouse = nullptr;
  cTouch* capturingTouch = nullptr;
};

class cVirtualJoystick {
 public:
  cVirtualJoystick(float x, float y, float size);

  bool GetHitTest(float x, float y) const { return active && outer.HitTest(x, y); }
  void Update();
  void Draw() const;
  // The stick position, 0 below the virtual joystick dead zone.
  float GetX() const;
  float GetY() const;

  void SetAlpha(int ringAlpha, int knobAlpha);
  void SetPosition(float x, float y);
  void SetSize(float size);

  float x = 0, y = 0;  // -1..1, length at most 1
  ControlSprite outer, inner;
  uint8_t active = 1;
  uint8_t visible = 1;
  cMouse* capturingMouse = nullptr;
  cTouch* capturingTouch = nullptr;
};

inline constexpr int kMaxVirtualButtons = 100;
inline constexpr int kMaxVirtualJoysticks = 4;
// The slots; null where empty.
cVirtualButton* VirtualButton(int slot);
cVirtualJoystick* VirtualJoystick(int slot);

// The capture chain's share: every control the press hits takes it and remembers mouse or touch.
bool OfferPressToVirtualControls(float x, float y, cMouse* mouse, cTouch* touch);
// The input update's share, joysticks first.
void UpdateVirtualControls();
// The frame's share, over the 2D scene: joysticks, then buttons, in slot order.
void DrawVirtualControls();
// The master reset's share: every control is deleted.
void DeleteVirtualControls();

}  // namespace zyr
