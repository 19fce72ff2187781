// The display: how the caller's virtual resolution is fitted into the drawable surface of the
// window (or of the image being rendered to) with centred borders of whole pixels, and the
// numbers that input, sprites, text and the 2D lines share. Main thread only.
//
// The commands are declared in zyr.h; this header is what engine start-up, the window procedure,
// the window commands, the render-target code and the 2D drawing read and set.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/zyrmatrix.h"

namespace zyr {

// Orientation bits of DisplayState::orientationFlags; bit n - 1 allows orientation n (1-4).
enum DisplayOrientationFlag : uint32_t {
  kOrientationPortrait = 0x1,
  kOrientationPortrait2 = 0x2,
  kOrientationLandscape = 0x4,
  kOrientationLandscape2 = 0x8,
  kWindowResizeAllowed = 0x10,
};

struct DisplayState {
  uint32_t deviceWidth = 0;  // the drawable surface in pixels (the renderer's surface size)
  uint32_t deviceHeight = 0;
  uint32_t windowWidth = 0;  // the window's client area as last reported
  uint32_t windowHeight = 0;
  int32_t virtualWidth = 100;  // the caller's coordinate space
  int32_t virtualHeight = 100;
  float displayAspect = 0.6666667f;  // width / height of the area the virtual resolution is shown in
  bool followDevice = false;         // the display aspect follows the device aspect
  // Letterbox in pixels, whole: the border on each side and the area inside the borders.
  float borderX = 0;
  float borderY = 0;
  float viewportWidth = 0;
  float viewportHeight = 0;
  float borderVirtualX = 0;  // the borders in virtual units
  float borderVirtualY = 0;
  float physicsAspect = 1;  // display aspect / virtual aspect: the y scale of the physics walls
  int32_t scissor[4] = {};  // x, y, width, height in pixels, as passed to the renderer
  float userScissor[4] = {};  // x1, y1, x2, y2 in virtual units of the last SetScissor
  bool userScissorSet = false;
  ZYRMatrix4 ortho;  // the 2D projection, copied into "zyr_Ortho"
  float viewOffsetX = 0;  // top-left of the view in the 2D world
  float viewOffsetY = 0;
  float viewZoom = 1;     // world-to-screen scale, at least 0.001
  int32_t zoomMode = 0;   // 0 zoom about the world origin, 1 about the screen centre
  float clearColor[3] = {};  // 0..1
  float borderColor[3] = {};
  uint32_t orientationFlags = 31;  // DisplayOrientationFlag bits
  int32_t orientation = 1;         // the current one, 1-4
  // While an image is the render target, sizes come from it.
  bool renderingToImage = false;
  uint32_t targetWidth = 0;
  uint32_t targetHeight = 0;
  // Set by the frame's swap when it cleared the screen; the first switch back to the screen
  // after it does not clear again.
  bool screenCleared = false;
};

const DisplayState& GetDisplayState();

// The view's world-to-screen mapping along one axis (what WorldToScreenX and WorldToScreenY
// compute), read once for many points.
struct ViewAxis {
  float centre, offset, zoom;
  float operator()(float position) const { return (position - centre - offset) * zoom + centre; }
};
inline ViewAxis ViewAxisX(const DisplayState& d) {
  return {d.zoomMode == 0 ? 0.0f : float(d.virtualWidth) / 2, d.viewOffsetX, d.viewZoom};
}
inline ViewAxis ViewAxisY(const DisplayState& d) {
  return {d.zoomMode == 0 ? 0.0f : float(d.virtualHeight) / 2, d.viewOffsetY, d.viewZoom};
}

// The visible area in virtual units, borders included (what GetScreenBoundsLeft, Right, Top and
// Bottom return), read once for many tests.
struct ScreenBounds {
  float left, right, top, bottom;
};
inline ScreenBounds ScreenBoundsOf(const DisplayState& d) {
  return {-d.borderVirtualX, float(d.virtualWidth) + d.borderVirtualX, -d.borderVirtualY,
          float(d.virtualHeight) + d.borderVirtualY};
}

// What placing sprites on the screen reads of the display: the view along both axes, the visible
// area and the unit aspect, read once for a pass over many sprites.
struct ScreenView {
  ViewAxis toX, toY;
  ScreenBounds screen;
  float aspect;
};
inline ScreenView ScreenViewOf(const DisplayState& d) {
  return {ViewAxisX(d), ViewAxisY(d), ScreenBoundsOf(d), d.physicsAspect};
}

// The display and the 2D lines round to the nearest whole value, halves to even (the
// processor's default rounding mode).
inline float Nearest(float value) { return std::nearbyint(value); }

// Engine start-up: the main window whose client size a size report of (0, 0) reads, with the
// module instance that the renderer's resize takes. Null for none.
void SetDisplayWindow(void* moduleInstance, void* window);
// Renderer start-up: the window's client size and the drawable size, before the first
// RecalculateDisplay.
void SetDisplayWindowSize(uint32_t width, uint32_t height);
void SetDisplayDeviceSize(uint32_t width, uint32_t height);

// Engine start-up: the virtual resolution back to 100 x 100; the aspect and the rest stay.
void ResetVirtualResolution();

// The render-target code: an image of that size in pixels becomes the target, or the screen
// again. The caller recalculates the display afterwards.
void SetDisplayRenderTarget(uint32_t width, uint32_t height);
void SetDisplayRenderTargetScreen();

// Fits the virtual area into the current target and brings the borders, the renderer's viewport
// and scissor, the 2D projection and "zyr_Ortho" in step. Nothing happens without a renderer.
void RecalculateDisplay();
// Turns the 2D projection upside down (switching between the screen and an image on a renderer
// that stores images upside down) and copies it into "zyr_Ortho".
void FlipOrthoProjection();

// The master reset: the display's own border scissor again, from the next recalculation on.
void DropUserScissor();

// The resize-allowed bit of the orientation flags, kept by the window commands.
bool GetResizeAllowedFlag();
void SetResizeAllowedFlag(bool allowed);

}  // namespace zyr
