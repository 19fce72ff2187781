// The shader commands: loading shaders under IDs, deleting them and setting their constants.
#include "frame/shadercommands.h"

#include <cstdarg>
#include <memory>

#include "files/cfile.h"
#include "core/registries.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"
#include "zyrshader.h"
#include "core/zyrstring.h"

namespace zyr {

namespace {

// Keeps the shaders that commands load in one registry under non-zero IDs, and finds them there to
// delete them or set their constants. A load checks the renderer and the ID, reads any source
// files, lets the renderer build the shader and registers it only if that worked, so a failed load
// leaves the registry unchanged. The overloads without an ID pick a free one and pass it to the
// overload that takes one.
void ReportError(const char* format, ...) ZYR_PRINTF_FORMAT(1, 2);
void ReportError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZYRString message;
  message.FormatV(format, args);
  // Closed before Error is called, because Error can throw in error mode 2.
  va_end(args);
  Error(message.GetStr());
}

// The renderer that is to build a shader under the ID, or null after reporting why it cannot.
Renderer* RendererForNewShader(uint32_t id, const char* kind) {
  Renderer* renderer = GetRenderer();
  if (!renderer) {
    Error("Cannot load shaders without a renderer");
    return nullptr;
  }
  // 0 is what TakeFreeID returns when no ID is left, so it can never name a shader.
  if (id == 0) {
    ReportError("Failed to load %s %u, ID must be greater than 0", kind, id);
    return nullptr;
  }
  // A taken ID is refused and its shader kept; to replace a shader, delete it first.
  if (shaderRegistry.GetItem(id)) {
    ReportError("Failed to load %s %u - ID already exists", kind, id);
    return nullptr;
  }
  return renderer;
}

// Does not enter the ID in the registry; that happens in Register once the shader is built.
uint32_t TakeFreeID(const char* kind) {
  const uint32_t id = shaderRegistry.GetFreeID(cIdRegistry<ZYRShader>::kMaxID);
  if (!id) ReportError("Failed to load %s - No free IDs found", kind);
  return id;
}

// The whole file followed by a 0 byte; null, after the report, when the file does not open.
std::unique_ptr<char[]> ReadShaderFile(const char* path, const char* stage) {
  cFile file;
  if (!file.OpenToRead(path)) {
    ReportError("Failed to open %s shader file \"%s\" for reading", stage, path ? path : "");
    return nullptr;
  }
  const uint32_t size = file.GetSize();
  // Widened before the addition, since the largest 32-bit size plus 1 would wrap to 0.
  std::unique_ptr<char[]> text(new char[size_t(size) + 1]);
  const int read = file.ReadData(text.get(), size);
  // The 0 goes after the bytes really read, not after the file size: if 60 of 100 bytes arrive, it
  // lands at index 60. An empty file or a failed read gives an empty text, not null, and the load
  // carries on with it.
  text[read > 0 ? size_t(read) : 0] = 0;
  return text;
}

// A shader that the renderer could not build has been reported by it and leaves the ID free.
void Register(uint32_t id, ZYRShader* shader) {
  if (shader) shaderRegistry.AddItem(shader, id);
}

// Callers skip the setting on null, as the error has already been reported.
ZYRShader* ShaderForConstant(uint32_t id) {
  ZYRShader* shader = shaderRegistry.GetItem(id);
  if (!shader) ReportError("Failed to set constant for shader %u - shader does not exist", id);
  return shader;
}

// The type says how many of the four values count; the narrower commands fill the rest with 0, so
// a vec2 of 3 and 4 arrives as 3, 4, 0, 0.
void SetArrayElement(uint32_t id, const char* name, uint32_t index, uint8_t type, float x, float y, float z,
                     float w) {
  if (ZYRShader* shader = ShaderForConstant(id))
    shader->SetConstantArrayByName(name, index, type, x, y, z, w);
}

}  // namespace

// Both files are read before the renderer is asked for anything, so a missing pixel file means no
// build is started.
void LoadShader(uint32_t shaderID, const char* vertexFile, const char* pixelFile) {
  Renderer* renderer = RendererForNewShader(shaderID, "shader");
  if (!renderer) return;
  const std::unique_ptr<char[]> vertexText = ReadShaderFile(vertexFile, "vertex");
  if (!vertexText) return;
  const std::unique_ptr<char[]> pixelText = ReadShaderFile(pixelFile, "pixel");
  if (!pixelText) return;
  // The texts are freed when this function returns, so a renderer that needs the source later must
  // have its own copy.
  Register(shaderID, renderer->LoadShader(vertexText.get(), pixelText.get(), vertexFile, pixelFile));
}

// Returns 0 only when no ID is free. The ID also comes back when the load itself fails after
// reporting, so GetShaderExists is the way to tell whether a shader stands behind it.
uint32_t LoadShader(const char* vertexFile, const char* pixelFile) {
  const uint32_t id = TakeFreeID("shader");
  if (id) LoadShader(id, vertexFile, pixelFile);
  return id;
}

void LoadShaderFromString(uint32_t shaderID, const char* vertexText, const char* pixelText) {
  Renderer* renderer = RendererForNewShader(shaderID, "shader");
  if (!renderer) return;
  // With no files to name, a fixed label takes the place of both paths.
  Register(shaderID, renderer->LoadShader(vertexText, pixelText, "User String", "User String"));
}

uint32_t LoadShaderFromString(const char* vertexText, const char* pixelText) {
  const uint32_t id = TakeFreeID("shader");
  if (id) LoadShaderFromString(id, vertexText, pixelText);
  return id;
}

void LoadFullScreenShader(uint32_t shaderID, const char* pixelFile) {
  Renderer* renderer = RendererForNewShader(shaderID, "full screen shader");
  if (!renderer) return;
  const std::unique_ptr<char[]> pixelText = ReadShaderFile(pixelFile, "pixel");
  if (!pixelText) return;
  // The vertex half comes from the renderer, so the pixel file has to match the outputs of that
  // renderer's quad shader.
  Register(shaderID, renderer->LoadShader(renderer->GetQuadVertexShaderSource(), pixelText.get(),
                                          "Default Fullscreen Shader", pixelFile));
}

uint32_t LoadFullScreenShader(const char* pixelFile) {
  const uint32_t id = TakeFreeID("full screen shader");
  if (id) LoadFullScreenShader(id, pixelFile);
  return id;
}

void LoadSpriteShader(uint32_t shaderID, const char* pixelFile) {
  Renderer* renderer = RendererForNewShader(shaderID, "sprite shader");
  if (!renderer) return;
  const std::unique_ptr<char[]> pixelText = ReadShaderFile(pixelFile, "pixel");
  if (!pixelText) return;
  // Same path as the full screen shader, but paired with the renderer's sprite vertex source.
  Register(shaderID, renderer->LoadShader(renderer->GetSpriteVertexShaderSource(), pixelText.get(),
                                          "Default Sprite Shader", pixelFile));
}

uint32_t LoadSpriteShader(const char* pixelFile) {
  const uint32_t id = TakeFreeID("sprite shader");
  if (id) LoadSpriteShader(id, pixelFile);
  return id;
}

// The ID is free for a new shader at once; when the object itself goes is left to
// DeleteWhenUnused. An unknown ID is ignored without an error.
void DeleteShader(uint32_t shaderID) {
  if (ZYRShader* shader = shaderRegistry.RemoveItem(shaderID)) shader->DeleteWhenUnused();
}

void DeleteAllCommandShaders() {
  // The entries stay in place during the walk, because the registry holds the walk's position, and
  // are dropped together afterwards.
  for (ZYRShader* shader = shaderRegistry.GetFirst(); shader; shader = shaderRegistry.GetNext())
    shader->DeleteWhenUnused();
  shaderRegistry.ClearAll();
}

int GetShaderExists(uint32_t shaderID) { return shaderRegistry.GetItem(shaderID) ? 1 : 0; }

void SetShaderConstantByName(uint32_t shaderID, const char* name, float x, float y, float z, float w) {
  if (ZYRShader* shader = ShaderForConstant(shaderID)) shader->SetConstantByName(name, x, y, z, w);
}

// Sends the same vec4 element as SetShaderConstantArrayVec4ByName.
void SetShaderConstantArrayByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y,
                                  float z, float w) {
  SetArrayElement(shaderID, name, index, ZYRShaderConstantValue::kTypeVec4, x, y, z, w);
}

void SetShaderConstantArrayFloatByName(uint32_t shaderID, const char* name, uint32_t index, float x) {
  SetArrayElement(shaderID, name, index, ZYRShaderConstantValue::kTypeFloat, x, 0, 0, 0);
}

void SetShaderConstantArrayVec2ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y) {
  SetArrayElement(shaderID, name, index, ZYRShaderConstantValue::kTypeVec2, x, y, 0, 0);
}

void SetShaderConstantArrayVec3ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y,
                                      float z) {
  SetArrayElement(shaderID, name, index, ZYRShaderConstantValue::kTypeVec3, x, y, z, 0);
}

void SetShaderConstantArrayVec4ByName(uint32_t shaderID, const char* name, uint32_t index, float x, float y,
                                      float z, float w) {
  SetArrayElement(shaderID, name, index, ZYRShaderConstantValue::kTypeVec4, x, y, z, w);
}

// The mode is stored in the renderer, so a call made before one exists has no effect and is not
// remembered.
void SetShaderErrorMode(int mode) {
  if (Renderer* renderer = GetRenderer()) renderer->shaderErrorMode = mode;
}

}  // namespace zyr
