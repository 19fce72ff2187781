/*
 * Fills a table of OpenGL function pointers by asking the Windows driver for each one by name, and
 * decides whether the renderer can run with what it finds. Load works through three grades of
 * function: optional ones whose absence is silent, frame-buffer ones whose absence is shown but
 * tolerated, and required ones whose absence ends loading. An OpenGL context must be current
 * during the call, because wglGetProcAddress answers for the current context. Afterwards
 * HasFrameBuffers tells whether render targets can be used, and callers test the other optional
 * pointers themselves.
 */
#include "opengl2functions.h"

#include "core/apperrors.h"
#include "core/zyrstring.h"

#include <winapi/winapi_wgl.h>

namespace zyr {

namespace {

// The slot is written even when the lookup fails, so a missing function leaves a null pointer that
// can be tested later. The template takes the slot's own type, so the untyped result is cast to
// the right signature.
template <class Function>
bool Fetch(Function& slot, const char* name) {
  slot = reinterpret_cast<Function>(winapi::wglGetProcAddress(name));
  return slot != nullptr;
}

// Joins the text and the name into one message box; the text therefore ends with a space.
void ShowMissing(const char* text, const char* name) {
  ZYRString message;
  message.Format("%s%s", text, name);
  PlatformMessage(message.GetStr());
}

// Returns nothing on purpose: the caller goes on to the next function, and the null slot is found
// later by HasFrameBuffers.
template <class Function>
void FetchFrameBufferFunction(Function& slot, const char* name) {
  if (!Fetch(slot, name)) ShowMissing("Failed to get OpenGL extension ", name);
}

// Some drivers offer an OpenGL 2.0 function only under its ARB name; the message names the
// core function.
template <class Function>
bool FetchRequired(Function& slot, const char* name, const char* shownName = nullptr) {
  if (Fetch(slot, name)) return true;
  // Without a shownName the fetched name is itself the one to show.
  ShowMissing("Failed to load OpenGL extension ", shownName ? shownName : name);
  return false;
}

}  // namespace

bool OpenGL2Functions::Load() {
  // The result is ignored, and the null pointer is the only sign that vsync cannot be set.
  Fetch(wglSwapIntervalEXT, "wglSwapIntervalEXT");

  // Each function is fetched on its own, so a driver without this extension shows one message box
  // per missing function.
  FetchFrameBufferFunction(glBindFramebufferEXT, "glBindFramebufferEXT");
  FetchFrameBufferFunction(glGenFramebuffersEXT, "glGenFramebuffersEXT");
  FetchFrameBufferFunction(glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
  FetchFrameBufferFunction(glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
  FetchFrameBufferFunction(glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
  FetchFrameBufferFunction(glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
  FetchFrameBufferFunction(glBindRenderbufferEXT, "glBindRenderbufferEXT");
  FetchFrameBufferFunction(glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
  FetchFrameBufferFunction(glGenRenderbuffersEXT, "glGenRenderbuffersEXT");
  FetchFrameBufferFunction(glRenderbufferStorageEXT, "glRenderbufferStorageEXT");

  // The extension's name is tried only when the core name is not found. Should both fail, the slot
  // stays null and no message is shown.
  if (!Fetch(glGenerateMipmap, "glGenerateMipmap")) Fetch(glGenerateMipmap, "glGenerateMipmapEXT");

  // The chain stops at the first function that is missing, so at most one message box appears and
  // the slots after it are not fetched.
  const bool required =
      FetchRequired(glCreateShader, "glCreateShader") &&
      FetchRequired(glShaderSource, "glShaderSourceARB", "glShaderSource") &&
      FetchRequired(glCompileShader, "glCompileShaderARB", "glCompileShader") &&
      FetchRequired(glGetShaderiv, "glGetShaderiv") &&
      FetchRequired(glDeleteShader, "glDeleteShader") &&
      FetchRequired(glAttachShader, "glAttachShader") &&
      FetchRequired(glBindAttribLocation, "glBindAttribLocation") &&
      FetchRequired(glLinkProgram, "glLinkProgramARB", "glLinkProgram") &&
      FetchRequired(glGetProgramiv, "glGetProgramiv") &&
      FetchRequired(glGetUniformLocation, "glGetUniformLocation") &&
      FetchRequired(glDisableVertexAttribArray, "glDisableVertexAttribArray") &&
      FetchRequired(glEnableVertexAttribArray, "glEnableVertexAttribArray") &&
      FetchRequired(glVertexAttribPointer, "glVertexAttribPointer") &&
      FetchRequired(glVertexAttrib4fv, "glVertexAttrib4fv") &&
      FetchRequired(glCreateProgram, "glCreateProgram") &&
      FetchRequired(glDeleteProgram, "glDeleteProgram") &&
      FetchRequired(glUseProgram, "glUseProgram") &&
      FetchRequired(glUniformMatrix2fv, "glUniformMatrix2fv") &&
      FetchRequired(glUniformMatrix3fv, "glUniformMatrix3fv") &&
      FetchRequired(glUniformMatrix4fv, "glUniformMatrix4fv") &&
      FetchRequired(glUniform1i, "glUniform1i") &&
      FetchRequired(glUniform1f, "glUniform1f") &&
      FetchRequired(glUniform2f, "glUniform2f") &&
      FetchRequired(glUniform3f, "glUniform3f") &&
      FetchRequired(glUniform4f, "glUniform4f") &&
      FetchRequired(glUniform1fv, "glUniform1fv") &&
      FetchRequired(glUniform2fv, "glUniform2fv") &&
      FetchRequired(glUniform3fv, "glUniform3fv") &&
      FetchRequired(glUniform4fv, "glUniform4fv") &&
      FetchRequired(glGetShaderInfoLog, "glGetShaderInfoLog") &&
      FetchRequired(glGetProgramInfoLog, "glGetProgramInfoLog") &&
      FetchRequired(glGetActiveUniform, "glGetActiveUniform") &&
      FetchRequired(glGetActiveAttrib, "glGetActiveAttrib") &&
      FetchRequired(glGetAttribLocation, "glGetAttribLocation") &&
      FetchRequired(glGenBuffers, "glGenBuffers") &&
      FetchRequired(glBindBuffer, "glBindBuffer") &&
      FetchRequired(glBufferData, "glBufferData") &&
      FetchRequired(glBufferSubData, "glBufferSubData") &&
      FetchRequired(glDeleteBuffers, "glDeleteBuffers") &&
      FetchRequired(glUnmapBuffer, "glUnmapBuffer") &&
      FetchRequired(glActiveTexture, "glActiveTexture");
  if (!required) return false;
  // MapVertices checks this pointer and returns null without it, so its absence does not fail the
  // load.
  Fetch(glMapBufferRange, "glMapBufferRange");

  // The core name is tried silently first, since a miss here is not yet an error. Only when the
  // EXT name is missing too does FetchRequired show a message, under the core name, and the load
  // fails.
  if (Fetch(glBlendFuncSeparate, "glBlendFuncSeparate")) return true;
  return FetchRequired(glBlendFuncSeparate, "glBlendFuncSeparateEXT", "glBlendFuncSeparate");
}

// Tests all ten together because render targets need the whole set; a partly supported extension
// counts as none.
bool OpenGL2Functions::HasFrameBuffers() const {
  return glBindFramebufferEXT && glGenFramebuffersEXT && glFramebufferTexture2DEXT &&
         glFramebufferRenderbufferEXT && glCheckFramebufferStatusEXT && glDeleteFramebuffersEXT &&
         glBindRenderbufferEXT && glDeleteRenderbuffersEXT && glGenRenderbuffersEXT && glRenderbufferStorageEXT;
}

}  // namespace zyr
