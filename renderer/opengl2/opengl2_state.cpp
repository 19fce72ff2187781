// The state cache: every bind compares with what the renderer last set before it calls OpenGL.
#include <initializer_list>

#include "opengl2renderer.h"

namespace zyr {

// The cached unit is a signed byte so that -1 can stand for unknown, which matches no real unit.
void OpenGL2Renderer::SetActiveUnit(uint32_t unit) {
  if (activeUnitState == int8_t(unit)) return;
  gl.glActiveTexture(GL_TEXTURE0 + unit);
  activeUnitState = int8_t(unit);
}

// Returns 1 for a unit out of range and 0 otherwise; a null image unbinds the unit. When the
// texture is already bound, the active unit is not changed, so success does not mean that this
// unit is the active one.
int OpenGL2Renderer::BindImage(OpenGL2Image* image, uint32_t unit) {
  if (unit >= kOpenGL2TextureUnits) return 1;
  const uint32_t name = image ? image->textureName : 0;
  if (boundTextures[unit] == name) return 0;
  SetActiveUnit(unit);
  glBindTexture(GL_TEXTURE_2D, name);
  boundTextures[unit] = name;
  return 0;
}

void OpenGL2Renderer::UseProgram(uint32_t program) {
  if (currentProgram == program) return;
  gl.glUseProgram(program);
  currentProgram = program;
  // Attribute locations belong to the program, so the arrays must be set up again for the new one.
  attributesReady = 0;
}

void OpenGL2Renderer::BindVertexBuffer(uint32_t buffer) {
  if (boundVertexBuffer == buffer) return;
  gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
  boundVertexBuffer = buffer;
  // Each attribute pointer remembers the buffer that was bound when it was set, so a new buffer
  // needs new pointers. The index buffer has no such tie, and BindIndexBuffer leaves
  // attributesReady alone.
  attributesReady = 0;
}

void OpenGL2Renderer::BindIndexBuffer(uint32_t buffer) {
  if (boundIndexBuffer == buffer) return;
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  boundIndexBuffer = buffer;
}

void OpenGL2Renderer::SetDepthWrite(int8_t on) {
  if (depthWriteState == on) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  depthWriteState = on;
}

void OpenGL2Renderer::SetScissorTest(int8_t on) {
  if (scissorTestState == on) return;
  if (on) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
  scissorTestState = on;
}

// The scissor rectangles and attributesReady stay: a new vertex buffer bind sets the attributes
// again.
void OpenGL2Renderer::ResetInternalState() {
  // Only the cache is changed; OpenGL is not called. Zero is what a fresh context has bound, so a
  // bind of 0 right after this makes no call.
  for (uint32_t& name : boundTextures) name = 0;
  boundVertexBuffer = 0;
  boundIndexBuffer = 0;
  currentProgram = 0;
  boundFrameBuffer = nullptr;
  currentShader = nullptr;
  currentLayout = nullptr;
  // -1 differs from every value a bind sets.
  depthBiasState = -1.0f;
  depthRangeNearState = -1.0f;
  depthRangeFarState = -1.0f;
  activeUnitState = -1;
  for (int8_t* state : {&scissorTestState, &cullModeState, &frontFaceState, &depthTestState, &depthFuncState,
                        &depthClampState, &depthWriteState, &stencilTestState, &blendState, &srcBlendState,
                        &dstBlendState})
    *state = -1;
}

}  // namespace zyr
