// The built-in shaders in their OpenGL 2 form. Texts that differ from the other renderer's live
// here: the sprite vertex text, the font's alpha read (font images are alpha images here) and the
// sky box's far-plane depth.
#include "defaultshaders.h"
#include "opengl2renderer.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// The shadow shaders carry the user-shader flag as well; the other shaders built here pass
// kBuiltIn alone.
constexpr uint32_t kShadowFlags = ZYRShader::kBuiltIn | ZYRShader::kUserShader;

// Only the orthographic matrix is applied and no world matrix, so the positions must arrive
// already placed in its space. The colour and the texture coordinates pass through unchanged, and
// a pixel text reads them by the same varying names.
const char* const kSpriteVertex =
    "attribute vec3 position;\tattribute vec4 color;\tattribute vec2 uv;\tvarying vec2 uvVarying;\t"
    "varying vec4 colorVarying;\tuniform mat4 zyr_Ortho;\tvoid main() {\t"
    "gl_Position = zyr_Ortho * vec4(position,1.0);\tuvVarying = uv;\tcolorVarying = color;\t}";

// The glyph image contributes only its alpha, while the colour comes from the vertices. A vertex
// alpha of 0.5 over a glyph alpha of 0.5 gives 0.25. The varyings must keep the names written by
// kTexColorVertex, with which LoadDefaultShaderFont pairs this text.
const char* const kFontPixel =
    "\t#version 110\n"
    "uniform sampler2D texture0;\tvarying vec2 uvVarying;\tvarying vec4 colorVarying;\tvoid main() {\t"
    "gl_FragColor = colorVarying;\tgl_FragColor.a = gl_FragColor.a * texture2D(texture0, uvVarying).a;\t}";

// The depth is forced to the far plane, so that the box fills only the background.
const char* const kSkyBoxVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "varying vec2 horizonVarying;\n"
    "uniform mat4 zyr_World;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "uniform float horizonHeight;\n"
    "uniform float objectScale;\n"
    "void main()\n"
    "{\n"
    "\tvec4 pos = zyr_World * vec4(position,1.0);\n"
    "\tgl_Position = zyr_ViewProj * pos;\n"
    "\tgl_Position.z = gl_Position.w;\n"
    "\thorizonVarying.x = (pos.y-horizonHeight)*objectScale;\n"
    "}\n";

// Setting z to w makes the depth exactly 1 after the divide. That equals the cleared depth, so a
// strict less-than test would reject the box. The step yields 1 for vertices at or below the box's
// own y of 0, otherwise 0. Adding 0.5 puts the middle of both texture mappings at the box's
// centre: with sunSize.x of 2, an x of 0.25 gives 0.25 * 2 + 0.5 = 1.
const char* const kSkyBoxSunVertex =
    "\t#version 110\n"
    "attribute vec3 position;\n"
    "varying vec2 uvVarying;\n"
    "varying vec2 uvVarying2;\n"
    "varying vec2 horizonVarying;\n"
    "uniform mat4 zyr_World;\n"
    "uniform mat4 zyr_ViewProj;\n"
    "uniform vec2 sunSize;\n"
    "uniform float horizonHeight;\n"
    "uniform float objectScale;\n"
    "void main()\n"
    "{\n"
    "\tvec4 pos = zyr_World * vec4(position,1.0);\n"
    "\tgl_Position = zyr_ViewProj * pos;\n"
    "\tgl_Position.z = gl_Position.w;\n"
    "\thorizonVarying.x = (pos.y-horizonHeight)*objectScale;\n"
    "\thorizonVarying.y = step(position.y,0.0);\n"
    "\tuvVarying = position.xz*sunSize.x + 0.5;\n"
    "\tuvVarying2 = position.xz*sunSize.y + 0.5;\n"
    "}\n";

// Returned even when the build failed: the valid flag tells.
ZYRShader* Built(OpenGL2Renderer& renderer, ZYRShader* shader) {
  renderer.BuildShader(shader);
  return shader;
}

}  // namespace

// Hands out the same vertex text that LoadDefaultShaderQuad builds with, so a shader made from it
// shares the built-in quad's vertex stage.
const char* OpenGL2Renderer::GetQuadVertexShaderSource() { return defaultshaders::kQuadVertex; }

const char* OpenGL2Renderer::GetSpriteVertexShaderSource() { return kSpriteVertex; }

ZYRShader* OpenGL2Renderer::LoadDefaultShaderColor() {
  return Built(*this, defaultshaders::MakeShader("Default Color Shader", defaultshaders::kColorVertex,
                                                 defaultshaders::kColorPixel, ZYRShader::kBuiltIn));
}

ZYRShader* OpenGL2Renderer::LoadDefaultShaderTexColor() {
  return Built(*this, defaultshaders::MakeShader("Default TexColor Shader", defaultshaders::kTexColorVertex,
                                                 defaultshaders::kTexColorPixel, ZYRShader::kBuiltIn));
}

// Shares the vertex text with the TexColor shader and replaces only the pixel stage, because the
// font image is read for its alpha alone.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderFont() {
  return Built(*this, defaultshaders::MakeShader("Default Font Shader", defaultshaders::kTexColorVertex, kFontPixel,
                                                 ZYRShader::kBuiltIn));
}

ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadow() {
  return Built(*this, defaultshaders::MakeShader("Shadow Shader", defaultshaders::kShadowVertex,
                                                 defaultshaders::kShadowPixel, kShadowFlags));
}

// Differs from the plain shadow shader in both stages, so the two texts have to be exchanged as a
// pair.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowAlpha() {
  return Built(*this, defaultshaders::MakeShader("Shadow Alpha Mask Shader", defaultshaders::kShadowAlphaVertex,
                                                 defaultshaders::kShadowAlphaPixel, kShadowFlags));
}

// The vertex text depends on the bone count, so the shader starts with an empty one and has it
// written into m_sVertexSource afterwards. This must happen before Built, which hands the texts to
// BuildShader. A shader made for one bone count is not resized later; another count takes another
// call.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowBone(uint32_t boneCount) {
  ZYRShader* shader = defaultshaders::MakeShader("Shadow Bone Shader", "", defaultshaders::kShadowPixel, kShadowFlags);
  defaultshaders::SetShadowBoneVertex(shader->m_sVertexSource, boneCount, false);
  return Built(*this, shader);
}

ZYRShader* OpenGL2Renderer::LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) {
  ZYRShader* shader =
      defaultshaders::MakeShader("Shadow Bone Alpha Mask Shader", "", defaultshaders::kShadowAlphaPixel, kShadowFlags);
  // The last argument selects the alpha mask form of the vertex text and has to agree with the
  // pixel text chosen above: true with kShadowAlphaPixel, false with kShadowPixel.
  defaultshaders::SetShadowBoneVertex(shader->m_sVertexSource, boneCount, true);
  return Built(*this, shader);
}

// Only the vertex stage is particular to particles; the pixel stage is the one of the TexColor
// shader, so the varyings of both vertex texts must match it.
ZYRShader* OpenGL2Renderer::LoadDefaultShader3DParticlesTex() {
  return Built(*this, defaultshaders::MakeShader("Default 3D Particles Tex Shader", defaultshaders::kParticlesTexVertex,
                                                 defaultshaders::kTexColorPixel, ZYRShader::kBuiltIn));
}

// The untextured counterpart, which in the same way borrows the pixel stage of the default colour
// shader.
ZYRShader* OpenGL2Renderer::LoadDefaultShader3DParticlesColor() {
  return Built(*this,
               defaultshaders::MakeShader("Default 3D Particles Color Shader", defaultshaders::kParticlesColorVertex,
                                          defaultshaders::kColorPixel, ZYRShader::kBuiltIn));
}

// These shaders have no OpenGL 2 form.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderVideo() { return nullptr; }
// A null result means there is no shader object at all, so a caller has to test the pointer before
// it can look at the valid flag.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderDeviceCamera() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderARAndroid() { return nullptr; }
ZYRShader* OpenGL2Renderer::LoadDefaultShaderARiOS() { return nullptr; }

ZYRShader* OpenGL2Renderer::LoadDefaultShaderQuad() {
  return Built(*this, defaultshaders::MakeShader("Default Quad Shader", defaultshaders::kQuadVertex,
                                                 defaultshaders::kQuadPixel, ZYRShader::kBuiltIn));
}

// The vertex text must supply both sun mappings and the two horizon values, so kSkyBoxVertex,
// which writes only horizonVarying.x, cannot stand in for it.
ZYRShader* OpenGL2Renderer::LoadDefaultShaderSkyBoxSun() {
  return Built(*this, defaultshaders::MakeShader("Default SkyBox Sun Shader", kSkyBoxSunVertex,
                                                 defaultshaders::kSkyBoxSunPixel, ZYRShader::kBuiltIn));
}

ZYRShader* OpenGL2Renderer::LoadDefaultShaderSkyBox() {
  return Built(*this, defaultshaders::MakeShader("Default SkyBox Shader", kSkyBoxVertex, defaultshaders::kSkyBoxPixel,
                                                 ZYRShader::kBuiltIn));
}

}  // namespace zyr
