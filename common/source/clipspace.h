// The active renderer's clip-space conventions, read by the projection matrices. The renderer
// sets them when it starts; until then clip space is OpenGL's: depth -1..1, y up.
#pragma once

namespace zyr {

struct ClipSpace {
  bool invertY = false;
  bool depthZeroToOne = false;
  bool reversedDepth = false;  // near at 1, far at 0
};

const ClipSpace& GetClipSpace();
void SetClipSpace(const ClipSpace& conventions);

}  // namespace zyr
