// The letterbox: fitting the virtual area into the target at the display aspect, and the sizes
// that feed it (virtual resolution, display aspect, device size, render target).
#include "frame/display.h"

#include "frame/display_internal.h"
#include "scene3d/ccamera.h"
#include "text/printtext.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {

namespace {

DisplayState g_display;

// The whole number next to side whose parity matches parityOf: down when floor(side) already
// has it, else up, so that the two borders are whole pixels.
float MatchParity(float side, uint32_t parityOf) {
  const float down = std::floor(side);
  // For a side of 533.3 in a target of 720, floor gives 533, which is odd, so the result is 534
  // and the remaining 186 pixels split into two borders of 93.
  return std::fmod(down, 2.0f) == float(parityOf % 2) ? down : down + 1;
}

// Borders and viewport in pixels of a target of that size.
void FitViewport(DisplayState& d, uint32_t width, uint32_t height) {
  // Starts from a viewport that fills the target and shrinks one side at most. A display aspect
  // wider than the target gives borders above and below, a narrower one gives borders left and
  // right, and an equal one none.
  const float w = float(width), h = float(height), aspect = d.displayAspect;
  d.borderX = d.borderY = 0;
  d.viewportWidth = w;
  d.viewportHeight = h;
  if (aspect > w / h) {
    // Matched to the device even while an image is the target.
    d.viewportHeight = MatchParity(w / aspect, d.deviceHeight);
    d.borderY = (h - d.viewportHeight) * 0.5f;
  } else if (w / h > aspect) {
    // With a 1280 x 720 target and an aspect of 4:3 the width becomes 960, which leaves a borderX
    // of 160.
    d.viewportWidth = MatchParity(h * aspect, width);
    d.borderX = (w - d.viewportWidth) * 0.5f;
  }
}

void ApplyBorderScissor(DisplayState& d, Renderer* renderer) {
  // The sides are taken as differences between rounded edges, not rounded on their own, so the far
  // edges land exactly where the opposite borders begin.
  const int32_t x = Round(d.borderX);
  const int32_t y = Round(d.borderY);
  d.scissor[0] = x;
  d.scissor[1] = y;
  d.scissor[2] = Round(d.viewportWidth + d.borderX) - x;
  d.scissor[3] = Round(d.viewportHeight + d.borderY) - y;
  renderer->SetScissor(ToPixel16(x), ToPixel16(y), ToPixel16(d.scissor[2]), ToPixel16(d.scissor[3]));
}

void MakeOrthoProjection(DisplayState& d, const Renderer& renderer, float w, float h) {
  const float vw = float(d.virtualWidth);
  const float vh = float(d.virtualHeight);
  // The projection spans the whole target, borders included, because the viewport does as well.
  // With 100 virtual units in 960 of 1280 pixels, borderVirtualX is 16.67 and x runs from -16.67
  // to 116.67.
  const float top = vh + d.borderVirtualY;
  d.ortho.MakeOrtho(-d.borderVirtualX, vw / d.viewportWidth * w - d.borderVirtualX, top,
                    top - vh / d.viewportHeight * h, 0, 1);
  // Elements 5 and 13 are the scale and the shift of y; negating both mirrors the picture
  // vertically for renderers that store images upside down.
  if (d.renderingToImage && renderer.flipYForImages) {
    d.ortho.mat[5] = -d.ortho.mat[5];
    d.ortho.mat[13] = -d.ortho.mat[13];
  }
  engineConstants.ortho.SetMatrix4(d.ortho.mat);
}

}  // namespace

DisplayState& EditDisplayState() { return g_display; }
const DisplayState& GetDisplayState() { return g_display; }

void SetDisplayWindowSize(uint32_t width, uint32_t height) {
  g_display.windowWidth = width;
  g_display.windowHeight = height;
}

void SetDisplayDeviceSize(uint32_t width, uint32_t height) {
  g_display.deviceWidth = width;
  g_display.deviceHeight = height;
}

void ResetVirtualResolution() {
  g_display.virtualWidth = 100;
  g_display.virtualHeight = 100;
}

// The device size is left alone, so it is still there when the screen becomes the target again.
void SetDisplayRenderTarget(uint32_t width, uint32_t height) {
  g_display.renderingToImage = true;
  g_display.targetWidth = width;
  g_display.targetHeight = height;
}

void SetDisplayRenderTargetScreen() { g_display.renderingToImage = false; }

void RecalculateDisplay() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  DisplayState& d = g_display;
  const uint32_t width = d.renderingToImage ? d.targetWidth : d.deviceWidth;
  const uint32_t height = d.renderingToImage ? d.targetHeight : d.deviceHeight;
  FitViewport(d, width, height);
  const float vw = float(d.virtualWidth);
  const float vh = float(d.virtualHeight);
  // A display aspect of 1.5 over a virtual area of 100 x 100 gives 1.5; when the two aspects agree
  // it is 1.
  d.physicsAspect = d.displayAspect / (vw / vh);
  // Rounding comes before the virtual borders, the scissor and the projection, which all read
  // these fields and would otherwise disagree by fractions of a pixel.
  d.borderX = Nearest(d.borderX);
  d.borderY = Nearest(d.borderY);
  d.viewportWidth = Nearest(d.viewportWidth);
  d.viewportHeight = Nearest(d.viewportHeight);
  d.borderVirtualX = d.borderX * (vw / d.viewportWidth);
  d.borderVirtualY = d.borderY * (vh / d.viewportHeight);
  // The caller's rectangle is kept in virtual units, so it is converted again here: the same units
  // cover other pixels once the viewport has changed. This needs the borders above to be final.
  if (d.userScissorSet)
    SetScissor(d.userScissor[0], d.userScissor[1], d.userScissor[2], d.userScissor[3]);
  else
    ApplyBorderScissor(d, renderer);
  // The viewport is the whole target; the scissor makes the borders.
  renderer->SetViewport(0, 0, ToPixel16(width), ToPixel16(height));
  MakeOrthoProjection(d, *renderer, float(width), float(height));
}

// Works on the stored matrix in place, so a second call undoes the first; RecalculateDisplay
// builds the matrix anew and discards any flip made here.
void FlipOrthoProjection() {
  g_display.ortho.mat[5] = -g_display.ortho.mat[5];
  g_display.ortho.mat[13] = -g_display.ortho.mat[13];
  engineConstants.ortho.SetMatrix4(g_display.ortho.mat);
}

void SetVirtualResolution(int width, int height) {
  // A minimum of 1 keeps the aspect and the unit conversions from dividing by zero.
  g_display.virtualWidth = width < 1 ? 1 : width;
  g_display.virtualHeight = height < 1 ? 1 : height;
  g_display.displayAspect = float(g_display.virtualWidth) / float(g_display.virtualHeight);
  RecalculateDisplay();
  PrintTextDisplayChanged(true);
}

void SetDisplayAspect(float aspect) {
  if (!GetRenderer()) return;
  DisplayState& d = g_display;
  // A negative aspect follows the device from now on, 0 takes the virtual resolution's own aspect
  // once, and a positive one is used as given. The sign is recorded before the argument is
  // overwritten.
  d.followDevice = aspect < 0;
  if (aspect == 0) aspect = float(d.virtualWidth) / float(d.virtualHeight);
  if (d.followDevice) aspect = float(d.deviceWidth) / float(d.deviceHeight);
  d.displayAspect = aspect;
  RecalculateDisplay();
  PrintTextDisplayChanged(false);
}

void UpdateDeviceSize(uint32_t width, uint32_t height) {
  DisplayState& d = g_display;
  // The old sizes serve twice: as a fallback when the new ones are zero, and to tell whether the
  // letterbox has to be computed again.
  const uint32_t oldDeviceWidth = d.deviceWidth, oldDeviceHeight = d.deviceHeight;
  const uint32_t oldWindowWidth = d.windowWidth, oldWindowHeight = d.windowHeight;
  SetDisplayDeviceSize(width, height);
  SetDisplayWindowSize(width, height);
  // One zero side is enough to ask the window itself, which overwrites both sizes just stored if
  // there is a main window.
  if (width == 0 || height == 0) PlatformUpdateDeviceSize();
  // A minimised window reports no size; the virtual area must not collapse.
  if (d.deviceWidth == 0 || d.deviceHeight == 0) SetDisplayDeviceSize(oldDeviceWidth, oldDeviceHeight);
  if (d.windowWidth == 0 || d.windowHeight == 0) SetDisplayWindowSize(oldWindowWidth, oldWindowHeight);
  if (Renderer* renderer = GetRenderer()) renderer->RequestSwapChainRebuild();
  // While an image is the target, the shader's resolution is not touched by a change of the
  // window.
  if (!d.renderingToImage) engineConstants.resolution.SetVector2(float(d.deviceWidth), float(d.deviceHeight));
  // Must come before RecalculateDisplay, which fits the viewport to this aspect.
  if (d.followDevice) d.displayAspect = float(d.deviceWidth) / float(d.deviceHeight);
  if (d.deviceWidth != oldDeviceWidth || d.deviceHeight != oldDeviceHeight) RecalculateDisplay();
  if (d.deviceWidth > 0 && d.deviceHeight > 0)
    cCamera::UpdateAllAspectRatios(float(d.deviceWidth) / float(d.deviceHeight));
}

}  // namespace zyr
