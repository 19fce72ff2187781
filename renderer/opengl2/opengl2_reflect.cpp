// Reflection of a linked program: the vertex attributes, and every active uniform sorted into
// an engine-wide constant, a built-in slot, a sampler unit or the shader's name map. Draws then
// find uniforms by slot index, never through the OpenGL name functions.
#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>

#include "core/apperrors.h"
#include "opengl2_shaders.h"
#include "shaderconstants.h"

namespace zyr {

namespace {

constexpr GLint kMaxUniforms = 65000;
// textureBounds8 and above are Vulkan's alone.
constexpr int32_t kLastOpenGL2Builtin = kUniformTextureBounds0 + int32_t(kOpenGL2TextureUnits) - 1;

uint8_t AttributeComponents(GLenum type) {
  switch (type) {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    default: return 0;
  }
}

uint8_t UniformType(GLenum type) {
  switch (type) {
    case GL_FLOAT: return ZYRShaderConstantValue::kTypeFloat;
    case GL_FLOAT_VEC2: return ZYRShaderConstantValue::kTypeVec2;
    case GL_FLOAT_VEC3: return ZYRShaderConstantValue::kTypeVec3;
    case GL_FLOAT_VEC4: return ZYRShaderConstantValue::kTypeVec4;
    case GL_FLOAT_MAT2: return ZYRShaderConstantValue::kTypeMat2;
    case GL_FLOAT_MAT3: return ZYRShaderConstantValue::kTypeMat3;
    case GL_FLOAT_MAT4: return ZYRShaderConstantValue::kTypeMat4;
    default: return ZYRShaderConstantValue::kTypeNone;
  }
}

// "texture0" to "texture7" and "cubeMap0" to "cubeMap7" read their own unit; the shadow maps
// count down from the last unit. -1 for any other name.
int32_t SamplerUnit(const char* name) {
  for (const char* prefix : {"texture", "cubeMap"}) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) == 0 && name[length] >= '0' && name[length] <= '7' && !name[length + 1])
      return name[length] - '0';
  }
  static constexpr const char* kShadowMaps[] = {"shadowMap", "shadowMap2", "shadowMap3", "shadowMap4"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(kShadowMaps[i], name) == 0) return 7 - i;
  return -1;
}

int32_t OpenGL2Builtin(const char* name) {
  const int32_t index = FindBuiltinUniform(name);
  return index <= kLastOpenGL2Builtin ? index : -1;
}

GLint ProgramValue(const OpenGL2Functions& gl, uint32_t program, GLenum name) {
  GLint value = 0;
  gl.glGetProgramiv(program, name, &value);
  return value;
}

bool ReflectAttributes(OpenGL2Renderer& renderer, ZYRShader* shader, uint32_t program, char* name, GLsizei size) {
  const OpenGL2Functions& gl = renderer.gl;
  const GLint count = ProgramValue(gl, program, GL_ACTIVE_ATTRIBUTES);
  shader->SetAttributeCount(uint32_t(std::max(count, 0)));
  for (GLint i = 0; i < count; ++i) {
    GLint elements = 0;
    GLenum type = 0;
    gl.glGetActiveAttrib(program, GLuint(i), size, nullptr, &elements, &type, name);
    const uint8_t components = AttributeComponents(type);
    if (!components) {
      shader->m_iFlags &= ~ZYRShader::kValid;
      if (renderer.shaderErrorMode != 0) return false;
      ZYRString message;
      message.Format("Shader attribute \"%s\" type is not supported. Only float, vec2, vec3, and vec4 are allowed",
                     name);
      PlatformMessage(message.GetStr());
      ReportMessage("Error", __FILE__, __LINE__, "%s", message.GetStr());
      return false;
    }
    shader->SetAttribute(uint32_t(i), name, uint8_t(gl.glGetAttribLocation(program, name)), components);
  }
  return true;
}

// Locations change with every build, so the values set by name go with the old program.
void ResetUniforms(ZYRShader* shader, OpenGL2ShaderData* data) {
  shader->ForgetUniforms();
  std::fill(std::begin(data->builtinSlots), std::end(data->builtinSlots), kOpenGL2NoUniform);
  std::fill(std::begin(data->samplerLocations), std::end(data->samplerLocations), kOpenGL2NoSampler);
  DestroyShaderUniforms(data);
}

// A map sized for the uniform count: its bucket count is fixed at construction.
void ResizeUniformMap(ZYRShader* shader, uint32_t count) {
  std::destroy_at(&shader->m_uniformMap);
  std::construct_at(&shader->m_uniformMap, count + count / 2);
}

// Sorts one uniform whose location and type stand in slot i; returns the next slot index.
uint32_t PlaceUniform(OpenGL2Renderer& renderer, ZYRShader* shader, char* name, uint32_t i) {
  OpenGL2ShaderData* data = GetOpenGL2ShaderData(shader);
  OpenGL2Uniform& slot = data->uniforms[i];
  if (char* bracket = std::strchr(name, '[')) *bracket = 0;  // an array by its base name
  const int32_t builtin = OpenGL2Builtin(name);
  ZYRShaderConstantValue* engine = FindEngineConstant(name);
  if (builtin >= int32_t(kUniformUVBounds0)) engine = &engineConstants.boundsDefault;
  if (engine || builtin >= 0) {
    slot.defaultValue = engine;
    if (builtin >= 0) data->builtinSlots[builtin] = uint16_t(i);
    return i + 1;
  }
  const int32_t unit = SamplerUnit(name);
  if (unit >= 0) {
    data->samplerLocations[unit] = slot.location;
    renderer.gl.glUniform1i(GLint(slot.location), unit);
    return i;
  }
  shader->m_uniformMap.AddItem(i + 1, name);
  return i + 1;
}

void ReflectUniforms(OpenGL2Renderer& renderer, ZYRShader* shader, uint32_t program, char* name, GLsizei size) {
  const OpenGL2Functions& gl = renderer.gl;
  OpenGL2ShaderData* data = GetOpenGL2ShaderData(shader);
  const GLint count = ProgramValue(gl, program, GL_ACTIVE_UNIFORMS);
  ResetUniforms(shader, data);
  if (count > kMaxUniforms) {
    if (renderer.shaderErrorMode < 2) ReportMessage("Error", __FILE__, __LINE__, "Shader has too many uniform values");
    shader->m_iFlags &= ~ZYRShader::kValid;
    return;
  }
  if (count <= 0) return;
  ResizeUniformMap(shader, uint32_t(count));
  data->uniforms = new OpenGL2Uniform[size_t(count)]();
  uint32_t next = 0;
  for (GLint u = 0; u < count; ++u) {
    GLint elements = 0;
    GLenum type = 0;
    gl.glGetActiveUniform(program, GLuint(u), size, nullptr, &elements, &type, name);
    OpenGL2Uniform& slot = data->uniforms[next];
    slot.location = uint32_t(gl.glGetUniformLocation(program, name));
    slot.type = UniformType(type);
    if (!slot.type && type != GL_SAMPLER_2D && renderer.shaderErrorMode < 2)
      ReportMessage("Error", __FILE__, __LINE__,
                    "Unsupported shader variable type, only float, vec2, vec3, vec4, mat2, mat3, mat4, and "
                    "sampler2D are supported");
    next = PlaceUniform(renderer, shader, name, next);
  }
  data->uniformCount = uint16_t(next);
  if (data->builtinSlots[kUniformSpritePos] != kOpenGL2NoUniform ||
      data->builtinSlots[kUniformSpriteSize] != kOpenGL2NoUniform)
    shader->m_iFlags |= ZYRShader::kSpriteUniforms;
}

}  // namespace

void ReflectShader(OpenGL2Renderer& renderer, ZYRShader* shader) {
  OpenGL2ShaderData* data = GetOpenGL2ShaderData(shader);
  if (!data) return;
  const uint32_t program = data->program;
  renderer.UseProgram(program);  // sampler units are set on the current program
  const GLint longest = std::max(ProgramValue(renderer.gl, program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH),
                                 ProgramValue(renderer.gl, program, GL_ACTIVE_UNIFORM_MAX_LENGTH));
  const GLsizei size = std::max(longest, 1);
  std::unique_ptr<char[]> name(new char[size_t(size)]());
  if (!ReflectAttributes(renderer, shader, program, name.get(), size)) return;
  ReflectUniforms(renderer, shader, program, name.get(), size);
}

}  // namespace zyr
