/*
 * Resolves OpenGL functions by name: names that start with wgl are answered by this layer, the
 * others by SDL. Names that tests put in the denied set are refused before either is asked.
 */
#include <SDL.h>

#include <cstring>
#include <set>
#include <string>

#include <winapi/test.h>

#include "gdi/wgl_extensions.h"

namespace winapi {
namespace {

std::set<std::string, std::less<>> denied;

}  // namespace

PROC wglGetProcAddress(LPCSTR name) {
  if (!name || denied.contains(name)) return nullptr;
  if (std::strncmp(name, "wgl", 3) != 0) return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
  if (std::strcmp(name, "wglChoosePixelFormatARB") == 0) return reinterpret_cast<PROC>(&wglChoosePixelFormatARB);
  if (std::strcmp(name, "wglSwapIntervalEXT") == 0) return reinterpret_cast<PROC>(&wglSwapIntervalEXT);
  // Other wgl names end here and are not passed to SDL.
  return nullptr;
}

void test::DenyGLFunction(const char* name) { denied.insert(name); }

void test::AllowAllGLFunctions() { denied.clear(); }

}  // namespace winapi
