// What the OpenGL 2 renderer keeps inside a built shader: its program, one slot per kept uniform,
// the slot of each built-in uniform and the location of each texture unit's sampler.
#pragma once

#include <cstdint>

#include "opengl2renderer.h"
#include "zyrshader.h"

namespace zyr {

struct OpenGL2Uniform {
  enum Flag : uint8_t {
    kSetThisBind = 0x1,
    kOwnsDefault = 0x2,  // the renderer made the default value and deletes it with the slot
    kMustUpload = 0x4,
  };
  // An engine-wide constant bound by name, a value attached by SetShaderConstant, or one the
  // renderer made; used when a draw supplies none.
  ZYRShaderConstantValue* defaultValue;
  ZYRShaderConstantValue* currentValue;  // chosen by the current bind
  uint32_t uploadedCounter;              // change counter of the value last uploaded
  uint32_t location;
  uint8_t type;  // 1 float, 2 vec2, 3 vec3, 4 vec4, 5 mat2, 6 mat3, 7 mat4; 0 never uploaded
  uint8_t flags;
};

inline constexpr uint32_t kOpenGL2BuiltinUniforms = 46;  // built-in indices 0 to 45
inline constexpr uint16_t kOpenGL2NoUniform = 65535;
inline constexpr uint32_t kOpenGL2NoSampler = 65535;

struct OpenGL2ShaderData {
  uint32_t program;
  uint16_t uniformCount;
  OpenGL2Uniform* uniforms;  // indexed by the shader's uniform index
  uint16_t builtinSlots[kOpenGL2BuiltinUniforms];   // uniform index per built-in index
  uint32_t samplerLocations[kOpenGL2TextureUnits];  // location of the sampler per texture unit
};

inline OpenGL2ShaderData* GetOpenGL2ShaderData(const ZYRShader* shader) {
  return static_cast<OpenGL2ShaderData*>(shader->m_pRendererData);
}

// The reflection of a linked program: its attributes, its uniforms with their built-in slots and
// engine-wide defaults, and the texture units of its samplers.
void ReflectShader(OpenGL2Renderer& renderer, ZYRShader* shader);
// Frees the uniform slots with the default values the renderer made for them.
void DestroyShaderUniforms(OpenGL2ShaderData* data);

}  // namespace zyr
