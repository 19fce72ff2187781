// The banner advert: one banner from the ad network, requested over plain HTTP, downloaded into
// the write folder, shown as a sprite fixed to the screen and refreshed every 120 seconds.
// Main thread only; requests and downloads run on the HTTP connection's own thread.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cHTTPConnection;
class cImage;
class cSprite;

enum AdvertStage : int32_t {
  kAdvertIdle = 0,
  kAdvertRequesting = 1,
  kAdvertDownloading = 2,
  kAdvertShown = 5,
};

struct AdvertState {
  int32_t stage = kAdvertIdle;  // 1 to 4 are busy
  ZYRString appID;
  ZYRString clientID;  // from the last reply, sent back with later requests
  ZYRString clickURL;
  ZYRString imageURL;  // without its scheme prefix
  cHTTPConnection* connection = nullptr;
  cSprite* sprite = nullptr;
  cImage* image = nullptr;  // owned here
  float shownTime = 0;      // engine clock when last shown or retried
  int32_t horizontalAlign = 1;  // 0 left, 1 centre, 2 right
  int32_t verticalAlign = 0;    // 0 top, 1 centre, 2 bottom
  float offsetX = 0, offsetY = 0;
  float fixedX = -1, fixedY = -1;  // replace the alignment when both are 0 or more
  float width = 0;                 // virtual units; 0 or less is automatic
  int32_t test = 1;
  int32_t visible = 1;
  int32_t kind = 0;

  bool Busy() const { return stage >= 1 && stage <= 4; }
};
extern AdvertState advert;

// The ad server's host name, reached over plain HTTP on port 80.
void SetAdvertServerHost(const char* host);

// The download and the copy it is loaded from, in the write folder.
inline constexpr const char* kAdvertDownloadFile = "/InneractiveAdvert";

// The banner sprite (advertbanner.cpp): made fixed to the screen at depth 0, opaque, shown by
// the visible flag; sized by the stored width (automatic: following the image, else 320 wide)
// with the height following the image, else width x 50 / 320; placed by the fixed position or
// the alignment and offsets.
void MakeAdvertSprite(cImage* image);
void SizeAdvertSprite();
void PlaceAdvertSprite();
// The sprite's visible and active flags from the stored visible flag.
void ApplyAdvertVisible();
// Lends the banner's hit test and link to the input's press chain.
void InstallAdvertInputHooks();

// The texts of the other ad networks (advertnetworks.cpp).
enum AdvertText {
  kAdvertIdentifier,
  kAdvertIdentifier2,
  kAdvertKey,
  kAdvertKeysFirst,
  kAdvertKeysSecond,
  kAdvertTextCount
};
const ZYRString& GetAdvertText(AdvertText which);
// The master reset's share: every other network's text emptied.
void ClearAdvertTexts();

}  // namespace zyr
