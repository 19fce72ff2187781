// Conversions between window pixels, drawable pixels, render-target pixels, virtual units and
// the 2D world.
#include <cstdint>

#include "frame/display.h"
#include "frame/display_internal.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

namespace {

// Having no renderer counts as not inverting, so the callers then mirror y.
bool RendererInvertsY() {
  const Renderer* renderer = GetRenderer();
  return renderer && renderer->invertY;
}

// Window pixels to drawable pixels; the product is taken in integers.
float WindowToDrawable(int position, uint32_t deviceSide, uint32_t windowSide) {
  // The two sizes can differ: position 100 in a window 960 wide with a drawable of 1920 becomes
  // 200.
  return float(int64_t(position) * deviceSide) / float(windowSide);
}

// Drawable pixels to virtual units along one axis.
float DrawableToVirtual(float position, float border, float viewport, int32_t virtualSide) {
  // With a border of 160, a viewport of 960 and 100 units, pixel 640 becomes 50. Pixel 0 becomes
  // -16.67: positions on the borders are not clamped but fall outside 0..100.
  return (position - border) / viewport * float(virtualSide);
}

// The exact reverse of DrawableToVirtual: 50 units in the same layout lead back to pixel 640. The
// two must be changed together.
float VirtualToDrawable(float position, int32_t virtualSide, float viewport, float border) {
  return position / float(virtualSide) * viewport + border;
}

float ScreenToWorld(float position, float offset, float zoom, int32_t zoomMode, int32_t virtualSide) {
  // Undoes ViewAxis. With 100 units, zoom mode 1, zoom 2 and offset 10, position 90 gives (90 -
  // 50) / 2 + 50 + 10 = 80, and ViewAxis takes 80 back to 90. SetViewZoom's minimum of 0.001 keeps
  // the division finite.
  const float centre = zoomMode == 0 ? 0.0f : float(virtualSide) / 2;
  return (position - centre) / zoom + centre + offset;
}

}  // namespace

float DeviceToScreenX(int x) {
  const DisplayState& d = GetDisplayState();
  return DrawableToVirtual(WindowToDrawable(x, d.deviceWidth, d.windowWidth), d.borderX, d.viewportWidth,
                           d.virtualWidth);
}

float DeviceToScreenY(int y) {
  const DisplayState& d = GetDisplayState();
  return DrawableToVirtual(WindowToDrawable(y, d.deviceHeight, d.windowHeight), d.borderY, d.viewportHeight,
                           d.virtualHeight);
}

int ScreenToDeviceX(float x) {
  const DisplayState& d = GetDisplayState();
  const float drawable = VirtualToDrawable(x, d.virtualWidth, d.viewportWidth, d.borderX);
  // Goes back through drawable pixels to window pixels, the reverse order of DeviceToScreenX, and
  // rounds only at the end.
  return Round(drawable * float(d.windowWidth) / float(d.deviceWidth));
}

int ScreenToDeviceY(float y) {
  const DisplayState& d = GetDisplayState();
  const float drawable = VirtualToDrawable(y, d.virtualHeight, d.viewportHeight, d.borderY);
  return Round(drawable * float(d.windowHeight) / float(d.deviceHeight));
}

float ViewportToScreenX(float x) {
  const DisplayState& d = GetDisplayState();
  return DrawableToVirtual(x, d.borderX, d.viewportWidth, d.virtualWidth);
}

float ViewportToScreenY(float y) {
  const DisplayState& d = GetDisplayState();
  // Without inversion the incoming y counts from the bottom, so it is turned round in pixels
  // before the conversion: 20 in a height of 720 becomes 700.
  if (!RendererInvertsY()) y = float(d.deviceHeight) - y;
  return DrawableToVirtual(y, d.borderY, d.viewportHeight, d.virtualHeight);
}

int ScreenToRenderX(float x) {
  const DisplayState& d = GetDisplayState();
  // An image receives the whole visible area, both borders included. With borders of 10 units, a
  // width of 100 and an image 240 wide, x = -10 lands on 0 and x = 50 on 120.
  if (d.renderingToImage)
    return Round((d.borderVirtualX + x) / (2 * d.borderVirtualX + float(d.virtualWidth)) * float(d.targetWidth));
  return Round(VirtualToDrawable(x, d.virtualWidth, d.viewportWidth, d.borderX));
}

int ScreenToRenderY(float y) {
  const DisplayState& d = GetDisplayState();
  const float vh = float(d.virtualHeight);
  // Returns before the mirroring below, so y for an image keeps running from the top of the
  // virtual area.
  if (d.renderingToImage) return Round((d.borderVirtualY + y) / (2 * d.borderVirtualY + vh) * float(d.targetHeight));
  // Render-target rows run from the bottom unless the renderer inverts y.
  if (!RendererInvertsY()) y = vh - y;
  // Mirroring in virtual units works because the borders are equal on both sides: y = 10 of 100 is
  // converted as 90.
  return Round(VirtualToDrawable(y, d.virtualHeight, d.viewportHeight, d.borderY));
}

// Virtual units per drawable pixel, not per window pixel: 100 units over a viewport of 960 give
// about 0.104.
float DeviceToScreenRatioX() {
  const DisplayState& d = GetDisplayState();
  return float(d.virtualWidth) / Nearest(d.viewportWidth);
}

float DeviceToScreenRatioY() {
  const DisplayState& d = GetDisplayState();
  return float(d.virtualHeight) / Nearest(d.viewportHeight);
}

float WorldToScreenX(float x) { return ViewAxisX(GetDisplayState())(x); }

float WorldToScreenY(float y) { return ViewAxisY(GetDisplayState())(y); }

float ScreenToWorldX(float x) {
  const DisplayState& d = GetDisplayState();
  return ScreenToWorld(x, d.viewOffsetX, d.viewZoom, d.zoomMode, d.virtualWidth);
}

float ScreenToWorldY(float y) {
  const DisplayState& d = GetDisplayState();
  return ScreenToWorld(y, d.viewOffsetY, d.viewZoom, d.zoomMode, d.virtualHeight);
}

// The four bounds ignore the view's offset and zoom; they are screen positions, and without
// borders they run from 0 to the virtual size.
float GetScreenBoundsLeft() { return ScreenBoundsOf(GetDisplayState()).left; }
float GetScreenBoundsRight() { return ScreenBoundsOf(GetDisplayState()).right; }
float GetScreenBoundsTop() { return ScreenBoundsOf(GetDisplayState()).top; }
float GetScreenBoundsBottom() { return ScreenBoundsOf(GetDisplayState()).bottom; }

}  // namespace zyr
