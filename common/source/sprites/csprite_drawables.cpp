// The engine has no 2D particle emitter or 2D skeleton class yet, so the draw list
// holds none of them. Each class brings its own definitions in place of these.
#include "sprites/cspritemgr.h"

namespace zyr {

int GetDrawDepth(cParticleEmitter*) { return 0; }
int GetDrawDepth(Skeleton2D*) { return 0; }
void DrawEntry(cParticleEmitter*) {}
void DrawEntry(Skeleton2D*) {}

}  // namespace zyr
