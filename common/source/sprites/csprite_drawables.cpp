// The engine has no 2D skeleton class yet, so the draw list holds none. The class brings its
// own definitions in place of these.
#include "sprites/cspritemgr.h"

namespace zyr {

int GetDrawDepth(Skeleton2D*) { return 0; }
void DrawEntry(Skeleton2D*) {}

}  // namespace zyr
