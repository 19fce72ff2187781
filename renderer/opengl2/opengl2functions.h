// The OpenGL functions beyond version 1.1 that the OpenGL 2 renderer fetches by name once its
// context is current. OpenGL 1.1 itself is linked directly.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <winapi/winapi_wgl.h>

namespace zyr {

struct OpenGL2Functions {
  // Optional: without them vsync cannot be set and multisampling is not offered.
  winapi::PFNWGLSWAPINTERVALEXTPROC wglSwapIntervalEXT = nullptr;
  winapi::PFNWGLCHOOSEPIXELFORMATARBPROC wglChoosePixelFormatARB = nullptr;  // fetched by SetupWindow

  // Render targets; a missing one has been reported and render targets are then unavailable.
  PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
  PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;
  PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
  PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
  PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
  PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
  PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;

  // Optional: without it the driver generates mipmaps through a texture parameter.
  PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;

  // Required.
  PFNGLCREATESHADERPROC glCreateShader = nullptr;
  PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
  PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
  PFNGLDELETESHADERPROC glDeleteShader = nullptr;
  PFNGLATTACHSHADERPROC glAttachShader = nullptr;
  PFNGLBINDATTRIBLOCATIONPROC glBindAttribLocation = nullptr;
  PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC glDisableVertexAttribArray = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC glEnableVertexAttribArray = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC glVertexAttribPointer = nullptr;
  PFNGLVERTEXATTRIB4FVPROC glVertexAttrib4fv = nullptr;
  PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
  PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
  PFNGLUNIFORMMATRIX2FVPROC glUniformMatrix2fv = nullptr;
  PFNGLUNIFORMMATRIX3FVPROC glUniformMatrix3fv = nullptr;
  PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv = nullptr;
  PFNGLUNIFORM1IPROC glUniform1i = nullptr;
  PFNGLUNIFORM1FPROC glUniform1f = nullptr;
  PFNGLUNIFORM2FPROC glUniform2f = nullptr;
  PFNGLUNIFORM3FPROC glUniform3f = nullptr;
  PFNGLUNIFORM4FPROC glUniform4f = nullptr;
  PFNGLUNIFORM1FVPROC glUniform1fv = nullptr;
  PFNGLUNIFORM2FVPROC glUniform2fv = nullptr;
  PFNGLUNIFORM3FVPROC glUniform3fv = nullptr;
  PFNGLUNIFORM4FVPROC glUniform4fv = nullptr;
  PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
  PFNGLGETACTIVEUNIFORMPROC glGetActiveUniform = nullptr;
  PFNGLGETACTIVEATTRIBPROC glGetActiveAttrib = nullptr;
  PFNGLGETATTRIBLOCATIONPROC glGetAttribLocation = nullptr;
  PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
  PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
  PFNGLBUFFERDATAPROC glBufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC glBufferSubData = nullptr;
  PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
  PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;  // optional
  PFNGLUNMAPBUFFERPROC glUnmapBuffer = nullptr;
  PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
  PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;

  // Fetches every function but the multisample format chooser. A missing frame-buffer function
  // shows its message box and loading goes on; the first missing required one shows its message
  // box and ends loading with false.
  bool Load();
  // All ten frame-buffer functions were found.
  bool HasFrameBuffers() const;
};

}  // namespace zyr
