// The advert service: the banner request, the reply, the download and the 120-second refresh.
#include "network/advert.h"

#include <cstring>
#include <strings.h>

#include "core/platformhooks.h"
#include "files/cfile.h"
#include "frame/frametiming.h"
#include "images/cimage.h"
#include "network/advertreply.h"
#include "network/chttpconnection.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

// The single record behind every banner function. The request steps here write its stage,
// connection, links and image, while the layout, visibility and deletion functions in
// advertbanner.cpp work on the same sprite and image.
AdvertState advert;

namespace {

constexpr float kRefreshSeconds = 120;
// The image types a banner may have; the type's name becomes the copy's extension.
constexpr const char* kBannerSubtypes[] = {"png", "jpeg", "gif"};

// Not a real host: whoever ships adverts sets the network's banner endpoint.
ZYRString serverHost("ads.inneractive.invalid");

// The null matters: CreateAdvertEx makes a new connection only when the pointer is null, and
// UpdateAdvert tests it before polling.
void DeleteConnection() {
  delete advert.connection;
  advert.connection = nullptr;
}

// Appended percent-encoded: a value from the network stays one query value.
void AppendQueryValue(ZYRString& out, const ZYRString& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char* p = value.GetStr(); *p; ++p) {
    // Unsigned, so that a byte above 127 does not turn negative and index outside kHex. A "/" is
    // 0x2F: 0x2F >> 4 gives 2 and 0x2F & 15 gives 15, written as "%2F".
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.AppendByte(char(c));
      continue;
    }
    out.AppendByte('%');
    out.AppendByte(kHex[c >> 4]);
    out.AppendByte(kHex[c & 15]);
  }
}

void BuildRequest(ZYRString& request) {
  request.SetStr("simpleM2M/clientRequestAd?aid=");
  request.Append(advert.appID);
  request.Append("&v=Sm2m-2.1.0");
  // No ID is sent until a reply has supplied one. An ID of "a b" goes out as "&cid=a%20b".
  if (advert.clientID.GetNumBytes()) {
    request.Append("&cid=");
    AppendQueryValue(request, advert.clientID);
  }
  if (advert.test > 0) request.Append("&test=true");
  request.Append("&po=");
  request.AppendInt(PlatformGetAdvertPortal());
  request.Append("&w=");
  request.AppendInt(GetDeviceWidth());
  request.Append("&h=");
  request.AppendInt(GetDeviceHeight());
}

float Now() { return float(engineClock.now); }

// The reply to the banner request: on success the image's download starts.
void ReadReply() {
  // The outcome is left in advert.stage: idle after a failure, downloading after success. A
  // refused reply keeps the connection for the next request, while a download that cannot start
  // deletes it.
  AdvertReply reply;
  if (const char* warning = ParseAdvertReply(advert.connection->GetResponse(), reply)) {
    Warning(warning);
    advert.stage = kAdvertIdle;
    return;
  }
  advert.clientID.SetStr(reply.clientID);
  advert.clickURL.SetStr(reply.clickURL);
  advert.imageURL.SetStr(reply.imageURL);
  ZYRString host, path;
  SplitImageURL(advert.imageURL, host, path);
  // The same connection object moves from the ad server to the image's host. An image URL of
  // "host/a.png" connects to "host" and fetches "/a.png".
  advert.connection->Connect(host.GetStr(), 0, "", "");
  if (!advert.connection->GetFile(path.GetStr(), kAdvertDownloadFile, nullptr)) {
    DeleteConnection();
    advert.stage = kAdvertIdle;
    return;
  }
  advert.stage = kAdvertDownloading;
}

// The subtype of an image content type when it is one a banner may have ("image/png;
// charset=x" gives "png"), else null: nothing else may name the copy.
const char* BannerSubtype(const char* contentType) {
  if (strncasecmp(contentType, "image/", 6) != 0) return nullptr;
  const char* subtype = contentType + 6;
  const size_t length = std::strcspn(subtype, "; \t");
  // The lengths must agree too, so "pngx" is refused although it starts with "png". The table's
  // own lower-case text is returned, which keeps the server's bytes out of the file name.
  for (const char* known : kBannerSubtypes)
    if (length == std::strlen(known) && strncasecmp(subtype, known, length) == 0) return known;
  return nullptr;
}

bool CopyDownload(const ZYRString& copy) {
  cFile source, destination;
  if (!source.OpenToRead(kAdvertDownloadFile) || !destination.OpenToWrite(copy.GetStr())) return false;
  char piece[1000];
  // A file of 2500 bytes is copied as 1000, 1000 and 500; the next read gives 0 and ends the loop.
  for (int read; (read = source.ReadData(piece, sizeof piece)) > 0;) destination.WriteData(piece, uint32_t(read));
  return true;
}

// The finished download becomes the banner; anything refused leaves the shown banner in place.
void ShowDownload() {
  // Idle is set first so that each early return below reports a refusal to UpdateAdvert; only the
  // last line changes it to shown.
  advert.stage = kAdvertIdle;
  const char* subtype = BannerSubtype(advert.connection->GetContentType());
  if (!subtype) return;
  ZYRString copy(kAdvertDownloadFile);
  copy.Append(".");
  copy.Append(subtype);
  if (!CopyDownload(copy)) return;
  auto* image = new cImage();
  // Only wide banners pass: 320 x 50 gives 6.4, while 300 x 250 gives 1.2 and is refused. LoadFile
  // is tested first, so the size of an image that failed to load is not used.
  if (!image->LoadFile(copy.GetStr()) || float(image->GetWidth()) / float(image->GetHeight()) < 5.3f) {
    delete image;
    return;
  }
  if (advert.sprite) {
    // The sprite lets go of the old image before it is deleted, so it does not point at freed
    // memory. The width stays as it was and -1 lets the height follow the new image.
    advert.sprite->SetImage(nullptr);
    delete advert.image;
    advert.image = image;
    advert.sprite->SetImage(image);
    advert.sprite->SetSize(advert.sprite->GetWidth(), -1);
    ApplyAdvertVisible();
  } else {
    advert.image = image;
    MakeAdvertSprite(image);
  }
  advert.shownTime = Now();
  advert.stage = kAdvertShown;
}

// Goes through CreateAdvertEx with the stored settings, so a refresh obeys the same busy and app
// ID checks as a first request.
void RequestAgain() {
  CreateAdvertEx(advert.kind, advert.horizontalAlign, advert.verticalAlign, advert.test, advert.offsetX, advert.offsetY);
}

}  // namespace

void SetAdvertServerHost(const char* host) { serverHost.SetStr(host); }

// Null is stored as empty, which makes CreateAdvertEx refuse with a warning.
void SetInneractiveDetails(const char* appID) { advert.appID.SetStr(appID ? appID : ""); }

void CreateAdvert(int kind, int horizontalAlign, int verticalAlign, int test) {
  CreateAdvertEx(kind, horizontalAlign, verticalAlign, test, 0, 0);
}

void CreateAdvertEx(int kind, int horizontalAlign, int verticalAlign, int test, float offsetX, float offsetY) {
  // A call during a request or download is dropped, its new settings included. The shown stage is
  // not busy, which is what lets a refresh through.
  if (advert.Busy()) return;
  if (!advert.appID.GetNumBytes()) {
    Warning("Failed to create ad, no ad provider details set");
    return;
  }
  advert.stage = kAdvertRequesting;
  advert.kind = kind;
  advert.horizontalAlign = horizontalAlign;
  advert.verticalAlign = verticalAlign;
  advert.test = test;
  advert.offsetX = offsetX;
  advert.offsetY = offsetY;
  InstallAdvertInputHooks();
  // In test mode a sprite without an image holds the banner's place until the first download
  // arrives.
  if (!advert.sprite && test > 0) MakeAdvertSprite(nullptr);

  if (!advert.connection) advert.connection = new cHTTPConnection();
  advert.connection->Connect(serverHost.GetStr(), 0, "", "");
  ZYRString request;
  BuildRequest(request);
  // Returns before the reply is there; UpdateAdvert polls for it.
  if (!advert.connection->SendRequestASync(request.GetStr(), nullptr)) {
    Warning("Failed to get advert from Inneractive server");
    DeleteConnection();
    advert.stage = kAdvertIdle;
  }
}

// Takes the advert at most one stage further per call, so it has to be called regularly, as the
// frame time passed to the sprite implies. The sprite stays on screen through a refresh, because
// only the stage changes.
void UpdateAdvert() {
  switch (advert.stage) {
    case kAdvertRequesting:
      if (!advert.connection) {
        advert.stage = kAdvertIdle;
        return;
      }
      // Still waiting: leaving the switch keeps a sprite that is already there updating.
      if (advert.connection->GetResponseReady() == 0) break;
      ReadReply();
      if (advert.stage == kAdvertIdle) return;
      break;
    case kAdvertDownloading:
      if (!advert.connection) {
        advert.stage = kAdvertIdle;
        return;
      }
      if (!advert.connection->GetFileComplete()) return;
      ShowDownload();
      if (advert.stage == kAdvertIdle) return;
      break;
    case kAdvertShown:
      if (Now() - advert.shownTime > kRefreshSeconds) RequestAgain();
      break;
    case kAdvertIdle:
      // Reached when a refresh failed while a sprite exists. Resetting the time limits retries to
      // one per 120 seconds instead of one per frame: shown at 100 and failed at 221, it retries
      // at once, and after another failure not before 341. Without a sprite nothing is requested
      // until CreateAdvert is called.
      if (advert.sprite && Now() - advert.shownTime > kRefreshSeconds) {
        advert.shownTime = Now();
        RequestAgain();
      }
      break;
    default: break;
  }
  if (advert.sprite) advert.sprite->Update(GetFrameTime());
}

void RequestAdvertRefresh() {
  // Makes the banner count as shown at time 0, so UpdateAdvert requests a new one as soon as the
  // engine clock is past 120 seconds.
  if (advert.stage == kAdvertShown) advert.shownTime = 0;
  if (PlatformAdvertAvailable()) PlatformRefreshNativeAdvert();
}

}  // namespace zyr
