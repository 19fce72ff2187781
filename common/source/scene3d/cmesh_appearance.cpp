// A mesh's shader, images per texture stage and UV transforms, and the drawing state that copies
// take over and the destructor releases.
#include <cstring>

#include "images/cimage.h"
#include "renderer.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "shaderconstants.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// The mesh holds one reference to its base shader. Setting the same shader again returns early and
// leaves the count alone. finalShader is not touched here; ChooseShader settles it at the next
// draw.
void cMesh::SetShader(ZYRShader* shader) {
  if (shader == baseShader) return;
  if (shader) shader->AddRef();
  if (baseShader) baseShader->Release();
  baseShader = shader;
}

void cMesh::SetImage(cImage* image, uint32_t stage) {
  if (stage >= kTextureStages) return;
  if (stage == 1) flags &= ~kLightMap;
  // IsNormalMapped needs both an image and this flag, so without the flag the image in stage 2 is
  // an ordinary texture.
  if (stage == 2) flags &= ~kNormalMap;
  images.SetItem(stage, image);
}

// Meshes hold images without owning them, so a deleted image has to be taken out of every stage of
// every listed object's meshes, or a later draw would read a dangling pointer. The search does not
// stop at a match, since one image may fill several stages. Going through SetImage also drops the
// light-map or normal-map role of stages 1 and 2.
void ImageDeletedForMeshes(cImage* image) {
  for (cObject3D* object = cObject3D::GetFirstObject(); object; object = object->GetNextObject())
    for (uint32_t m = 0; m < object->GetNumMeshes(); ++m) {
      cMesh& mesh = *object->GetMesh(m);
      for (uint32_t stage = 0; stage < cMesh::kTextureStages; ++stage)
        if (mesh.GetImage(stage) == image) mesh.SetImage(nullptr, stage);
    }
}

// Stores the image directly, because SetImage on stage 1 would clear the flag just set.
// SetNormalMap does the same for stage 2.
void cMesh::SetLightMap(cImage* image) {
  flags |= kLightMap;
  images.SetItem(1, image);
}

void cMesh::SetNormalMap(cImage* image) {
  flags |= kNormalMap;
  images.SetItem(2, image);
}

void cMesh::SetNormalMapScale(float u, float v) {
  normalMapScaleU = u;
  normalMapScaleV = v;
}

// Creates the stage's transform on first use, with offset 0 and scale 1, so setting only an offset
// leaves the scale neutral. The callers have already checked the stage. The flag records that the
// uniforms no longer match the transforms.
cUVTransform* cMesh::UVTransformOf(uint32_t stage) {
  cUVTransform* transform = uvTransforms.GetItem(stage);
  if (!transform) {
    transform = new cUVTransform;
    uvTransforms.SetItem(stage, transform);
  }
  flags |= kUVTransformsChanged;
  return transform;
}

void cMesh::SetUVOffset(uint32_t stage, float u, float v) {
  if (stage >= kTextureStages) return;
  cUVTransform* transform = UVTransformOf(stage);
  transform->offsetU = u;
  transform->offsetV = v;
}

void cMesh::SetUVScale(uint32_t stage, float u, float v) {
  if (stage >= kTextureStages) return;
  cUVTransform* transform = UVTransformOf(stage);
  transform->scaleU = u;
  transform->scaleV = v;
}

// Brings the constants in line with the transforms: a stage with a transform gets a constant, made
// once and then reused, and a stage without one has none.
void cMesh::UpdateUVBounds() {
  // Only stages 0-7 have a uniform; the transforms of higher stages are kept but bind nowhere.
  for (uint32_t stage = 0; stage < kUVBoundsStages; ++stage) {
    const cUVTransform* transform = uvTransforms.GetItem(stage);
    ZYRShaderConstantValue* constant = uvBoundsConstants.GetItem(stage);
    if (!transform) {
      delete constant;
      uvBoundsConstants.SetItem(stage, nullptr);
      continue;
    }
    if (!constant) {
      constant = new ZYRShaderConstantValue;
      // Relies on the eight uniform keys being consecutive: stage 3 uses kUniformUVBounds0 + 3.
      constant->SetKeyIndex(kUniformUVBounds0 + stage);
      uvBoundsConstants.SetItem(stage, constant);
    }
    // Scale comes first, then offset. Scale (2, 2) with offset (0.5, 0) is sent as (2, 2, 0.5, 0),
    // which maps u = 0.25 to 1.
    constant->SetVector4(transform->scaleU, transform->scaleV, transform->offsetU, transform->offsetV);
  }
  flags &= ~kUVTransformsChanged;
}

// Expects a newly constructed mesh, as it overwrites pointers without freeing them. Images and
// lights are shared by pointer, the base shader gains a reference, and constants and UV transforms
// are duplicated because each mesh deletes its own.
void cMesh::CopyDrawingState(const cMesh& other) {
  // Written to the array directly, because SetImage would clear the light-map and normal-map flags
  // that the copy constructor has already taken over.
  for (int32_t stage = 0; stage <= other.images.GetHighestUsed(); ++stage)
    images.SetItem(uint32_t(stage), other.images.GetItem(uint32_t(stage)));
  SetShader(other.baseShader);
  normalScaleConstant = CloneOrNull(other.normalScaleConstant);
  vsLightPosConstant = CloneOrNull(other.vsLightPosConstant);
  vsLightColorConstant = CloneOrNull(other.vsLightColorConstant);
  psLightPosConstant = CloneOrNull(other.psLightPosConstant);
  psLightColorConstant = CloneOrNull(other.psLightColorConstant);
  vertexLightCount = other.vertexLightCount;
  pixelLightCount = other.pixelLightCount;
  std::memcpy(vertexLights, other.vertexLights, sizeof(vertexLights));
  std::memcpy(pixelLights, other.pixelLights, sizeof(pixelLights));
  for (int32_t stage = 0; stage <= other.uvTransforms.GetHighestUsed(); ++stage) {
    if (const cUVTransform* transform = other.uvTransforms.GetItem(uint32_t(stage)))
      uvTransforms.SetItem(uint32_t(stage), new cUVTransform(*transform));
  }
  for (int32_t stage = 0; stage <= other.uvBoundsConstants.GetHighestUsed(); ++stage)
    uvBoundsConstants.SetItem(uint32_t(stage), CloneOrNull(other.uvBoundsConstants.GetItem(uint32_t(stage))));
}

// Runs once, from the destructor: the deleted constants and transforms are not reset to null
// afterwards.
void cMesh::DeleteDrawingState() {
  // Pipelines and bindings can only be freed through the renderer; when there is none, the handles
  // are simply forgotten.
  if (Renderer* renderer = GetRenderer()) {
    if (pipeline) renderer->DeletePipeline(pipeline);
    if (shadowPipeline) renderer->DeletePipeline(shadowPipeline);
    if (constantBinding) renderer->DeleteShaderConstants(constantBinding);
    if (shadowConstantBinding) renderer->DeleteShaderConstants(shadowConstantBinding);
  }
  pipeline = shadowPipeline = nullptr;
  constantBinding = shadowConstantBinding = nullptr;
  delete normalScaleConstant;
  delete vsLightPosConstant;
  delete vsLightColorConstant;
  delete psLightPosConstant;
  delete psLightColorConstant;
  for (int32_t stage = 0; stage <= uvTransforms.GetHighestUsed(); ++stage) delete uvTransforms.GetItem(uint32_t(stage));
  for (int32_t stage = 0; stage <= uvBoundsConstants.GetHighestUsed(); ++stage)
    delete uvBoundsConstants.GetItem(uint32_t(stage));
  // The shaders' references go back, so that a deleted shader is not kept alive by a mesh that is gone.
  if (finalShader) finalShader->Release();
  // The final shader may be the base shader itself. Each pointer holds its own reference, so both
  // are released even then.
  if (baseShader) baseShader->Release();
}

}  // namespace zyr
