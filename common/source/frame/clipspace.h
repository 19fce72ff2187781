// The clip-space conventions that the projection matrices are built for: the active renderer's,
// or without one the stored conventions (OpenGL's until set: depth -1..1, y up).
#pragma once

namespace zyr {

struct ClipSpace {
  bool invertY = false;
  bool depthZeroToOne = false;
  bool reversedDepth = false;  // near at 1, far at 0
};

ClipSpace GetClipSpace();
void SetClipSpace(const ClipSpace& conventions);

}  // namespace zyr
