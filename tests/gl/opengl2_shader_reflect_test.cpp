// Reflection of a linked program: attributes by kind, uniforms sorted into engine-wide
// defaults, built-in slots, sampler units and the name map; and the slots that attach a constant
// to, delete and rebuild a shader.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "opengl2_draw_fixture.h"

namespace {

using zyr::ZYRShader;
using zyr::ZYRShaderAttribute;
using zyrtest::DrawTest;

using OpenGL2Reflection = DrawTest;

using zyrtest::kWhitePixel;

// Goes from the built-in index through the slot table to the uniform, and gives null when the
// program has no such uniform. The pointer leads into the shader's own data, so it must not be
// kept across a reload or delete.
const zyr::OpenGL2Uniform* Slot(const ZYRShader* shader, uint32_t builtin) {
  const zyr::OpenGL2ShaderData* data = zyr::GetOpenGL2ShaderData(shader);
  const uint16_t index = data->builtinSlots[builtin];
  return index == zyr::kOpenGL2NoUniform ? nullptr : &data->uniforms[index];
}

TEST_F(OpenGL2Reflection, AttributesTakeTheirKindAndComponents) {
  // Every attribute has a part in gl_Position. A driver may drop an unused one from the active
  // list, and then the count below would not match.
  ZYRShader* shader = Load(
      "attribute vec3 position;\nattribute vec4 color;\nattribute vec2 uv;\nattribute float weight;\n"
      "attribute vec4 boneweights;\n"
      "void main() { gl_Position = vec4(position * weight, 1.0) + color + boneweights + vec4(uv, 0.0, 0.0); }\n",
      kWhitePixel);
  ASSERT_NE(shader, nullptr);
  struct Expected {
    uint8_t kind;
    uint8_t components;
    const char* name;  // the custom attribute's
  };
  // Keyed by name, because the order in which the driver lists active attributes is not fixed.
  const std::map<std::string, Expected> expected = {
      {"position", {ZYRShaderAttribute::kPosition, 3, nullptr}},
      {"color", {ZYRShaderAttribute::kColor, 4, nullptr}},
      {"uv", {ZYRShaderAttribute::kUV, 2, nullptr}},
      {"boneweights", {ZYRShaderAttribute::kBoneWeights, 4, nullptr}},
      {"weight", {ZYRShaderAttribute::kCustom, 1, "weight"}},
  };
  const GLuint program = zyr::GetOpenGL2ShaderData(shader)->program;
  ASSERT_EQ(shader->m_iNumAttributes, expected.size());
  for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) {
    const ZYRShaderAttribute& attribute = shader->m_pAttributes[i];
    char name[32];
    // Uses the same index for the driver's list and for the shader's array, so the test also
    // relies on reflection keeping the driver's order.
    GLint size;
    GLenum type;
    glGetActiveAttrib(program, i, sizeof(name), nullptr, &size, &type, name);
    SCOPED_TRACE(name);
    // A name outside the table makes at() throw, which fails the test instead of passing over the
    // attribute.
    const Expected& wanted = expected.at(name);
    EXPECT_EQ(attribute.kind, wanted.kind);
    EXPECT_EQ(attribute.components, wanted.components);
    EXPECT_EQ(attribute.location, glGetAttribLocation(program, name));
    // Only a custom attribute keeps its name. For the known kinds the kind says enough, and the
    // name must stay null.
    if (wanted.name)
      EXPECT_STREQ(attribute.name, wanted.name);
    else
      EXPECT_EQ(attribute.name, nullptr);
  }
}

TEST_F(OpenGL2Reflection, UniformsAreSortedByName) {
  // All uniforms are used in the two texts, so that none is dropped by the linker and the slot
  // count at the end is exact.
  ZYRShader* shader = Load(
      "attribute vec3 position;\n"
      "uniform mat4 zyr_Ortho;\nuniform float zyr_time;\nuniform vec3 fogColor1;\nuniform vec4 textureBounds1;\n"
      "uniform vec4 uvBounds7;\nuniform mat4 zyr_World;\nuniform vec4 textureBounds9;\nuniform vec4 tints[3];\n"
      "void main() { gl_Position = zyr_Ortho * zyr_World * vec4(position * zyr_time * fogColor1, 1.0)\n"
      "  + textureBounds1 + uvBounds7 + textureBounds9 + tints[0] + tints[2]; }\n",
      "uniform sampler2D texture1;\nuniform sampler2D shadowMap;\n"
      "void main() { gl_FragColor = texture2D(texture1, vec2(0.5)) + texture2D(shadowMap, vec2(0.5)); }\n");
  ASSERT_NE(shader, nullptr);
  const zyr::OpenGL2ShaderData* data = zyr::GetOpenGL2ShaderData(shader);
  zyr::ZYREngineConstants& engine = zyr::engineConstants;

  struct Builtin {
    uint32_t index;
    const zyr::ZYRShaderConstantValue* defaultValue;
  };
  // The bounds have consecutive indices, so textureBounds1 is the base plus 1 and uvBounds7 the
  // base plus 7. The world matrix has a built-in slot but no engine-wide default behind it, hence
  // the null.
  const Builtin builtins[] = {
      {zyr::kUniformFogColor1, &engine.fogColor1},
      {zyr::kUniformTextureBounds0 + 1, &engine.boundsDefault},
      {zyr::kUniformUVBounds0 + 7, &engine.boundsDefault},
      {zyr::kUniformWorld, nullptr},
  };
  for (const Builtin& builtin : builtins) {
    SCOPED_TRACE(builtin.index);
    const zyr::OpenGL2Uniform* slot = Slot(shader, builtin.index);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->defaultValue, builtin.defaultValue);
  }
  // Engine-wide constants by name take no built-in slot.
  const zyr::OpenGL2Uniform* begin = data->uniforms;
  const zyr::OpenGL2Uniform* end = begin + data->uniformCount;
  // These are found by the address of their default, not by its value, so another constant that
  // happens to hold equal numbers would not match.
  for (const zyr::ZYRShaderConstantValue* constant : {&engine.ortho, &engine.time})
    EXPECT_NE(std::find_if(begin, end, [&](const auto& slot) { return slot.defaultValue == constant; }),
              end);

  // Any other name is found by its base name; the OpenGL 2 renderer knows textureBounds0 to 7 only.
  EXPECT_GE(shader->FindUniform("tints"), 0);
  // OpenGL itself reports an array as "tints[0]". The map holds the name without the index, so the
  // driver's spelling must not be found.
  EXPECT_EQ(shader->FindUniform("tints[0]"), -1);
  EXPECT_GE(shader->FindUniform("textureBounds9"), 0);
  // A uniform with a built-in slot stays out of the name map, so a lookup by name gives -1
  // although the program has it.
  EXPECT_EQ(shader->FindUniform("zyr_World"), -1);

  // Samplers have their unit set at once and take no uniform slot.
  const GLuint program = data->program;
  for (auto [name, unit] : {std::pair{"texture1", 1}, std::pair{"shadowMap", 7}}) {
    // Starts at -1, which is no valid unit, so a query that writes nothing cannot pass for a right
    // answer.
    GLint value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    EXPECT_EQ(value, unit) << name;
    EXPECT_EQ(data->samplerLocations[unit], uint32_t(glGetUniformLocation(program, name)));
  }
  // Ten uniforms are declared. The two samplers take no slot and the array tints[3] takes one,
  // which leaves the eight of the vertex text.
  EXPECT_EQ(data->uniformCount, 8u);
  // Loading leaves the new program current. Setting a sampler's unit with glUniform works on the
  // current program, so it has to be bound at that point.
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), GLint(program));
  EXPECT_EQ(shader->m_iFlags & ZYRShader::kSpriteUniforms, 0u);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OpenGL2Reflection, SpriteUniformsSetTheSpriteFlag) {
  // Each name is tried alone, as either one must be enough to set the flag.
  for (const char* name : {"zyr_spritepos", "zyr_spritesize"}) {
    const std::string vertex = std::string("attribute vec3 position;\nuniform vec2 ") + name +
                               ";\nvoid main() { gl_Position = vec4(position.xy + " + name + ", 0.0, 1.0); }\n";
    ZYRShader* shader = Load(vertex.c_str(), kWhitePixel);
    ASSERT_NE(shader, nullptr);
    EXPECT_NE(shader->m_iFlags & ZYRShader::kSpriteUniforms, 0u) << name;
  }
}

TEST_F(OpenGL2Reflection, UnsupportedAttributeTypeMakesTheShaderInvalid) {
  const char* const vertex = "attribute mat4 transform;\nvoid main() { gl_Position = transform[0]; }\n";
  // Only mode 0 reports this error. Mode 1 is silent here, although it does report compile and
  // link failures. The load fails in all three modes.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    sink.Clear();
    renderer().shaderErrorMode = mode;
    EXPECT_EQ(Load(vertex, kWhitePixel), nullptr);
    const std::vector<std::string> reports = Reports();
    if (mode != 0) {
      EXPECT_TRUE(reports.empty());
      EXPECT_TRUE(sink.Boxes().empty());
      continue;
    }
    const char* const message =
        "Shader attribute \"transform\" type is not supported. Only float, vec2, vec3, and vec4 are allowed";
    // The report has the severity letter in front, while the message box shows the bare text.
    EXPECT_EQ(reports, std::vector<std::string>{std::string("E ") + message});
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, message);
  }
}

TEST_F(OpenGL2Reflection, UnsupportedUniformTypeIsKeptByName) {
  const char* const vertex =
      "attribute vec3 position;\nuniform ivec2 cells;\n"
      "void main() { gl_Position = vec4(position.xy * vec2(cells), 0.0, 1.0); }\n";
  // The mode decides only about the report: mode 1 gives the error, mode 2 says nothing. In both
  // the shader loads and can be used.
  for (int mode : {1, 2}) {
    renderer().shaderErrorMode = mode;
    ZYRShader* shader = Load(vertex, kWhitePixel);
    ASSERT_NE(shader, nullptr);
    const int32_t index = shader->FindUniform("cells");
    ASSERT_GE(index, 0);
    // Type 0 marks a uniform whose type the renderer does not support. It still takes a slot, so
    // looking it up by name works.
    EXPECT_EQ(zyr::GetOpenGL2ShaderData(shader)->uniforms[index].type, 0u);
    const std::vector<std::string> wanted =
        mode == 2 ? std::vector<std::string>{}
                  : std::vector<std::string>{"E Unsupported shader variable type, only float, vec2, vec3, vec4, "
                                             "mat2, mat3, mat4, and sampler2D are supported"};
    EXPECT_EQ(Reports(), wanted) << mode;
  }
}

TEST_F(OpenGL2Reflection, SetShaderConstantReplacesTheDefaultWithinTheUniformCount) {
  ZYRShader* shader =
      Load("attribute vec3 position;\nuniform vec4 tint;\nvoid main() { gl_Position = vec4(position, 1.0) + tint; }\n",
           kWhitePixel);
  ASSERT_NE(shader, nullptr);
  zyr::OpenGL2ShaderData* data = zyr::GetOpenGL2ShaderData(shader);
  ASSERT_EQ(data->uniformCount, 1u);
  zyr::ZYRShaderConstantValue value;
  // With one uniform, index 1 is the first one out of range. The call must leave the only slot
  // untouched, which the next line checks.
  renderer().SetShaderConstant(shader, 1, &value);
  EXPECT_EQ(data->uniforms[0].defaultValue, nullptr);
  renderer().SetShaderConstant(shader, 0, &value);
  EXPECT_EQ(data->uniforms[0].defaultValue, &value);
  // The slot holds the address of the constant, not a copy. It is detached here because the local
  // value ends with this test.
  renderer().SetShaderConstant(shader, 0, nullptr);
}

TEST_F(OpenGL2Reflection, DeleteAndReload) {
  ZYRShader* shader =
      Load("attribute vec3 position;\nuniform vec4 tint;\nvoid main() { gl_Position = vec4(position, 1.0) + tint; }\n",
           "uniform sampler2D texture3;\nvoid main() { gl_FragColor = texture2D(texture3, vec2(0.5)); }\n");
  ASSERT_NE(shader, nullptr);
  shader->SetConstantByName("tint", 1, 2, 3, 4);
  ASSERT_EQ(shader->m_constants.GetCount(), 1u);
  const GLuint oldProgram = zyr::GetOpenGL2ShaderData(shader)->program;

  // A rebuilt program has new locations: the values set by name go, every constant is sent again.
  renderer().ReloadShader(shader);
  // The data is fetched again, since a reload may replace the block and an older pointer must not
  // be used after it.
  const zyr::OpenGL2ShaderData* data = zyr::GetOpenGL2ShaderData(shader);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->program, oldProgram);
  // OpenGL keeps a deleted program alive while it is current, so this also shows that the old one
  // was no longer bound.
  EXPECT_FALSE(glIsProgram(oldProgram));
  EXPECT_EQ(shader->m_constants.GetCount(), 0u);
  // The flags are compared as a whole: a reload keeps the user and valid flags and adds the one
  // that asks for the constants to be sent again.
  EXPECT_EQ(shader->m_iFlags, ZYRShader::kUserShader | ZYRShader::kValid | ZYRShader::kResendConstants);
  EXPECT_EQ(data->uniformCount, 1u);
  EXPECT_GE(shader->FindUniform("tint"), 0);

  // Frees the renderer's part only. The shader object itself lives on, which is why its fields can
  // still be read below.
  renderer().DeleteShader(shader);
  EXPECT_EQ(shader->m_pRendererData, nullptr);
  // The renderer's own record and the driver's state are both checked. If they differed, a later
  // bind could be skipped by mistake.
  EXPECT_EQ(renderer().currentProgram, 0u);
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
  renderer().ReloadShader(shader);  // nothing to rebuild
  EXPECT_EQ(shader->m_pRendererData, nullptr);
}

}  // namespace
