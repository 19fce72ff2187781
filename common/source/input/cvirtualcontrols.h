// On-screen virtual buttons (slots 1-100) and joysticks (slots 1-4): sprites fixed to the screen
// that take presses through the capture chain, follow their capturing mouse or touch in the
// input update and are drawn over the 2D scene, outside the draw list. Main thread only.
#pragma once

#include <cstdint>

#include "sprites/csprite.h"

namespace zyr {

class cImage;
struct cMouse;
class cText;
class cTouch;

// The built-in pictures of the controls, made the first time a control needs one and kept.
enum class ControlImage { kButtonUp, kButtonDown, kJoystickOuter, kJoystickInner };
cImage* DefaultControlImage(ControlImage which);

class cVirtualButton {
 public:
  cVirtualButton(float x, float y, float size);
  ~cVirtualButton();
  cVirtualButton(const cVirtualButton&) = delete;
  cVirtualButton& operator=(const cVirtualButton&) = delete;

  // Hidden buttons still take presses; inactive ones never do.
  bool GetHitTest(float x, float y) const;
  void Update();
  void Draw();

  void SetAlpha(int alpha);
  void SetColor(int red, int green, int blue);
  void SetPosition(float x, float y);
  void SetSize(float width);
  void SetSize(float width, float height);
  // Null shows the built-in picture.
  void SetUpImage(cImage* image);
  void SetDownImage(cImage* image);
  void SetText(const char* text);

  uint8_t previousPressed = 0;
  uint8_t pressed = 0;
  cSprite up, down;
  cText* label = nullptr;  // made by the first SetText
  uint8_t active = 1;
  uint8_t visible = 1;
  cMouse* capturingMouse = nullptr;
  cTouch* capturingTouch = nullptr;
};

class cVirtualJoystick {
 public:
  cVirtualJoystick(float x, float y, float size);

  bool GetHitTest(float x, float y) const;
  void Update();
  void Draw();
  // The stick position, 0 below the virtual joystick dead zone.
  float GetX() const;
  float GetY() const;

  void SetAlpha(int ringAlpha, int knobAlpha);
  void SetPosition(float x, float y);
  void SetSize(float size);
  // Null shows the built-in picture.
  void SetOuterImage(cImage* image);
  void SetInnerImage(cImage* image);

  float x = 0, y = 0;  // -1..1, length at most 1
  cSprite outer, inner;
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
