// The banner sprite: its size, its place on the screen, visibility, clicks and drawing.
#include "images/cimage.h"
#include "input/input.h"
#include "network/advert.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// The hook stays installed after DeleteAdvert, so the sprite is tested first. A missing or hidden
// banner takes no press.
bool BannerHit(float x, float y) {
  return advert.sprite && advert.sprite->GetVisible() && advert.sprite->GetHitTest(x, y);
}

// Empty when the reply's link was not a web address; a press is then still taken by the banner but
// opens nothing.
const char* BannerLink() { return advert.clickURL.GetStr(); }

}  // namespace

// Needs an existing sprite; callers check for it or have just made it.
void ApplyAdvertVisible() {
  advert.sprite->SetVisible(advert.visible > 0);
  advert.sprite->SetActive(advert.visible > 0);
}

void SizeAdvertSprite() {
  const bool automatic = advert.width <= 0;
  if (advert.sprite->GetImage()) {
    advert.sprite->SetSize(automatic ? -1 : advert.width, -1);
    return;
  }
  const float width = automatic ? 320 : advert.width;
  // Without an image the 320 x 50 shape is kept: a width of 640 gives a height of 100.
  advert.sprite->SetSize(width, width * 50 / 320);
}

void PlaceAdvertSprite() {
  cSprite& sprite = *advert.sprite;
  // Both must be 0 or more, so 0, 0 is a valid fixed place and the default of -1 selects the
  // alignment.
  if (advert.fixedX >= 0 && advert.fixedY >= 0) {
    sprite.SetPosition(advert.fixedX, advert.fixedY);
    return;
  }
  // Right and bottom alignment subtract the sprite's size, so SizeAdvertSprite must run first. On
  // a screen 1000 wide, a 320 wide banner with offset 10 lands at x 670 when right-aligned and at
  // 340 when centred, where the offset is ignored.
  const float w = sprite.GetWidth(), h = sprite.GetHeight();
  const float screenWidth = float(GetVirtualWidth()), screenHeight = float(GetVirtualHeight());
  float x = advert.offsetX, y = advert.offsetY;
  if (advert.horizontalAlign == 1) x = (screenWidth - w) * 0.5f;
  else if (advert.horizontalAlign == 2) x = screenWidth - w - advert.offsetX;
  if (advert.verticalAlign == 1) y = (screenHeight - h) * 0.5f;
  else if (advert.verticalAlign == 2) y = screenHeight - h - advert.offsetY;
  sprite.SetPosition(x, y);
}

// Replaces the sprite pointer without deleting an old one, so call it only while there is none.
// The image may be null, and stays owned by the advert record.
void MakeAdvertSprite(cImage* image) {
  advert.sprite = new cSprite();
  advert.sprite->SetImage(image);
  SizeAdvertSprite();
  advert.sprite->SetDepth(0);
  PlaceAdvertSprite();
  advert.sprite->SetTransparency(0);
  advert.sprite->FixToScreen(true);
  ApplyAdvertVisible();
}

void InstallAdvertInputHooks() {
  InputHooks& hooks = GetInputHooks();
  hooks.bannerHitTest = BannerHit;
  hooks.bannerAddress = BannerLink;
}

void SetAdvertPosition(int horizontalAlign, int verticalAlign, float width) {
  SetAdvertPositionEx(horizontalAlign, verticalAlign, 0, 0, width);
}

void SetAdvertPositionEx(int horizontalAlign, int verticalAlign, float offsetX, float offsetY, float width) {
  advert.horizontalAlign = horizontalAlign;
  advert.verticalAlign = verticalAlign;
  advert.offsetX = offsetX;
  advert.offsetY = offsetY;
  advert.width = width;
  // Cancels an earlier SetAdvertLocation, which would otherwise override the alignment. Without a
  // sprite the values wait for MakeAdvertSprite.
  advert.fixedX = advert.fixedY = -1;
  if (!advert.sprite) return;
  SizeAdvertSprite();
  PlaceAdvertSprite();
}

void SetAdvertLocation(float x, float y, float width) {
  advert.fixedX = x;
  advert.fixedY = y;
  advert.width = width;
  if (!advert.sprite) return;
  SizeAdvertSprite();
  advert.sprite->SetPosition(x, y);
}

void SetAdvertVisible(int visible) {
  advert.visible = visible;
  if (advert.sprite) ApplyAdvertVisible();
}

void DeleteAdvert() {
  // The sprite goes before the image it draws. Position settings and client ID are kept, and with
  // no sprite the idle stage requests nothing more.
  delete advert.sprite;
  advert.sprite = nullptr;
  delete advert.image;
  advert.image = nullptr;
  advert.stage = kAdvertIdle;
}

void DrawAdvert() {
  if (advert.sprite) advert.sprite->Draw();
}

}  // namespace zyr
