// The 2D line batch behind DrawLine, DrawBox and DrawEllipse: coloured line segments in virtual
// units, snapped to the pixel grid of the current target, collected in one growing array and
// drawn as one line list by DrawAllLines.
#pragma once

namespace zyr {

struct LineColor {
  float red, green, blue, alpha;  // 0..1
};

// The pixel measures of one draw command, taken when it is called.
struct LinePixels {
  float scaleX, scaleY;              // pixels of the current target per virtual unit
  float screenPixelX, screenPixelY;  // virtual units per drawable pixel of the screen, whatever the target
};

LinePixels GetLinePixels();

// Appends one segment; one shorter than a screen pixel's diagonal is stretched to it, so that
// it still covers a pixel.
void AddLineSegment(const LinePixels& pixels, float x1, float y1, float x2, float y2, const LineColor& color1,
                    const LineColor& color2);

// Engine start-up, once the renderer and the default colour shader exist: render state, vertex
// layout, an empty batch and the renderer's vertex object.
void InitLineBatch();
// Drops the queued lines without drawing them (the screen clear).
void DiscardLines();
// Engine clean-up, before the renderer goes: the batch's renderer objects are deleted.
void CleanUpLineBatch();

}  // namespace zyr
