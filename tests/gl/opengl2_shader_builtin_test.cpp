// The built-in shaders in their OpenGL 2 form: every one compiles and links on the driver, with
// its name, flags and inputs; the two vertex texts that the shader commands complete.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "opengl2_draw_fixture.h"

namespace {

using zyr::OpenGL2Renderer;
using zyr::ZYRShader;
using zyrtest::DrawTest;

using OpenGL2BuiltinShaders = DrawTest;

// Gives one digit per attribute and sorts them, so the result does not depend on the order in
// which the driver lists the attributes: kinds 4, 1 and 3 come out as "134". This holds only while
// kinds stay below 10, as each must fit one character.
std::string AttributeKinds(const ZYRShader* shader) {
  std::string kinds;
  for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) kinds += char('0' + shader->m_pAttributes[i].kind);
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

TEST_F(OpenGL2BuiltinShaders, EveryOneCompilesAndLinks) {
  constexpr uint32_t kBuiltIn = ZYRShader::kBuiltIn | ZYRShader::kValid;
  // The shadow shaders must carry the user-shader flag on top of the built-in one. The flags are
  // compared as a whole below, so a surplus flag fails the test just like a lacking one.
  constexpr uint32_t kShadow = kBuiltIn | ZYRShader::kUserShader;
  struct Case {
    const char* name;
    // Takes both a pointer to a member function, called with the renderer as its object, and a
    // lambda, which the bone shaders need to pass their bone count.
    std::function<ZYRShader*(OpenGL2Renderer&)> make;
    uint32_t flags;
    const char* attributeKinds;  // sorted: 1 position, 3 uv, 4 color, 5 bone indices, 6 bone weights
  };
  const Case cases[] = {
      {"Default Color Shader", &OpenGL2Renderer::LoadDefaultShaderColor, kBuiltIn, "14"},
      {"Default TexColor Shader", &OpenGL2Renderer::LoadDefaultShaderTexColor, kBuiltIn, "134"},
      {"Default Font Shader", &OpenGL2Renderer::LoadDefaultShaderFont, kBuiltIn, "134"},
      {"Shadow Shader", &OpenGL2Renderer::LoadDefaultShaderShadow, kShadow, "1"},
      {"Shadow Alpha Mask Shader", &OpenGL2Renderer::LoadDefaultShaderShadowAlpha, kShadow, "13"},
      {"Shadow Bone Shader", [](OpenGL2Renderer& r) { return r.LoadDefaultShaderShadowBone(40); }, kShadow, "156"},
      {"Shadow Bone Alpha Mask Shader", [](OpenGL2Renderer& r) { return r.LoadDefaultShaderShadowBoneAlpha(40); },
       kShadow, "1356"},
      {"Default 3D Particles Tex Shader", &OpenGL2Renderer::LoadDefaultShader3DParticlesTex, kBuiltIn, "134"},
      {"Default 3D Particles Color Shader", &OpenGL2Renderer::LoadDefaultShader3DParticlesColor, kBuiltIn, "14"},
      {"Default Quad Shader", &OpenGL2Renderer::LoadDefaultShaderQuad, kBuiltIn, "1"},
      {"Default SkyBox Sun Shader", &OpenGL2Renderer::LoadDefaultShaderSkyBoxSun, kBuiltIn, "1"},
      {"Default SkyBox Shader", &OpenGL2Renderer::LoadDefaultShaderSkyBox, kBuiltIn, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZYRShader* shader = Keep(c.make(renderer()));
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->m_sVertexName.GetStr(), c.name);
    EXPECT_STREQ(shader->m_sPixelName.GetStr(), c.name);
    EXPECT_EQ(shader->m_iFlags, c.flags);
    EXPECT_EQ(AttributeKinds(shader), c.attributeKinds);
  }
  // Checked once for all twelve shaders: a build that succeeds but leaves a warning or a message
  // box still fails here.
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(OpenGL2BuiltinShaders, VideoCameraAndARHaveNoOpenGL2Form) {
  // The list has one element type, so the four loaders must keep the same signature. Null is the
  // expected answer here, not an error.
  for (auto make : {&OpenGL2Renderer::LoadDefaultShaderVideo, &OpenGL2Renderer::LoadDefaultShaderDeviceCamera,
                    &OpenGL2Renderer::LoadDefaultShaderARAndroid, &OpenGL2Renderer::LoadDefaultShaderARiOS})
    EXPECT_EQ((renderer().*make)(), nullptr);
}

TEST_F(OpenGL2BuiltinShaders, BoneArraysHaveTheBoneCount) {
  for (uint32_t bones : {1u, 40u, 41u}) {
    for (bool alpha : {false, true}) {
      ZYRShader* shader = Keep(alpha ? renderer().LoadDefaultShaderShadowBoneAlpha(bones)
                                     : renderer().LoadDefaultShaderShadowBone(bones));
      const zyr::OpenGL2ShaderData* data = zyr::GetOpenGL2ShaderData(shader);
      ASSERT_TRUE(shader->m_iFlags & ZYRShader::kValid);
      for (uint32_t builtin : {zyr::kUniformBoneQuats1, zyr::kUniformBoneQuats2}) {
        // A uniform gets a slot only if the linked program still has it, so this also shows that
        // the shader really uses both bone arrays.
        ASSERT_NE(data->builtinSlots[builtin], zyr::kOpenGL2NoUniform);
        // The brackets and the semicolon are part of the searched text, so the count must match in
        // full: "[1];" is not found in a text that declares "[41];".
        const std::string declared =
            std::string(zyr::GetBuiltinUniformName(builtin)) + "[" + std::to_string(bones) + "];";
        EXPECT_NE(std::strstr(shader->m_sVertexSource.GetStr(), declared.c_str()), nullptr) << declared;
      }
      // Compared with the flag itself, so it checks both ways: the alpha variant must have the
      // texture bounds and the plain one must not.
      EXPECT_EQ(data->builtinSlots[zyr::kUniformTextureBounds0] != zyr::kOpenGL2NoUniform, alpha);
    }
  }
}

TEST_F(OpenGL2BuiltinShaders, VertexTextsForTheShaderCommands) {
  const char* quad = renderer().GetQuadVertexShaderSource();
  const char* sprite = renderer().GetSpriteVertexShaderSource();
  // The texts must come without a version line, because loading adds one and GLSL allows no
  // second.
  for (const char* text : {quad, sprite}) EXPECT_EQ(std::strstr(text, "#version"), nullptr);
  EXPECT_EQ(std::strchr(sprite, '\n'), nullptr);  // one line, separated by tabs

  // A shader command puts the version line in front.
  const char* const pixel = "uniform sampler2D texture0;\nvarying vec2 uvVarying;\n"
                            "void main() { gl_FragColor = texture2D(texture0, uvVarying); }\n";
  // The pixel text reads uvVarying, so each vertex text must declare a varying of that name and
  // type or the program does not link.
  for (const char* vertex : {quad, sprite}) {
    ZYRShader* shader = Load(vertex, pixel);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(std::string(shader->m_sVertexSource.GetStr()), std::string("#version 110\n") + vertex);
  }
}

}  // namespace
