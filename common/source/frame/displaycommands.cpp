// Display commands that read or store plain settings: sizes, the 2D view, orientations, and the
// renderer calls that only forward.
#include "frame/display.h"
#include "frame/display_internal.h"
#include "core/platformhooks.h"
#include "renderer.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

int g_screenFlag = 0;
ZYRString g_platformText;

// The flag bit of an orientation 1-4; others count as 1.
uint32_t OrientationBit(int orientation) {
  // Orientation 3 gives 1 << 2 = 4, the kOrientationLandscape bit, while 0 or 7 gives the portrait
  // bit.
  return orientation >= 1 && orientation <= 4 ? 1u << (orientation - 1) : kOrientationPortrait;
}

}  // namespace

int GetVirtualWidth() { return GetDisplayState().virtualWidth; }
int GetVirtualHeight() { return GetDisplayState().virtualHeight; }
float GetDisplayAspect() { return GetDisplayState().displayAspect; }
int GetDeviceWidth() { return int(GetDisplayState().deviceWidth); }
int GetDeviceHeight() { return int(GetDisplayState().deviceHeight); }
// Surface and device size are the same numbers here.
int GetSurfaceWidth() { return GetDeviceWidth(); }
int GetSurfaceHeight() { return GetDeviceHeight(); }
int GetWindowWidth() { return int(GetDisplayState().windowWidth); }
int GetWindowHeight() { return int(GetDisplayState().windowHeight); }

void SetViewOffset(float x, float y) {
  EditDisplayState().viewOffsetX = x;
  EditDisplayState().viewOffsetY = y;
}

// A NaN zoom takes the minimum too, so that world conversions stay finite.
void SetViewZoom(float zoom) { EditDisplayState().viewZoom = zoom >= 0.001f ? zoom : 0.001f; }
// Any non-zero mode, negative ones included, is stored as 1, the zoom about the screen centre.
void SetViewZoomMode(int mode) { EditDisplayState().zoomMode = mode != 0 ? 1 : 0; }
float GetViewOffsetX() { return GetDisplayState().viewOffsetX; }
float GetViewOffsetY() { return GetDisplayState().viewOffsetY; }
float GetViewZoom() { return GetDisplayState().viewZoom; }

void SetOrientationAllowed(int portrait, int portrait2, int landscape, int landscape2) {
  PlatformSetOrientations(portrait, portrait2, landscape, landscape2);
  DisplayState& d = EditDisplayState();
  // The order must match the orientation numbers, since orientation n is looked up at index n - 1.
  const int allowed[4] = {portrait, portrait2, landscape, landscape2};
  for (int orientation = 1; orientation <= 4; ++orientation) {
    if (allowed[orientation - 1])
      d.orientationFlags |= OrientationBit(orientation);
    else
      d.orientationFlags &= ~OrientationBit(orientation);
  }
  // An orientation that is still allowed is kept, so changing the flags does not turn the display
  // needlessly.
  if (d.orientationFlags & OrientationBit(d.orientation)) return;
  for (int orientation = 1; orientation <= 4; ++orientation) {
    // Otherwise the lowest allowed number wins: with only the two landscape kinds allowed,
    // orientation 1 changes to 3. If none is allowed, the loop ends and the current one stays.
    if (d.orientationFlags & OrientationBit(orientation)) {
      d.orientation = orientation;
      return;
    }
  }
}

int GetOrientationAllowed(int orientation) {
  // A number outside 1-4 is answered as if it were 1, through OrientationBit.
  return GetDisplayState().orientationFlags & OrientationBit(orientation) ? 1 : 0;
}

void SetOrientation(int orientation) {
  if (orientation < 1 || orientation > 4) orientation = 1;
  // A request for an orientation that is not allowed is ignored without a message. Numbers outside
  // 1-4 have become 1 by now and must be allowed just the same.
  if (GetOrientationAllowed(orientation)) EditDisplayState().orientation = orientation;
}

int GetOrientation() { return GetDisplayState().orientation; }

void FixCurrentOrientation() {}

// The masked value is 0x10 or 0, and the conversion to bool turns it into true or false.
bool GetResizeAllowedFlag() { return GetDisplayState().orientationFlags & kWindowResizeAllowed; }

void SetResizeAllowedFlag(bool allowed) {
  uint32_t& flags = EditDisplayState().orientationFlags;
  // Touches bit 0x10 alone, so the four orientation bits survive: the initial 31 becomes 15 when
  // resizing is disallowed and 31 again when it is allowed.
  flags = allowed ? flags | kWindowResizeAllowed : flags & ~uint32_t(kWindowResizeAllowed);
}

void ClearDepthBuffer() {
  // Like the two calls after it, this does nothing while there is no renderer, so it may be called
  // before start-up.
  if (Renderer* renderer = GetRenderer()) renderer->ClearDepthBuffer();
}

void ForcePresent() {
  if (Renderer* renderer = GetRenderer()) renderer->ForcePresent();
}

void DestroySurface() {
  if (Renderer* renderer = GetRenderer()) renderer->DestroySurface();
}

// Negative values become 0 and those above 1 become 1, so the stored flag is 0 or 1.
void SetScreenFlag(int value) { g_screenFlag = value < 0 ? 0 : value > 1 ? 1 : value; }
// Null is replaced by an empty text before it reaches SetStr.
void SetPlatformText(const char* text) { g_platformText.SetStr(text ? text : ""); }

}  // namespace zyr
