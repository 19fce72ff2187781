// The engine has no 2D particle emitter class yet, so the draw list holds none. The class
// brings its own definitions in place of these.
#include "sprites/cspritemgr.h"

namespace zyr {

int GetDrawDepth(cParticleEmitter*) { return 0; }
void DrawEntry(cParticleEmitter*) {}

}  // namespace zyr
