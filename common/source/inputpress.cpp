// The capture chain: a left press or a touch offered to every on-screen control that may take it.
#include <strings.h>

#include <cstring>

#include "cvirtualcontrols.h"
#include "input.h"

namespace zyr {

InputHooks& GetInputHooks() {
  static InputHooks hooks;
  return hooks;
}

bool TextInputActive() {
  const InputHooks& hooks = GetInputHooks();
  return hooks.textInputActive && hooks.textInputActive();
}

// An address without a scheme is opened as http.
bool IsWebAddress(const char* address) {
  return strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0 ||
         !std::strchr(address, ':');
}

namespace {

// A banner click opens its address only when it is a web address: the opener would hand any
// other scheme (files, programs) to whatever the system registered for it.
bool OfferToBanner(float x, float y) {
  const InputHooks& hooks = GetInputHooks();
  if (!hooks.bannerHitTest || !hooks.bannerHitTest(x, y)) return false;
  const char* address = hooks.bannerAddress ? hooks.bannerAddress() : nullptr;
  if (address && *address && IsWebAddress(address) && hooks.openAddress) hooks.openAddress(address);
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
