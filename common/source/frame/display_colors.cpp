// The clear and border colours, the screen clear, and packed 32-bit colours.
#include "frame/display.h"
#include "sprites/cspritemgr.h"
#include "frame/display_internal.h"
#include "linebatch.h"
#include "renderer.h"
#include "zyr.h"

namespace zyr {

namespace {

// Maps 0..255 to 0..1, so 51 becomes 0.2. Values outside that range are not clamped.
void StoreColor(float* color, int red, int green, int blue) {
  color[0] = float(red) / 255;
  color[1] = float(green) / 255;
  color[2] = float(blue) / 255;
}

bool SameColor(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

void SetClearColor(int red, int green, int blue) {
  DisplayState& d = EditDisplayState();
  // The border follows the clear colour for as long as the two are equal; a different border
  // colour stays. The comparison needs the old clear colour, so it comes before the store below.
  if (SameColor(d.clearColor, d.borderColor)) StoreColor(d.borderColor, red, green, blue);
  StoreColor(d.clearColor, red, green, blue);
}

void SetBorderColor(int red, int green, int blue) { StoreColor(EditDisplayState().borderColor, red, green, blue); }

void ClearScreen() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  DiscardLines();
  const DisplayState& d = GetDisplayState();
  const bool borders = d.borderX != 0 || d.borderY != 0;
  // With borders the whole target first takes the border colour and the inside is then filled with
  // the clear colour; equal colours make that second step needless.
  const float* color = borders ? d.borderColor : d.clearColor;
  renderer->ClearRenderTarget(color[0], color[1], color[2], 0);
  if (borders && !SameColor(d.clearColor, d.borderColor)) FillInsideBorders(d.clearColor);
}

// Red is the lowest byte and alpha is full: 255, 128, 0 gives 0xFF0080FF. Channels are not masked,
// so a red of 256 would spill into green.
uint32_t MakeColor(uint32_t red, uint32_t green, uint32_t blue) {
  return red | green << 8 | blue << 16 | 0xFF000000u;
}

uint32_t MakeColorAlpha(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  return red | green << 8 | blue << 16 | alpha << 24;
}

uint32_t GetColorRed(uint32_t color) { return color & 0xFF; }
// The shift binds tighter than the mask, so 0xFF0080FF gives 0x80, which is 128.
uint32_t GetColorGreen(uint32_t color) { return color >> 8 & 0xFF; }
uint32_t GetColorBlue(uint32_t color) { return color >> 16 & 0xFF; }
uint32_t GetColorAlpha(uint32_t color) { return color >> 24; }

}  // namespace zyr
