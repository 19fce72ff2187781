// Drawing a mesh and its shadow through the drawing contract (BindPipeline, BindShaderConstants,
// DrawVertices), and the frustum tests that let the object layer skip it.
#include <algorithm>

#include "frame/clipspace.h"
#include "renderer.h"
#include "scene3d/ccamera.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/cpointlight.h"
#include "scene3d/shadowsettings.h"
#include "scene3d/skeleton3d.h"
#include "shaderconstants.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

namespace {

// The chosen lights as two vec4 arrays (position and radius squared; colour and 0), made when
// missing; deleted when no light was chosen.
void SetLightConstants(ZYRShaderConstantArray*& position, ZYRShaderConstantArray*& color, cPointLight* const* lights,
                       uint32_t count, uint32_t positionKey, uint32_t colorKey) {
  // Deleting the pair leaves both pointers null, which is how Draw knows to keep them out of its
  // constant list.
  if (count == 0) {
    delete position;
    delete color;
    position = color = nullptr;
    return;
  }
  // The two arrays are made and deleted as a pair, so testing position answers for color as well.
  if (!position) {
    position = new ZYRShaderConstantArray;
    position->SetKeyIndex(positionKey);
    color = new ZYRShaderConstantArray;
    color->SetKeyIndex(colorKey);
  }
  // The vertex limit sizes the buffers for both kinds of light, as the pixel limit is the smaller
  // one. A larger count would write past their end.
  float positions[cMesh::kMaxVertexLights * 4], colors[cMesh::kMaxVertexLights * 4];
  for (uint32_t i = 0; i < count; ++i) {
    const cPointLight& light = *lights[i];
    const float p[4] = {light.x, light.y, light.z, light.radius * light.radius};
    const float c[4] = {light.red, light.green, light.blue, 0};
    std::copy_n(p, 4, positions + i * 4);
    std::copy_n(c, 4, colors + i * 4);
  }
  // The count is in vec4 values, not floats: three lights fill 12 floats and pass 3.
  position->SetValues(positions, uint16_t(count), ZYRShaderConstantValue::kTypeVec4);
  color->SetValues(colors, uint16_t(count), ZYRShaderConstantValue::kTypeVec4);
}

void DrawAll(Renderer& renderer, const cMesh& source) {
  for (uint32_t i = 0; i < source.vertexBufferCount; ++i)
    if (source.vertexBuffers[i]) renderer.DrawVertices(nullptr, source.vertexBuffers[i], -1);
}

}  // namespace

// A mesh without an object or a current camera counts as out of view. With valid bones the
// object's bones are tested instead of the mesh's box, since the pose moves vertices away from
// where the box was measured.
bool cMesh::IsInView() {
  cCamera* camera = GetCurrentCamera();
  if (!object || !camera) return false;
  if (HasValidBones()) {
    ZYRVector normals[6];
    float distances[6];
    for (uint32_t i = 0; i < 6; ++i) camera->GetFrustumPlane(i, normals[i], distances[i]);
    return object->BonesInPlanes(normals, distances);
  }
  // Each plane is carried into the object's space: the world point p = R (S l) + P is inside
  // when n . p + d >= 0, that is (S (R^-1 n)) . l + (n . P + d) >= 0.
  const ZYRVector& position = object->GetWorldPosition();
  const ZYRQuaternion& rotation = object->GetWorldRotation();
  const ZYRVector& scale = object->GetWorldScale();
  // The conjugate undoes the rotation only for a unit quaternion.
  const ZYRQuaternion inverse(rotation.w, -rotation.x, -rotation.y, -rotation.z);
  for (uint32_t i = 0; i < 6; ++i) {
    ZYRVector normal;
    float distance;
    camera->GetFrustumPlane(i, normal, distance);
    // This needs the world-space normal, so it must come before the two steps that change it. With
    // normal (0, 0, 1), distance -1, position z 5 and scale 2, localDistance is 4 and the normal
    // becomes (0, 0, 2); local z -2 then gives 0, matching its world z of 1.
    const float localDistance = distance + normal.x * position.x + normal.y * position.y + normal.z * position.z;
    normal.Mult(inverse);
    normal = {normal.x * scale.x, normal.y * scale.y, normal.z * scale.z};
    // One plane that rejects the box settles it. A box that passes all six may still miss the
    // frustum near a corner, which costs a needless draw but hides nothing.
    if (!bounds.PlaneSide(normal, localDistance)) return false;
  }
  return true;
}

bool cMesh::IsInShadowView() {
  if (!object) return false;
  // Small meshes are drawn without a test.
  if (vertexCount < kShadowCullVertices) return true;
  ZYRMatrix4 shadowProj;
  // The matrix comes from the engine's shadow constant, so that must hold the current shadow
  // projection before shadows are drawn.
  std::copy_n(engineConstants.shadowProj.GetValues(), 16, shadowProj.mat);
  // The near end of clip depth depends on the graphics API: 0 or -1.
  const float zLow = GetClipSpace().depthZeroToOne ? 0.0f : -1.0f;
  ZYRMatrix4 matrix;
  if (HasValidBones()) {
    const Skeleton3D& skeleton = *object->skeleton;
    // The first bone box that reaches the shadow's clip space is enough; the mesh is skipped only
    // when none does.
    for (uint32_t i = 0; i < skeleton.GetBoneCount(); ++i) {
      Bone3D& bone = *skeleton.GetBone(i);
      matrix.MakeWorld(bone.GetWorldRotation(), bone.GetWorldPosition(), bone.GetWorldScale());
      matrix.Mult(shadowProj);
      if (bone.box.InClipSpace(matrix, zLow, 1)) return true;
    }
    return false;
  }
  matrix.MakeWorld(object->GetWorldRotation(), object->GetWorldPosition(), object->GetWorldScale());
  matrix.Mult(shadowProj);
  return bounds.InClipSpace(matrix, zLow, 1);
}

// The flag tests and culling come first so that a skipped mesh costs no light selection or shader
// choice. SelectLights must precede the light constants below, because it resets and refills the
// lists and counts they are built from.
void cMesh::Draw() {
  Renderer* renderer = GetRenderer();
  if (!renderer || !object || !(object->flags & cObject3D::kVisible) || !(flags & kVisible)) return;
  if (!(object->flags & cObject3D::kNoScreenCulling) && !IsInView()) return;
  SelectLights();
  if (!ChooseShader()) return;

  const uint32_t receives = cObject3D::kLighting | cObject3D::kReceivesShadows;
  // Both flags are needed: an object that receives shadows but is not lit gets no depth images
  // here.
  if ((object->flags & receives) == receives && shadowSettings.mode > 0) {
    images.SetItem(7, shadowSettings.depthImages[0]);
    // The further cascades go downwards from stage 7: cascades 1, 2 and 3 land in stages 6, 5 and
    // 4, replacing whatever images were there.
    if (shadowSettings.mode == 3)
      for (uint32_t cascade = 1; cascade < 4; ++cascade) images.SetItem(7 - cascade, shadowSettings.depthImages[cascade]);
  }

  if (IsNormalMapped()) {
    if (!normalScaleConstant) {
      normalScaleConstant = new ZYRShaderConstantValue;
      normalScaleConstant->SetKeyIndex(kUniformNormalScale);
    }
    normalScaleConstant->SetVector2(normalMapScaleU, normalMapScaleV);
  } else {
    delete normalScaleConstant;
    normalScaleConstant = nullptr;
  }

  // Without lights the light constants are left as they are: the shader has no place for them.
  if (vertexLightCount > 0 || pixelLightCount > 0) {
    // Each kind is handled by its own count, so a mesh with only pixel lights loses its vertex
    // light arrays.
    SetLightConstants(vsLightPosConstant, vsLightColorConstant, vertexLights, vertexLightCount, kUniformVSLightPos,
                      kUniformVSLightColor);
    SetLightConstants(psLightPosConstant, psLightColorConstant, pixelLights, pixelLightCount, kUniformPSLightPos,
                      kUniformPSLightColor);
  }

  // The list is rebuilt on every draw because the constants above can be deleted between draws,
  // and an old entry would then point at freed memory.
  drawConstants.Clear();
  for (ZYRShaderConstantValue* constant : {static_cast<ZYRShaderConstantValue*>(normalScaleConstant),
                                           static_cast<ZYRShaderConstantValue*>(vsLightPosConstant),
                                           static_cast<ZYRShaderConstantValue*>(vsLightColorConstant),
                                           static_cast<ZYRShaderConstantValue*>(psLightPosConstant),
                                           static_cast<ZYRShaderConstantValue*>(psLightColorConstant)})
    if (constant) drawConstants.Add(constant);
  // This must run before the loop, which reads the bounds constants; stages without one are
  // skipped.
  if (flags & kUVTransformsChanged) UpdateUVBounds();
  for (int32_t stage = 0; stage <= uvBoundsConstants.GetHighestUsed(); ++stage)
    if (ZYRShaderConstantValue* constant = uvBoundsConstants.GetItem(uint32_t(stage))) drawConstants.Add(constant);

  // The renderer only reads the object's list.
  auto& objectConstants = const_cast<cArray<ZYRShaderConstantValue>&>(object->GetShaderConstants());
  // The buffers drawn come from Source(), while the shader, layout, images and constants are this
  // mesh's own. Pipeline and constants are bound with the same shader, and both before the draw
  // calls that use them.
  renderer->BindPipeline(nullptr, finalShader, &object->renderState, &layout, &pipeline);
  renderer->BindShaderConstants(nullptr, finalShader, &drawConstants, &objectConstants, &images, &constantBinding);
  DrawAll(*renderer, Source());
}

// Neither kVisible flag is tested, so a hidden object or mesh can still cast a shadow.
void cMesh::DrawShadow() {
  Renderer* renderer = GetRenderer();
  if (!renderer || !object || !(object->flags & cObject3D::kCastsShadows) || !(flags & kCastsShadows)) return;
  if (!(object->flags & cObject3D::kNoScreenCulling) && !IsInShadowView()) return;

  const bool alphaMask = (object->flags & cObject3D::kAlphaMask) != 0;
  // A bone count of 0 asks for the shadow shader of an unskinned mesh.
  const uint32_t bones = HasValidBones() ? object->skeleton->GetBoneCount() : 0;
  ZYRShader* shader = ZYRShader::GetShadowShader(bones, alphaMask);
  if (!shader) return;
  // The layout is matched to one shader, so it is refilled only when the choice changes, for
  // example when the object's alpha mask is switched on.
  if (shader != shadowShader) {
    Source().FillVertexLayout(shadowLayout, shader);
    shadowShader = shader;
  }
  renderer->BindPipeline(nullptr, shadowShader, &shadowSettings.renderState, &shadowLayout, &shadowPipeline);

  auto& shadowConstants = const_cast<cArray<ZYRShaderConstantValue>&>(object->GetShadowShaderConstants());
  cImage* image = images.GetItem(0);
  if (alphaMask && image) {
    // Only the stage-0 image and its UV transform matter to an alpha-masked shadow. Main thread
    // only, so one list and one table serve every mesh.
    static cArray<ZYRShaderConstantValue> stageZeroConstants(1);
    static cSparseArray<cImage> stageZeroImages(1);
    if (flags & kUVTransformsChanged) UpdateUVBounds();
    // The shared list and table still hold the previous mesh's entries. Without the clear, a mesh
    // lacking a stage-0 constant would be drawn with another mesh's UV transform.
    stageZeroConstants.Clear();
    if (ZYRShaderConstantValue* bounds0 = uvBoundsConstants.GetItem(0)) stageZeroConstants.Add(bounds0);
    stageZeroImages.SetItem(0, image);
    renderer->BindShaderConstants(nullptr, shadowShader, &stageZeroConstants, &shadowConstants, &stageZeroImages,
                                  &shadowConstantBinding);
  } else {
    // Opaque shadows take this path, as do alpha-masked ones without a stage-0 image; only the
    // object's shadow constants are bound.
    renderer->BindShaderConstants(nullptr, shadowShader, &shadowConstants, nullptr, nullptr, &shadowConstantBinding);
  }
  DrawAll(*renderer, Source());
}

}  // namespace zyr
