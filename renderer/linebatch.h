// The 2D line batch behind DrawLine, DrawBox and DrawEllipse: coloured line segments in virtual
// units, snapped to the pixel grid of the current target, collected in one growing array and
// drawn as one line list by DrawAllLines.
#pragma once

namespace zyr {

// Engine start-up, once the renderer and the default colour shader exist: render state, vertex
// layout, an empty batch and the renderer's vertex object.
void InitLineBatch();
// Drops the queued lines without drawing them (the screen clear).
void DiscardLines();

}  // namespace zyr
