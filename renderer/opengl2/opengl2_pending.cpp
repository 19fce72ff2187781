// Generated 3D shaders not built yet: each answers as a renderer that cannot make them.
#include "opengl2renderer.h"

namespace zyr {

ZYRShader* OpenGL2Renderer::Make3DShader(cMesh*) { return nullptr; }
ZYRShader* OpenGL2Renderer::Make3DLightingShader(ZYRShader*, int, int, int, int, int) { return nullptr; }

}  // namespace zyr
