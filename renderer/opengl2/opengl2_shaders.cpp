// Shader programs: preparing user text in the engine's dialect, compiling and linking with their
// reports, and the slots that attach constants to, delete and rebuild a shader's program.
#include "opengl2_shaders.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "core/apperrors.h"
#include "shaderconstants.h"
#include "shadertext.h"

namespace zyr {

namespace {

// The shader is not valid; unless the error mode keeps it back, the problem is reported through
// the error function and a message box.
__attribute__((format(printf, 3, 4))) void FailBuild(ZYRShader* shader, int errorMode, const char* format, ...) {
  // The flag is cleared before the error mode is looked at, so a build that reports nothing still
  // leaves a shader its callers see as failed. Modes 2 and above are silent here.
  shader->m_iFlags &= ~ZYRShader::kValid;
  if (errorMode >= 2) return;
  ZYRString message;
  va_list args;
  va_start(args, format);
  message.FormatV(format, args);
  va_end(args);
  PlatformMessage(message.GetStr());
  ReportMessage("Error", __FILE__, __LINE__, "%s", message.GetStr());
}

// A shader made from a base is reported with the base's names, which are the ones the user wrote;
// a shader with no base is reported as based on itself.
const ZYRShader* NamesOf(const ZYRShader* shader) {
  return shader->GetBaseShader() ? shader->GetBaseShader() : shader;
}

// The reported length counts the terminating null, so a length of 1 is an empty log and the
// caller's string stays untouched.
void ReadShaderLog(const OpenGL2Functions& gl, uint32_t object, ZYRString& log) {
  GLint length = 0;
  gl.glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return;
  std::unique_ptr<char[]> text(new char[size_t(length)]);
  gl.glGetShaderInfoLog(object, length, nullptr, text.get());
  log.SetStrN(text.get(), uint32_t(length));
}

void ReadProgramLog(const OpenGL2Functions& gl, uint32_t program, ZYRString& log) {
  GLint length = 0;
  gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return;
  std::unique_ptr<char[]> text(new char[size_t(length)]);
  gl.glGetProgramInfoLog(program, length, nullptr, text.get());
  log.SetStrN(text.get(), uint32_t(length));
}

// A compiled shader object, or 0 with the stage's log read.
uint32_t CompileStage(const OpenGL2Functions& gl, GLenum stage, const ZYRString& source, ZYRString& log) {
  // The null length array tells OpenGL that the source is one null-terminated string.
  const uint32_t object = gl.glCreateShader(stage);
  const char* text = source.GetStr();
  gl.glShaderSource(object, 1, &text, nullptr);
  gl.glCompileShader(object);
  GLint compiled = 0;
  gl.glGetShaderiv(object, GL_COMPILE_STATUS, &compiled);
  if (compiled) return object;
  ReadShaderLog(gl, object, log);
  // The log belongs to the shader object, so it is read before the object is deleted.
  gl.glDeleteShader(object);
  return 0;
}

}  // namespace

// Walks only the slots counted in uniformCount; the array can be longer, because samplers take no
// slot of their own. Defaults without kOwnsDefault belong to the engine or to whoever attached
// them and are left alone. The pointer and count are cleared at the end, so a second call does
// nothing, and DeleteShader can call this on a shader that was never reflected.
void DestroyShaderUniforms(OpenGL2ShaderData* data) {
  for (uint32_t i = 0; i < data->uniformCount; ++i)
    if (data->uniforms[i].flags & OpenGL2Uniform::kOwnsDefault) delete data->uniforms[i].defaultValue;
  delete[] data->uniforms;
  data->uniforms = nullptr;
  data->uniformCount = 0;
}

// Makes new renderer data, compiles both stages, links them and hands the program to
// ReflectShader. The result is told only through kValid, and the data stays attached even after a
// failure, so the caller has to run DeleteShader to free it. Any earlier data must already be
// gone, since the pointer is simply overwritten.
void OpenGL2Renderer::BuildShader(ZYRShader* shader) {
  OpenGL2ShaderData* data = new OpenGL2ShaderData{};
  data->program = gl.glCreateProgram();
  // Never reflected when the build fails: nothing may then be found in the tables.
  std::fill(std::begin(data->builtinSlots), std::end(data->builtinSlots), kOpenGL2NoUniform);
  std::fill(std::begin(data->samplerLocations), std::end(data->samplerLocations), kOpenGL2NoSampler);
  // Attached before compiling: ReflectShader reads the data from the shader, and DeleteShader
  // needs it to free the program when a stage fails.
  shader->m_pRendererData = data;
  // Set first, since the later steps only ever clear it: FailBuild for a compile or link error,
  // reflection for an unsupported attribute type or too many uniforms.
  shader->m_iFlags |= ZYRShader::kValid;
  const char* vertexName = shader->m_sVertexName.GetStr();
  const char* pixelName = shader->m_sPixelName.GetStr();
  const char* baseVertexName = NamesOf(shader)->m_sVertexName.GetStr();
  const char* basePixelName = NamesOf(shader)->m_sPixelName.GetStr();

  const uint32_t vertex = CompileStage(gl, GL_VERTEX_SHADER, shader->m_sVertexSource, shader->m_sVertexCompileLog);
  if (!vertex)
    return FailBuild(shader, shaderErrorMode, "Vertex shader \"%s\" (based on \"%s\") failed to compile: %s",
                     vertexName, baseVertexName, shader->m_sVertexCompileLog.GetStr());
  const uint32_t pixel = CompileStage(gl, GL_FRAGMENT_SHADER, shader->m_sPixelSource, shader->m_sPixelCompileLog);
  if (!pixel) {
    // The vertex stage is not attached to the program yet, so nothing else would free it.
    gl.glDeleteShader(vertex);
    return FailBuild(shader, shaderErrorMode, "Pixel shader \"%s\" (based on \"%s\") failed to compile: %s",
                     pixelName, basePixelName, shader->m_sPixelCompileLog.GetStr());
  }

  gl.glAttachShader(data->program, vertex);
  gl.glAttachShader(data->program, pixel);
  gl.glLinkProgram(data->program);
  GLint linked = 0;
  gl.glGetProgramiv(data->program, GL_LINK_STATUS, &linked);
  // OpenGL keeps an attached shader object alive until its program is deleted, so both can be
  // given up here whether or not the link succeeded. From now on deleting the program frees
  // everything.
  gl.glDeleteShader(vertex);
  gl.glDeleteShader(pixel);
  if (linked) return ReflectShader(*this, shader);
  ReadProgramLog(gl, data->program, shader->m_sLinkLog);
  FailBuild(shader, shaderErrorMode,
            "Vertex shader \"%s\" (based on \"%s\") and pixel shader \"%s\" (based on \"%s\") failed to link: %s",
            vertexName, baseVertexName, pixelName, basePixelName, shader->m_sLinkLog.GetStr());
}

// Returns a shader the caller owns, or null when either text is SPIRV or the build fails. The
// texts are stored in the shader in their prepared form, which is what lets ReloadShader compile
// again without the caller's strings.
ZYRShader* OpenGL2Renderer::LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                                       const char* pixelName) {
  if (IsSpirvText(vertexSource) || IsSpirvText(pixelSource)) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead");
    return nullptr;
  }
  ZYRShader* shader = new ZYRShader;
  shader->m_sVertexName.SetStr(vertexName);
  shader->m_sPixelName.SetStr(pixelName);
  shader->m_sVertexSource.SetStr(vertexSource);
  shader->m_sPixelSource.SetStr(pixelSource);
  // Both texts are prepared before LightingFlagsOf reads them, and those flags are in place before
  // the shader is asked whether it is a lighting base.
  PrepareShaderText(shader->m_sVertexSource);
  PrepareShaderText(shader->m_sPixelSource);
  shader->m_iFlags |= ZYRShader::kUserShader | LightingFlagsOf(shader->m_sVertexSource, shader->m_sPixelSource);
  // A lighting base is never drawn itself: its variants are generated and built later.
  if (shader->IsLightingBase()) {
    shader->m_iFlags |= ZYRShader::kValid;
    return shader;
  }
  BuildShader(shader);
  // The flag is tested rather than a return value because reflection can still reject a program
  // that compiled and linked.
  if (shader->m_iFlags & ZYRShader::kValid) return shader;
  // DeleteShader frees only the renderer's data and the program; the shader object itself is
  // deleted separately.
  DeleteShader(shader);
  delete shader;
  return nullptr;
}

// Reports only in error mode 0, whereas a failed build is also reported in mode 1.
ZYRShader* OpenGL2Renderer::LoadShaderSPIRV(const uint32_t*, uint32_t, const uint32_t*, uint32_t) {
  if (shaderErrorMode == 0)
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load shader, SPIRV is not supported in OpenGL2");
  return nullptr;
}

// Frees what BuildShader made and leaves the ZYRShader itself to its owner. A null shader, or one
// without renderer data, is ignored.
void OpenGL2Renderer::DeleteShader(ZYRShader* shader) {
  OpenGL2ShaderData* data = shader ? GetOpenGL2ShaderData(shader) : nullptr;
  if (!data) return;
  // Another shader's program may be in use while this one is still the pipeline's.
  if (data->program == currentProgram || currentShader == shader) currentShader = nullptr;
  // A program in use would only be marked for deletion, so it is released first. The cache must
  // forget it as well: OpenGL may give the same name to a later program, and UseProgram would then
  // skip the call.
  if (data->program == currentProgram) {
    gl.glUseProgram(0);
    currentProgram = 0;
    attributesReady = 0;
  }
  gl.glDeleteProgram(data->program);
  DestroyShaderUniforms(data);
  delete data;
  shader->m_pRendererData = nullptr;
}

// Rebuilds from the texts kept in the shader. Lighting bases and shaders without renderer data are
// left alone. A failed rebuild leaves the shader without kValid but with its data attached, so a
// later reload can try again.
void OpenGL2Renderer::ReloadShader(ZYRShader* shader) {
  if (!shader || shader->IsLightingBase() || !shader->m_pRendererData) return;
  DeleteShader(shader);
  BuildShader(shader);
  // The new program starts with its uniforms at their initial values, so constants sent to the old
  // one do not carry over.
  shader->m_iFlags |= ZYRShader::kResendConstants;
}

// Makes the value the slot's default, used when a draw supplies none. The renderer does not take
// ownership, so the value must outlive its use here or be replaced; null leaves the slot without a
// default. An index beyond the kept uniforms is ignored.
void OpenGL2Renderer::SetShaderConstant(ZYRShader* shader, uint32_t uniformIndex, ZYRShaderConstantValue* value) {
  OpenGL2ShaderData* data = shader ? GetOpenGL2ShaderData(shader) : nullptr;
  if (!data || uniformIndex >= data->uniformCount) return;
  OpenGL2Uniform& slot = data->uniforms[uniformIndex];
  if (slot.flags & OpenGL2Uniform::kOwnsDefault) {
    // The bind may have chosen the very default that is about to be deleted, which would leave
    // currentValue dangling.
    if (slot.currentValue == slot.defaultValue) slot.currentValue = nullptr;
    delete slot.defaultValue;
    slot.flags &= ~OpenGL2Uniform::kOwnsDefault;
  }
  slot.defaultValue = value;
}

}  // namespace zyr
