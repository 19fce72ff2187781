// The capture chain: a left press or a touch offered to every on-screen control that may take it.
#include "input/cvirtualcontrols.h"
#include "input/input.h"
#include "zyr.h"

namespace zyr {

InputHooks& GetInputHooks() {
  static InputHooks hooks;
  return hooks;
}

bool TextInputActive() {
  const InputHooks& hooks = GetInputHooks();
  return hooks.textInputActive && hooks.textInputActive();
}

namespace {

// A hit is taken whether or not the address opens (the browser opens only web addresses).
bool OfferToBanner(float x, float y) {
  const InputHooks& hooks = GetInputHooks();
  if (!hooks.bannerHitTest || !hooks.bannerHitTest(x, y)) return false;
  const char* address = hooks.bannerAddress ? hooks.bannerAddress() : nullptr;
  if (address && *address) OpenBrowser(address);
  return true;
}

}  // namespace

bool OfferPressToControls(float x, float y, cMouse* mouse, cTouch* touch) {
  bool taken = OfferToBanner(x, y);
  if (OfferPressToVirtualControls(x, y, mouse, touch)) taken = true;
  const InputHooks& hooks = GetInputHooks();
  if (hooks.editBoxPress && hooks.editBoxPress(x, y, touch != nullptr)) taken = true;
  return taken;
}

}  // namespace zyr
