/*
 * Maps WGL contexts and buffer swaps onto SDL's OpenGL calls. A device context leads to its window
 * through OwnerOf, and a window without a pixel format is refused, so SetPixelFormat has to
 * succeed first. The HGLRC handed out is a heap record around the SDL context, which
 * wglDeleteContext frees.
 */
#include "user/user_window.h"
#include "gdi/wgl_extensions.h"

namespace winapi {

struct GLContextRecord {
  SDL_GLContext context;
};

HGLRC wglCreateContext(HDC dc) {
  WindowRecord* window = OwnerOf(dc);
  if (!window || !window->pixelFormat) return nullptr;
  // Read before the creation, because SDL_GL_CreateContext replaces both.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
  // SDL makes the new context current; WGL leaves the thread's context alone.
  SDL_GL_MakeCurrent(previousWindow, previous);
  return context ? new GLContextRecord{context} : nullptr;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  // A null context releases the current one, and dc is not looked at.
  if (!context) return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
  WindowRecord* window = OwnerOf(dc);
  if (!window || !window->pixelFormat) return FALSE;
  return SDL_GL_MakeCurrent(window->sdl, context->context) == 0;
}

BOOL wglDeleteContext(HGLRC context) {
  if (!context) return FALSE;
  SDL_GL_DeleteContext(context->context);
  delete context;
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  WindowRecord* window = OwnerOf(dc);
  if (!window || !window->pixelFormat) return FALSE;
  SDL_GL_SwapWindow(window->sdl);
  return TRUE;
}

BOOL wglSwapIntervalEXT(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace winapi
