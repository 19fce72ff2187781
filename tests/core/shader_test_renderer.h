// A recording renderer that also builds shader objects, so that the shader list, its caches and
// the shader commands run without a display, and an error log for the shader tests.
//
// A built shader's uniform map holds every uniform its texts declare that is not a reserved
// name, numbered from 0 in order of declaration; its lighting flags follow the lighting and fog
// functions its texts declare.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "renderer.h"
#include "rendererselect.h"
#include "shaderconstants.h"
#include "support/message_sink.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace shadertest {

using zyr::ZYRShader;
using zyr::ZYRShaderConstantValue;

// One SetShaderConstant call. The pointers are bare and an entry stays after its shader is
// deleted, so compare the addresses rather than read through them.
struct AttachedConstant {
  ZYRShader* shader;
  uint32_t location;
  ZYRShaderConstantValue* value;
};

// One Make3DLightingShader call. It is filled by position from the call's arguments, so the fields
// must keep the order of the parameters: two swapped ints would still compile.
struct LightingRequest {
  ZYRShader* base;
  int sunActive, vertexLights, pixelLights, receiveShadow, normalMap;
};

// Each override calls the recording base first, so the call is in the log even when the build then
// answers null. Every shader comes out of Build, which the default shaders reach through BuiltIn.
class ShaderRenderer : public zyrtest::RecordingRenderer {
 public:
  // The next that many shader-making calls answer null, as a renderer that cannot build does.
  int failures = 0;
  // In call order, with repeated calls kept as separate entries.
  std::vector<AttachedConstant> attached;
  std::vector<LightingRequest> lightingRequests;
  std::vector<ZYRShader*> deleted;

  // The sources come before the names here, but Build takes the names first; all four are plain
  // char pointers, so a mix-up would compile.
  ZYRShader* LoadShader(const char* vertexSource, const char* pixelSource, const char* vertexName,
                        const char* pixelName) override {
    RecordingRenderer::LoadShader(vertexSource, pixelSource, vertexName, pixelName);
    return Build(vertexName, pixelName, vertexSource, pixelSource, ZYRShader::kUserShader);
  }
  ZYRShader* Make3DShader(zyr::cMesh* mesh) override {
    RecordingRenderer::Make3DShader(mesh);
    // The two prototypes are what Build searches for, so the result carries both kVSLighting and
    // kPSLighting. Neither text names ApplyFog, so kApplyFog stays off.
    return Build("Generated 3D Shader", "Generated 3D Shader",
                 "vec3 GetVSLighting( vec3 normal, vec3 pos );\n",
                 "vec3 GetPSLighting( vec3 normal, vec3 pos );\n", 0);
  }
  ZYRShader* Make3DLightingShader(ZYRShader* base, int sunActive, int vertexLights, int pixelLights,
                                  int receiveShadow, int normalMap) override {
    RecordingRenderer::Make3DLightingShader(base, sunActive, vertexLights, pixelLights, receiveShadow,
                                            normalMap);
    // Logged before the build, so a request that answers null through failures still counts.
    lightingRequests.push_back({base, sunActive, vertexLights, pixelLights, receiveShadow, normalMap});
    // The variant copies the base's texts, so Build gives its uniforms the same numbers. Of the
    // base's flags only kUserShader is handed on; the others are worked out again.
    ZYRShader* variant =
        Build("Internal Generated 3D Shader", "Internal Generated 3D Shader", base->m_sVertexSource.GetStr(),
              base->m_sPixelSource.GetStr(), base->m_iFlags & ZYRShader::kUserShader);
    // Build finds the function names in the copied texts and sets the lighting flags again, so
    // they are cleared afterwards. The variant is null when failures was above 0.
    if (variant) variant->m_iFlags &= ~uint32_t(ZYRShader::kLightingBase);  // the functions now have bodies
    return variant;
  }
  ZYRShader* LoadDefaultShaderColor() override {
    RecordingRenderer::LoadDefaultShaderColor();
    return BuiltIn("Default Color Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShaderTexColor() override {
    RecordingRenderer::LoadDefaultShaderTexColor();
    return BuiltIn("Default TexColor Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShaderFont() override {
    RecordingRenderer::LoadDefaultShaderFont();
    return BuiltIn("Default Font Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShaderQuad() override {
    RecordingRenderer::LoadDefaultShaderQuad();
    return BuiltIn("Default Quad Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShader3DParticlesTex() override {
    RecordingRenderer::LoadDefaultShader3DParticlesTex();
    return BuiltIn("Default 3D Particles Tex Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShader3DParticlesColor() override {
    RecordingRenderer::LoadDefaultShader3DParticlesColor();
    return BuiltIn("Default 3D Particles Color Shader", ZYRShader::kBuiltIn);
  }
  ZYRShader* LoadDefaultShaderShadow() override {
    RecordingRenderer::LoadDefaultShaderShadow();
    return BuiltIn("Shadow Shader", kShadowFlags);
  }
  ZYRShader* LoadDefaultShaderShadowAlpha() override {
    RecordingRenderer::LoadDefaultShaderShadowAlpha();
    return BuiltIn("Shadow Alpha Mask Shader", kShadowFlags);
  }
  ZYRShader* LoadDefaultShaderShadowBone(uint32_t boneCount) override {
    RecordingRenderer::LoadDefaultShaderShadowBone(boneCount);
    // The count becomes part of the name, so that shaders for different counts can be told apart:
    // 12 gives "Shadow Bone Shader 12".
    return BuiltIn("Shadow Bone Shader " + std::to_string(boneCount), kShadowFlags);
  }
  ZYRShader* LoadDefaultShaderShadowBoneAlpha(uint32_t boneCount) override {
    RecordingRenderer::LoadDefaultShaderShadowBoneAlpha(boneCount);
    return BuiltIn("Shadow Bone Alpha Mask Shader " + std::to_string(boneCount), kShadowFlags);
  }
  void SetShaderConstant(ZYRShader* shader, uint32_t location, ZYRShaderConstantValue* value) override {
    RecordingRenderer::SetShaderConstant(shader, location, value);
    attached.push_back({shader, location, value});
  }
  void DeleteShader(ZYRShader* shader) override {
    RecordingRenderer::DeleteShader(shader);
    deleted.push_back(shader);
  }

 private:
  // Shadow shaders count as user shaders as well as built-in ones; the other default shaders carry
  // kBuiltIn alone.
  static constexpr uint32_t kShadowFlags = ZYRShader::kBuiltIn | ZYRShader::kUserShader;

  // The texts are empty, so a default shader has no uniforms and no lighting or fog flags; only
  // its name and the given flags mark it.
  ZYRShader* BuiltIn(const std::string& name, uint32_t flags) {
    return Build(name.c_str(), name.c_str(), "", "", flags);
  }

  ZYRShader* Build(const char* vertexName, const char* pixelName, const char* vertexSource,
                   const char* pixelSource, uint32_t flags) {
    // Counted down before anything is allocated and shared by all the shader-making calls: with
    // failures at 2 the next two answer null and the third builds.
    if (failures > 0) {
      --failures;
      return nullptr;
    }
    auto* shader = new ZYRShader;
    // A null name or text is stored as an empty string.
    shader->m_sVertexName.SetStr(vertexName ? vertexName : "");
    shader->m_sPixelName.SetStr(pixelName ? pixelName : "");
    shader->m_sVertexSource.SetStr(vertexSource ? vertexSource : "");
    shader->m_sPixelSource.SetStr(pixelSource ? pixelSource : "");
    const std::string vertex = shader->m_sVertexSource.GetStr(), pixel = shader->m_sPixelSource.GetStr();
    shader->m_iFlags = flags | ZYRShader::kValid;
    // A plain text search, so a call or a body counts as much as a prototype, but a space before
    // the bracket would not match.
    if (vertex.find("GetVSLighting(") != std::string::npos) shader->m_iFlags |= ZYRShader::kVSLighting;
    if (pixel.find("GetPSLighting(") != std::string::npos) shader->m_iFlags |= ZYRShader::kPSLighting;
    if (pixel.find("ApplyFog(") != std::string::npos) shader->m_iFlags |= ZYRShader::kApplyFog;
    uint32_t next = 0;
    // The braces copy both texts into a list that lives as long as the loop, which the regex
    // iterators need. The vertex text goes first and the counter runs on into the pixel text.
    for (const std::string& text : {vertex, pixel}) {
      // Captures the second word after "uniform": "uniform vec4 bones[20];" gives "bones", without
      // the array size.
      static const std::regex kUniform(R"(uniform\s+\w+\s+(\w+))");
      for (std::sregex_iterator it(text.begin(), text.end(), kUniform), end; it != end; ++it) {
        const std::string name = (*it)[1];
        // Reserved names are skipped before the counter moves, so they leave no gap in the
        // numbers.
        if (zyr::FindEngineConstant(name.c_str()) || zyr::FindBuiltinUniform(name.c_str()) >= 0) continue;
        // The map answers 0 for a missing name, so each number is stored plus one. With a and b in
        // the vertex text and b and c in the pixel text, a, b and c are stored as 1, 2 and 3, and
        // the second b keeps its first number.
        if (!shader->m_uniformMap.GetItem(name.c_str())) shader->m_uniformMap.AddItem(++next, name.c_str());
      }
    }
    return shader;
  }
};

// Installs a ShaderRenderer as the engine's renderer for the life of the object; at its end
// every shader is deleted before the renderer goes.
class InstalledShaderRenderer {
 public:
  InstalledShaderRenderer() {
    // The factories are swapped only while the renderer is chosen and put back at once, so a later
    // choice does not make a ShaderRenderer through them.
    const zyr::RendererFactories previous =
        zyr::SetRendererFactories({nullptr, []() -> zyr::Renderer* { return new ShaderRenderer; }});
    zyr::ChooseRenderer(2);
    zyr::SetRendererFactories(previous);
    // The cast is unchecked and holds only because the factory above makes a ShaderRenderer.
    renderer_ = static_cast<ShaderRenderer*>(zyr::GetRenderer());
  }
  ~InstalledShaderRenderer() {
    ZYRShader::DeleteAll();
    zyr::DeleteRenderer();
  }
  // A copy would delete the shaders and the renderer a second time.
  InstalledShaderRenderer(const InstalledShaderRenderer&) = delete;
  InstalledShaderRenderer& operator=(const InstalledShaderRenderer&) = delete;

  ShaderRenderer* operator->() const { return renderer_; }

 private:
  // Not owned through this pointer: DeleteRenderer ends the object.
  ShaderRenderer* renderer_;
};

// Collects the reported errors in error mode 1 for the life of the object.
class ErrorLog {
 public:
  ErrorLog() {
    // The list is static and outlives each log, so the messages of an earlier one are dropped
    // here.
    Messages().clear();
    zyr::SetErrorMode(1);
    // The callback is a plain function pointer and can capture nothing, which is why the messages
    // are static. Each text is copied into a string as it arrives.
    zyr::SetErrorCallback([](const char* message) { Messages().push_back(message); });
  }
  // Takes away the callback only: error mode 1 and the collected messages stay.
  ~ErrorLog() { zyr::SetErrorCallback(nullptr); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  // Made before the constructor's body and destroyed after the destructor's, so it is there for as
  // long as the callback is set.
  zyrtest::MessageSink sink_;
};

// The shaders of the global list, head first.
inline std::vector<ZYRShader*> ShaderList() {
  std::vector<ZYRShader*> list;
  for (ZYRShader* shader = ZYRShader::GetFirst(); shader; shader = shader->GetNext()) list.push_back(shader);
  return list;
}

// Compares addresses without reading through the argument, so it can be asked about a shader that
// is already deleted.
inline bool InList(const ZYRShader* shader) {
  for (ZYRShader* listed = ZYRShader::GetFirst(); listed; listed = listed->GetNext())
    if (listed == shader) return true;
  return false;
}

}  // namespace shadertest
