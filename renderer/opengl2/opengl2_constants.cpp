// Constant binding: the draw's images go to the units its shader samples, each uniform slot
// chooses its value (the draw's list, the per-object list, the camera, the products computed
// here, or its default), and a value is uploaded only when its address or change counter moved.
#include <algorithm>
#include <cstring>

#include "core/apperrors.h"
#include "core/carray.h"
#include "core/csparsearray.h"
#include "opengl2_shaders.h"
#include "rendererinputs.h"
#include "shaderconstants.h"
#include "core/zyrmatrix.h"

namespace zyr {

namespace {

using Value = ZYRShaderConstantValue;

// Gives null for an index out of range or a built-in the program does not use. Choose and
// SetWorldProduct accept null, so callers need no check of their own.
OpenGL2Uniform* BuiltinSlot(OpenGL2ShaderData* data, uint32_t index) {
  if (index >= kOpenGL2BuiltinUniforms || data->builtinSlots[index] == kOpenGL2NoUniform) return nullptr;
  return &data->uniforms[data->builtinSlots[index]];
}

// A slot that the bind has not set yet takes the value.
void Choose(OpenGL2Uniform* slot, Value* value) {
  // The first value chosen in a bind wins, which makes the order of calls in BindShaderConstants
  // the order of priority.
  if (!slot || !value || (slot->flags & OpenGL2Uniform::kSetThisBind)) return;
  slot->flags |= OpenGL2Uniform::kSetThisBind;
  // The same address needs no upload mark here; a change in its contents is found later by
  // UploadChanged through the change counter.
  if (slot->currentValue == value) return;
  slot->currentValue = value;
  slot->flags |= OpenGL2Uniform::kMustUpload;
}

void BindImages(OpenGL2Renderer& r, OpenGL2ShaderData* data, const cSparseArray<cImage>* images) {
  // Without a list the highest unit is -1, so the first loop does nothing and the second one
  // starts at unit 0.
  const int32_t highest = images ? images->GetHighestUsed() : -1;
  for (int32_t unit = 0; unit <= std::min(highest, int32_t(kOpenGL2TextureUnits) - 1); ++unit) {
    cImage* image = images->GetItem(uint32_t(unit));
    if (!image || data->samplerLocations[unit] == kOpenGL2NoSampler) continue;
    r.BindImage(static_cast<OpenGL2Image*>(GetImageRendererImage(image)), uint32_t(unit));
    Choose(BuiltinSlot(data, kUniformTextureBounds0 + uint32_t(unit)), GetImageTextureBounds(image));
  }
  // Sampled units above the list's highest are emptied, so an image from an earlier draw does not
  // show through. With a highest unit of 1, this covers unit 2 upwards.
  for (int32_t unit = highest + 1; unit < int32_t(kOpenGL2TextureUnits); ++unit)
    if (data->samplerLocations[unit] != kOpenGL2NoSampler) r.BindImage(nullptr, uint32_t(unit));
}

// Finds the uniform a value is meant for, by built-in index, by direct uniform index or by name.
// The name map holds the index plus one, so an absent name wraps to 4294967295 and fails the range
// check below, just as a direct index too large for this shader does.
OpenGL2Uniform* SlotOf(const ZYRShader* shader, OpenGL2ShaderData* data, const Value* value) {
  uint32_t index = 0;
  switch (value->GetKeyKind()) {
    case Value::kKeyIndex: return BuiltinSlot(data, value->GetKeyIndex());
    case Value::kKeyUniform: index = value->GetKeyIndex(); break;
    default: index = shader->m_uniformMap.GetItem(value->GetKeyName()) - 1; break;  // absent: 0 - 1
  }
  return index < data->uniformCount ? &data->uniforms[index] : nullptr;
}

// Returns the first "zyr_World" value of the list when world is still null.
const Value* ChooseFromList(const ZYRShader* shader, OpenGL2ShaderData* data, const cArray<Value>* list,
                            const Value* world) {
  if (!list) return world;
  for (uint32_t i = 0; i < list->GetCount(); ++i) {
    Value* value = list->GetItem(i);
    if (!value) continue;
    // The world matrix is remembered even when the shader has no slot for it, because the products
    // with the camera and the shadow projection still need it.
    if (!world && value->GetKeyKind() == Value::kKeyIndex && value->GetKeyIndex() == kUniformWorld) world = value;
    Choose(SlotOf(shader, data, value), value);
  }
  return world;
}

// Runs after both lists, so a view or projection supplied by the draw or the object keeps its
// slot.
void ChooseCameraValues(OpenGL2ShaderData* data, const CameraShaderConstants& camera) {
  Choose(BuiltinSlot(data, kUniformView), camera.view);
  Choose(BuiltinSlot(data, kUniformProj), camera.proj);
  Choose(BuiltinSlot(data, kUniformViewProj), camera.viewProj);
  Choose(BuiltinSlot(data, kUniformCameraPos), camera.position);
}

// Stores world x projection in the slot's default value, made once per slot when it has none.
void SetWorldProduct(OpenGL2Uniform* slot, const Value* world, const Value* projection) {
  // A product supplied ready-made in a list wins over the computed one, and without a world matrix
  // the slot keeps its default.
  if (!slot || (slot->flags & OpenGL2Uniform::kSetThisBind) || !world || !projection) return;
  // Both copies below read 16 floats, so a shorter value must not get past this point.
  if (world->GetStorageFloats() < 16 || projection->GetStorageFloats() < 16) return;
  if (!slot->defaultValue) {
    // The flag records that the slot made this value itself, as opposed to a default it was given.
    slot->defaultValue = new Value;
    slot->flags |= OpenGL2Uniform::kOwnsDefault;
  }
  ZYRMatrix4 product, right;
  std::memcpy(product.mat, world->GetValues(), sizeof(product.mat));
  std::memcpy(right.mat, projection->GetValues(), sizeof(right.mat));
  product.Mult(right);
  // The slot is deliberately left unset for this bind: UploadChanged then falls back to the
  // default, which is now the product.
  slot->defaultValue->SetMatrix4(product.mat);
}

void Upload(const OpenGL2Functions& gl, const OpenGL2Uniform& slot, const Value& value) {
  const uint32_t floats = Value::FloatsOfType(slot.type);
  if (!floats) return;
  // An array of 10 vec4 that stores 24 floats sends 24 / 4 = 6 elements. A single vec4 aimed at a
  // mat4 gives 4 / 16 = 0, and nothing is sent.
  uint32_t count = value.IsArray() ? static_cast<const ZYRShaderConstantArray&>(value).GetElementCount() : 1;
  // A value holding fewer floats than the uniform reads goes up only as far as it reaches.
  count = std::min(count, value.GetStorageFloats() / floats);
  if (!count) return;
  const GLint location = GLint(slot.location);
  const GLsizei n = GLsizei(count);
  const float* v = value.GetValues();
  switch (slot.type) {
    case Value::kTypeFloat: return gl.glUniform1fv(location, n, v);
    case Value::kTypeVec2: return gl.glUniform2fv(location, n, v);
    case Value::kTypeVec3: return gl.glUniform3fv(location, n, v);
    case Value::kTypeVec4: return gl.glUniform4fv(location, n, v);
    // GL_FALSE sends matrices untransposed, so their floats must already lie column by column as
    // OpenGL reads them.
    case Value::kTypeMat2: return gl.glUniformMatrix2fv(location, n, GL_FALSE, v);
    case Value::kTypeMat3: return gl.glUniformMatrix3fv(location, n, GL_FALSE, v);
    default: return gl.glUniformMatrix4fv(location, n, GL_FALSE, v);
  }
}

void UploadChanged(const OpenGL2Functions& gl, OpenGL2ShaderData* data) {
  for (uint32_t i = 0; i < data->uniformCount; ++i) {
    OpenGL2Uniform& slot = data->uniforms[i];
    // A slot nobody chose returns to its default, otherwise it would keep the value of the
    // shader's previous draw.
    if (!(slot.flags & OpenGL2Uniform::kSetThisBind) && slot.currentValue != slot.defaultValue) {
      slot.currentValue = slot.defaultValue;
      slot.flags |= OpenGL2Uniform::kMustUpload;
    }
    const Value* value = slot.currentValue;
    if (!value) continue;
    // An unmarked slot is skipped while the counter stands still: uploaded at 7 and still at 7
    // sends nothing, at 8 it goes up again.
    if (!(slot.flags & OpenGL2Uniform::kMustUpload) && value->GetChangeCounter() == slot.uploadedCounter) continue;
    slot.uploadedCounter = value->GetChangeCounter();
    slot.flags &= ~OpenGL2Uniform::kMustUpload;
    Upload(gl, slot, *value);
  }
}

}  // namespace

// Priority runs from the draw's constants over the object's constants to the camera, and defaults
// fill the rest. Uploading comes last, when each slot's value is settled. The binding parameter is
// unused, as the state lives in the shader's own data.
int OpenGL2Renderer::BindShaderConstants(void*, ZYRShader* shader, cArray<ZYRShaderConstantValue>* constants,
                                         cArray<ZYRShaderConstantValue>* objectConstants,
                                         cSparseArray<cImage>* images, RendererBinding**) {
  OpenGL2ShaderData* data = shader ? GetOpenGL2ShaderData(shader) : nullptr;
  if (!data) return kRendererUnusable;
  // The glUniform calls write to the program in use, so it has to be selected before anything is
  // uploaded.
  UseProgram(data->program);
  const bool resend = shader->m_iFlags & ZYRShader::kResendConstants;
  for (uint32_t i = 0; i < data->uniformCount; ++i) {
    data->uniforms[i].flags &= ~OpenGL2Uniform::kSetThisBind;
    if (resend) data->uniforms[i].flags |= OpenGL2Uniform::kMustUpload;
  }
  BindImages(*this, data, images);
  const Value* world = ChooseFromList(shader, data, constants, nullptr);
  world = ChooseFromList(shader, data, objectConstants, world);

  OpenGL2Uniform* worldViewProj = BuiltinSlot(data, kUniformWorldViewProj);
  // The camera's constants are fetched only when the program reads at least one value that depends
  // on them.
  const bool needsCamera = worldViewProj || BuiltinSlot(data, kUniformView) || BuiltinSlot(data, kUniformProj) ||
                           BuiltinSlot(data, kUniformViewProj) || BuiltinSlot(data, kUniformCameraPos);
  if (needsCamera) {
    const CameraShaderConstants camera = GetCurrentCameraShaderConstants();
    ChooseCameraValues(data, camera);
    SetWorldProduct(worldViewProj, world, camera.viewProj);
  }
  // This product needs no camera, only the engine's shadow projection, so it stays outside the
  // block above.
  SetWorldProduct(BuiltinSlot(data, kUniformShadowWorldProj), world, &engineConstants.shadowProj);
  UploadChanged(gl, data);

  if (resend) {
    // Sampler uniforms start at 0 after linking, so without this step they would all read unit 0.
    // The unit numbers do not change between draws, hence once per resend is enough.
    for (uint32_t unit = 0; unit < kOpenGL2TextureUnits; ++unit) {
      const uint32_t location = data->samplerLocations[unit];
      if (location != kOpenGL2NoSampler) gl.glUniform1i(GLint(location), GLint(unit));
    }
    shader->m_iFlags &= ~ZYRShader::kResendConstants;
  }
  return kRendererOK;
}

int OpenGL2Renderer::BindShaderConstantUpdates() {
  ReportMessage("Error", __FILE__, __LINE__, "BindShaderConstantUpdates currently not used");
  return 1;
}

// BindShaderConstants creates no binding object, so there is nothing to delete.
int OpenGL2Renderer::DeleteShaderConstants(RendererBinding*) { return kRendererOK; }

}  // namespace zyr
