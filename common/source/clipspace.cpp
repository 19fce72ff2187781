/*
 * Holds the one shared clip-space setting, which starts with OpenGL's conventions.
 */
#include "clipspace.h"

namespace zyr {

namespace {
ClipSpace g_clipSpace;
}

const ClipSpace& GetClipSpace() { return g_clipSpace; }
void SetClipSpace(const ClipSpace& conventions) { g_clipSpace = conventions; }

}  // namespace zyr
