// Frame-level operations: viewport, scissor, clears, antialiasing and reading the screen back.
#include <algorithm>

#include "opengl2renderer.h"

namespace zyr {

// Applied by the next BindPipeline.
void OpenGL2Renderer::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  scissorX = x;
  scissorY = y;
  scissorWidth = width;
  scissorHeight = height;
}

void OpenGL2Renderer::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  glViewport(x, y, width, height);
}

// Clears reach the whole target: the scissor test is switched off, and depth writes on so that
// the depth buffer is cleared too.
void OpenGL2Renderer::ClearRenderTarget(float red, float green, float blue, float alpha) {
  SetDepthWrite(1);
  SetScissorTest(0);
  glClearColor(red, green, blue, alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OpenGL2Renderer::ClearDepthBuffer() {
  SetDepthWrite(1);
  SetScissorTest(0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void OpenGL2Renderer::SetAntialiasMode(int mode) {
  if (mode == 1) glEnable(GL_MULTISAMPLE);
  else glDisable(GL_MULTISAMPLE);
}

void OpenGL2Renderer::GetDataFromScreen(uint8_t** pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  if (!pixels) return;
  const size_t rowBytes = size_t(width) * 4;
  uint8_t* data = new uint8_t[rowBytes * height];
  *pixels = data;
  glReadPixels(x, y, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, data);
  // OpenGL reads the bottom row first.
  for (uint32_t row = 0; row < height / 2; ++row) {
    uint8_t* top = data + row * rowBytes;
    std::swap_ranges(top, top + rowBytes, data + (height - 1 - row) * rowBytes);
  }
}

}  // namespace zyr
