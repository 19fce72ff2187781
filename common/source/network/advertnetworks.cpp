// The other ad networks' commands: on this platform they keep their texts and do nothing else.
#include "core/platformhooks.h"
#include "network/advert.h"
#include "zyr.h"

namespace zyr {
namespace {

// One slot for each AdvertText value before kAdvertTextCount, used directly as the index without a
// range check.
ZYRString advertTexts[kAdvertTextCount];

// Null is stored as empty, so clearing a text and passing null end the same way.
void Store(AdvertText which, const char* text) { advertTexts[which].SetStr(text ? text : ""); }

}  // namespace

// Refers to the slot itself, so a later Store or ClearAdvertTexts shows through a reference that
// was kept.
const ZYRString& GetAdvertText(AdvertText which) { return advertTexts[which]; }

void ClearAdvertTexts() {
  for (ZYRString& text : advertTexts) text.SetStr("");
}

void SetAdvertIdentifier(const char* text) { Store(kAdvertIdentifier, text); }
void SetAdvertIdentifier2(const char* text) { Store(kAdvertIdentifier2, text); }
void SetAdvertKey(const char* text) { Store(kAdvertKey, text); }

void SetAdvertKeys(const char* first, const char* second) {
  Store(kAdvertKeysFirst, first);
  Store(kAdvertKeysSecond, second);
}

void AdvertNoOp() { PlatformAdvertNoOp(); }
void AdvertNoOp2() { PlatformAdvertNoOp(); }
// Constant 0, so a caller waiting for a loaded advert will not see one here.
int GetAdvertLoaded() { return 0; }
void AdvertPoll() {}
void AdvertPoll2() {}

void ShowFullscreenAdvert() {
  if (PlatformAdvertAvailable()) PlatformShowFullscreenAdvert();
}

}  // namespace zyr
