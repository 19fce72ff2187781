/*
 * Offers two pixel formats: 1 has no multisampling, 2 takes the sample count that
 * wglChoosePixelFormatARB last accepted. Choosing tests the count with a hidden window and keeps
 * it in formatTwoSamples; SetPixelFormat then sets SDL's attributes and recreates the window under
 * them. Format 2 is refused until a choice has succeeded.
 */
#include <map>

#include "user/user_window.h"
#include "gdi/wgl_extensions.h"

namespace winapi {
namespace {

std::map<int, bool> multisampleWorks;  // by sample count, tried once each
std::optional<int> formatTwoSamples;   // set by the last successful wglChoosePixelFormatARB

// SDL fixes the visual when it creates a window, from these process-wide attributes.
void SetGLAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

bool MultisampleWorks(int samples) {
  // try_emplace inserts only for a new count, so a second request for 4 samples returns the stored
  // answer without another window.
  const auto [entry, untried] = multisampleWorks.try_emplace(samples, false);
  if (untried) {
    SetGLAttributes(samples);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    entry->second = probe != nullptr;
    if (probe) SDL_DestroyWindow(probe);
  }
  return entry->second;
}

// The list holds name and value pairs and ends at a zero name. {WGL_SAMPLES_ARB, 4, 0} gives 4; a
// null list or an absent name gives 0.
int Attribute(const int* attributes, int name) {
  for (const int* pair = attributes; pair && pair[0]; pair += 2)
    if (pair[0] == name) return pair[1];
  return 0;
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  return OwnerOf(dc) && descriptor ? 1 : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  WindowRecord* window = OwnerOf(dc);
  if (!window || (format != 1 && format != 2) || (format == 2 && !formatTwoSamples)) return FALSE;
  // A window keeps its first format: setting the same one again succeeds, another fails.
  if (window->pixelFormat) return window->pixelFormat == format;
  SetGLAttributes(format == 2 ? *formatTwoSamples : 0);
  window->pixelFormat = format;
  if (RecreateSdlWindow(*window)) return TRUE;
  // Back to no format, so that a later call can try again.
  window->pixelFormat = 0;
  return FALSE;
}

BOOL wglChoosePixelFormatARB(HDC dc, const int* intAttributes, const FLOAT*, UINT maxFormats, int* formats,
                             UINT* formatCount) {
  if (!OwnerOf(dc) || !formats || !formatCount) return FALSE;
  *formatCount = 0;
  const int samples = Attribute(intAttributes, WGL_SAMPLES_ARB);
  if (!MultisampleWorks(samples)) return FALSE;
  formatTwoSamples = samples;
  if (maxFormats > 0) {
    formats[0] = 2;
    *formatCount = 1;
  }
  return TRUE;
}

}  // namespace winapi
