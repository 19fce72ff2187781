// The recording renderer's shaders: the vertex texts it offers, building shader objects from
// texts, and the constants attached to them.
#include <cctype>

#include "shaderconstants.h"
#include "support/recording_renderer_records.h"
#include "zyrshader.h"

namespace zyrtest {

using namespace zyr;

namespace {

constexpr uint32_t kBuiltIn = ZYRShader::kBuiltIn;
// The four shadow loaders pass both flags. Build only adds to the flags it is given, so both are
// still set on the finished shader.
constexpr uint32_t kShadowFlags = kBuiltIn | ZYRShader::kUserShader;

// The engine's generated mesh shaders leave the lighting to their variants, so the texts of a
// generated one declare both lighting functions and it is a lighting base.
const char* const kGeneratedVertex = "vec3 GetVSLighting( vec3 normal, vec3 pos );\n";
const char* const kGeneratedPixel = "vec3 GetPSLighting( vec3 normal, vec3 pos );\n";

// Both sky shaders pass this as their whole vertex text. It has no main, because Build only
// searches the text for declarations.
const char* const kSkyUniforms =
    "uniform vec3 skyColor;\nuniform vec3 horizonColor;\nuniform float horizonSize;\nuniform float horizonHeight;\n"
    "uniform float objectScale;\n";

// A plain text search for the name with "(" directly behind it: "GetVSLighting(" is found,
// "GetVSLighting (" is not, and a call counts as much as a declaration.
bool Declares(const std::string& text, const char* function) {
  return text.find(std::string(function) + "(") != std::string::npos;
}

// The names of the uniforms a text declares ("uniform [precision] type name"), in order.
std::vector<std::string> UniformNames(const std::string& text) {
  std::vector<std::string> names;
  size_t at = 0;
  // Skips white space, then takes the longest run of letters, digits and underscores, moving the
  // shared position past it. The result is empty at the end of the text or before punctuation. The
  // casts to uint8_t matter because isspace and isalnum are undefined for negative char values.
  auto word = [&] {
    while (at < text.size() && std::isspace(uint8_t(text[at]))) ++at;
    const size_t start = at;
    while (at < text.size() && (std::isalnum(uint8_t(text[at])) || text[at] == '_')) ++at;
    return text.substr(start, at - start);
  };
  // For "uniform highp vec3 skyColor;" the first word is highp, so the next one, vec3, becomes the
  // type and skyColor the name. The position then stands at the semicolon, where the next search
  // starts.
  while ((at = text.find("uniform", at)) != std::string::npos) {
    at += 7;
    if (at < text.size() && !std::isspace(uint8_t(text[at]))) continue;  // a longer word
    std::string type = word();
    // GLSL ES texts may put a precision qualifier before the type.
    if (type == "lowp" || type == "mediump" || type == "highp") type = word();
    const std::string name = word();
    // A text that ends right after "uniform", or has punctuation where a word should be, gives an
    // empty word and adds nothing.
    if (!type.empty() && !name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace

const char* RecordingRenderer::GetQuadVertexShaderSource() {
  Log("GetQuadVertexShaderSource");
  return "attribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
}

const char* RecordingRenderer::GetSpriteVertexShaderSource() {
  Log("GetSpriteVertexShaderSource");
  return "attribute vec3 position;\nuniform mat4 zyr_Ortho;\nvoid main() { gl_Position = zyr_Ortho * vec4(position, "
         "1.0); }\n";
}

// The makers and loaders here all end in this method. Nothing is compiled: the flags and the
// uniform map come from searching the two texts, so a test controls them through the words in its
// sources.
ZYRShader* RecordingRenderer::Build(const char* vertexName, const char* pixelName, const char* vertexSource,
                                    const char* pixelSource, uint32_t flags) {
  // Each pending failure uses up one call: with a count of 2 the next two builds return null and
  // the third succeeds. The callers log before they build, so a failed build still shows in the
  // log.
  if (shaderFailures_ > 0) {
    --shaderFailures_;
    return nullptr;
  }
  auto* shader = new ZYRShader;
  Name(shader);
  shader->m_sVertexName.SetStr(vertexName ? vertexName : "");
  shader->m_sPixelName.SetStr(pixelName ? pixelName : "");
  shader->m_sVertexSource.SetStr(vertexSource ? vertexSource : "");
  shader->m_sPixelSource.SetStr(pixelSource ? pixelSource : "");
  // Read back from the shader rather than from the parameters, which may be null; the fields hold
  // "" in that case.
  const std::string vertex = shader->m_sVertexSource.GetStr(), pixel = shader->m_sPixelSource.GetStr();
  flags |= ZYRShader::kValid;
  if (Declares(vertex, "GetVSLighting")) flags |= ZYRShader::kVSLighting;
  if (Declares(pixel, "GetPSLighting")) flags |= ZYRShader::kPSLighting;
  if (Declares(pixel, "ApplyFog")) flags |= ZYRShader::kApplyFog;
  // Numbering starts at 1, since the loop below takes a zero from GetItem to mean that the name
  // has not been added yet.
  uint32_t next = 0;
  // The vertex text goes first, so a uniform declared in both texts keeps the number it got there
  // and is not added again.
  for (const std::string& text : {vertex, pixel}) {
    for (const std::string& name : UniformNames(text)) {
      // Tested before the skip below, so the flag is set even if the name is one that the skip
      // leaves out of the map.
      if (name == "zyr_spritepos" || name == "zyr_spritesize") flags |= ZYRShader::kSpriteUniforms;
      // Names the engine already knows get no entry and use up no number, so the numbers in the
      // map have no gaps.
      if (FindEngineConstant(name.c_str()) || FindBuiltinUniform(name.c_str()) >= 0) continue;
      if (!shader->m_uniformMap.GetItem(name.c_str())) shader->m_uniformMap.AddItem(++next, name.c_str());
    }
  }
  shader->m_iFlags = flags;
  return shader;
}

// For shaders whose texts do not matter: the same name serves both stages, and the empty texts
// mean no lighting, fog or sprite flags and an empty uniform map. The extra arguments go only to
// the log.
template <class... Args>
ZYRShader* RecordingRenderer::BuildWithoutText(const std::string& name, uint32_t flags, const char* operation,
                                               const Args&... args) {
  Log(operation, args...);
  return Build(name.c_str(), name.c_str(), "", "", flags);
}

ZYRShader* RecordingRenderer::LoadDefaultShaderColor() {
  return BuildWithoutText("Default Color Shader", kBuiltIn, "LoadDefaultShaderColor");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderTexColor() {
  return BuildWithoutText("Default TexColor Shader", kBuiltIn, "LoadDefaultShaderTexColor");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderFont() {
  return BuildWithoutText("Default Font Shader", kBuiltIn, "LoadDefaultShaderFont");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderShadow() {
  return BuildWithoutText("Shadow Shader", kShadowFlags, "LoadDefaultShaderShadow");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderShadowAlpha() {
  return BuildWithoutText("Shadow Alpha Mask Shader", kShadowFlags, "LoadDefaultShaderShadowAlpha");
}
// The bone count is part of the name as well as of the log entry, so shaders for different counts
// can be told apart: 30 gives "Shadow Bone Shader 30".
ZYRShader* RecordingRenderer::LoadDefaultShaderShadowBone(uint32_t boneCount) {
  return BuildWithoutText("Shadow Bone Shader " + std::to_string(boneCount), kShadowFlags,
                          "LoadDefaultShaderShadowBone", boneCount);
}
ZYRShader* RecordingRenderer::LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) {
  return BuildWithoutText("Shadow Bone Alpha Mask Shader " + std::to_string(boneCount), kShadowFlags,
                          "LoadDefaultShaderShadowBoneAlpha", boneCount);
}
ZYRShader* RecordingRenderer::LoadDefaultShader3DParticlesTex() {
  return BuildWithoutText("Default 3D Particles Tex Shader", kBuiltIn, "LoadDefaultShader3DParticlesTex");
}
ZYRShader* RecordingRenderer::LoadDefaultShader3DParticlesColor() {
  return BuildWithoutText("Default 3D Particles Color Shader", kBuiltIn, "LoadDefaultShader3DParticlesColor");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderVideo() {
  return BuildWithoutText("Default Video Shader", kBuiltIn, "LoadDefaultShaderVideo");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderDeviceCamera() {
  return BuildWithoutText("Default Device Camera Shader", kBuiltIn, "LoadDefaultShaderDeviceCamera");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderARAndroid() {
  return BuildWithoutText("Default AR Android Shader", kBuiltIn, "LoadDefaultShaderARAndroid");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderARiOS() {
  return BuildWithoutText("Default AR iOS Shader", kBuiltIn, "LoadDefaultShaderARiOS");
}
ZYRShader* RecordingRenderer::LoadDefaultShaderQuad() {
  return BuildWithoutText("Default Quad Shader", kBuiltIn, "LoadDefaultShaderQuad");
}
// The sky shaders declare the uniforms the sky box sets by name, the sun one two more.
ZYRShader* RecordingRenderer::LoadDefaultShaderSkyBoxSun() {
  Log("LoadDefaultShaderSkyBoxSun");
  // If none of these names is an engine or built-in one, the five sky uniforms get numbers 1 to 5,
  // sunColor 6 and sunSize 7.
  return Build("Default SkyBox Sun Shader", "Default SkyBox Sun Shader", kSkyUniforms,
               "uniform vec3 sunColor;\nuniform vec2 sunSize;\n", kBuiltIn);
}
ZYRShader* RecordingRenderer::LoadDefaultShaderSkyBox() {
  Log("LoadDefaultShaderSkyBox");
  return Build("Default SkyBox Shader", "Default SkyBox Shader", kSkyUniforms, "", kBuiltIn);
}

// The mesh and its features are ignored, so each call gives the same texts. No flags are passed
// in; Build adds the valid flag and, from the two declarations, both lighting flags.
ZYRShader* RecordingRenderer::Make3DShader(cMesh*, const ZYRMeshShaderFeatures&) {
  Log("Make3DShader");
  return Build("Generated 3D Shader", "Generated 3D Shader", kGeneratedVertex, kGeneratedPixel, 0);
}

ZYRShader* RecordingRenderer::Make3DLightingShader(ZYRShader* base, const ZYRLightingSettings&, int sunActive,
                                                   int vertexLights, int pixelLights, int receiveShadow,
                                                   int normalMap) {
  // Logged before the null check, so a refused call is recorded too; Name therefore has to accept
  // a null shader.
  Log("Make3DLightingShader", Name(base), sunActive, vertexLights, pixelLights, receiveShadow, normalMap);
  if (!base) {
    Fail(kRendererNullArgument, "Make3DLightingShader: null base shader");
    return nullptr;
  }
  // The variant is built from the base's own texts, so its uniforms are collected anew. Of the
  // base's flags only kUserShader is handed on.
  ZYRShader* variant = Build("Internal Generated 3D Shader", "Internal Generated 3D Shader",
                             base->m_sVertexSource.GetStr(), base->m_sPixelSource.GetStr(),
                             base->m_iFlags & ZYRShader::kUserShader);
  // Build has just found the same declarations again and set the lighting flags, so they have to
  // be cleared afterwards. The variant is null when a failure was pending.
  if (variant) variant->m_iFlags &= ~uint32_t(ZYRShader::kLightingBase);  // the functions now have bodies
  return variant;
}

ZYRShader* RecordingRenderer::LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                                         const char* pixelName) {
  // A null name is logged as "null", while Build stores it as an empty string.
  Log("LoadShader", vertexName ? vertexName : "null", pixelName ? pixelName : "null");
  return Build(vertexName, pixelName, vertexSource, pixelSource, ZYRShader::kUserShader);
}

// The code words are not looked at and only the vertex size is logged, so the shader has no
// uniforms of its own.
ZYRShader* RecordingRenderer::LoadShaderSPIRV(const uint32_t*, uint32_t vertexSize, const uint32_t*, uint32_t) {
  return BuildWithoutText("SPIR-V Shader", ZYRShader::kUserShader, "LoadShaderSPIRV", vertexSize);
}

void RecordingRenderer::ReloadShader(ZYRShader* shader) { Log("ReloadShader", Name(shader)); }

void RecordingRenderer::DeleteShader(ZYRShader* shader) {
  // The name is asked for before its entry is erased; the other way round, the log could show a
  // different one.
  Log("DeleteShader", Name(shader));
  names_.erase(shader);  // a new shader may take its address
}

void RecordingRenderer::SetShaderConstant(ZYRShader* shader, uint32_t uniformIndex, ZYRShaderConstantValue* value) {
  Log("SetShaderConstant", Name(shader), uniformIndex);
  // Appended without looking for an earlier entry: setting the same index twice leaves two
  // records, in the order of the calls.
  constants_.push_back({shader, uniformIndex, value});
}

}  // namespace zyrtest
