// Drawing an object, the screen test, baking its transform into its vertices and the
// per-frame update.
#include "scene3d/animation3d.h"
#include "scene3d/ccamera.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

// Material setters and draw calls are passed on to each mesh, so an object without meshes ignores
// them. The screen test carries the planes into the object's local space, or into each bone's
// space for skinned meshes, and tests the boxes there. Baking a transform moves it into vertices,
// skeleton and animations, after which the bone boxes and collision data are rebuilt from the
// changed geometry. The per-frame update concerns only objects with a skeleton.
void cObject3D::SetImage(cImage* image, uint32_t stage) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetImage(image, stage);
}

void cObject3D::SetLightMap(cImage* image) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetLightMap(image);
}

void cObject3D::SetNormalMap(cImage* image) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetNormalMap(image);
}

void cObject3D::SetNormalMapScale(float u, float v) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetNormalMapScale(u, v);
}

void cObject3D::SetUVOffset(uint32_t stage, float u, float v) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetUVOffset(stage, u, v);
}

void cObject3D::SetUVScale(uint32_t stage, float u, float v) {
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetUVScale(stage, u, v);
}

void cObject3D::SetShader(ZYRShader* shader) {
  // On a quad, null selects the default quad shader; on other objects null is passed to the meshes
  // as it is.
  if (!shader && (flags & kQuad)) shader = ZYRShader::g_pDefaultQuad;
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->SetShader(shader);
}

void cObject3D::Draw() {
  if (!(flags & kVisible)) return;
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->Draw();
}

void cObject3D::DrawShadow() {
  // Only this flag is tested, so an object hidden through kVisible can still cast a shadow.
  if (!(flags & kCastsShadows)) return;
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->DrawShadow();
}

bool cObject3D::IsInScreen() {
  cCamera* camera = GetCurrentCamera();
  if (!camera || !meshCount) return false;
  ZYRVector normals[6];
  float distances[6];
  for (int i = 0; i < 6; ++i) camera->GetFrustumPlane(i, normals[i], distances[i]);
  return IsInPlanes(normals, distances);
}

namespace {

// The six planes carried into the space of a node with this world transform.
void CarryPlanes(const ZYRVector normals[6], const float distances[6], const ZYRQuaternion& rotation,
                 const ZYRVector& position, const ZYRVector& scale, ZYRVector localNormals[6], float localDistances[6]) {
  const ZYRQuaternion inverse = Conjugate(rotation);
  for (int i = 0; i < 6; ++i) {
    ZYRVector n = normals[i];
    n.Mult(inverse);
    // Normals are multiplied by the scale while points are divided by it, which keeps the plane
    // equation equivalent. With a scale of 2, no rotation and no offset, the plane x + 10 = 0
    // becomes 2x + 10 = 0, crossing at local x = -5. The normal is no longer of unit length, but
    // the sign of the plane equation does not depend on that.
    n = ZYRVector(n.x * scale.x, n.y * scale.y, n.z * scale.z);
    const ZYRVector& w = normals[i];
    // Minus the distance times the normal is a point on the plane only if the incoming normal has
    // unit length.
    ZYRVector p(-distances[i] * w.x - position.x, -distances[i] * w.y - position.y, -distances[i] * w.z - position.z);
    p.Mult(inverse);
    p = ZYRVector(p.x / scale.x, p.y / scale.y, p.z / scale.z);
    localNormals[i] = n;
    localDistances[i] = -(p.x * n.x + p.y * n.y + p.z * n.z);
  }
}

bool BoxInPlanes(const BoundingBox& box, const ZYRVector normals[6], const float distances[6]) {
  for (int i = 0; i < 6; ++i)
    if (!box.PlaneSide(normals[i], distances[i])) return false;
  return true;
}

}  // namespace

bool cObject3D::IsInPlanes(const ZYRVector normals[6], const float distances[6]) {
  if (!meshCount) return false;
  ZYRVector localNormals[6];
  float localDistances[6];
  CarryPlanes(normals, distances, GetWorldRotation(), GetWorldPosition(), GetWorldScale(), localNormals,
              localDistances);
  bool skinned = false;
  for (uint32_t m = 0; m < meshCount; ++m) {
    const cMesh& mesh = *meshes[m];
    if (mesh.HasValidBones()) {
      skinned = true;  // judged by its bones' boxes
      continue;
    }
    if (BoxInPlanes(mesh.bounds, localNormals, localDistances)) return true;
  }
  // The bones are tested once, however many meshes are skinned. They get the original world
  // planes, since each bone carries those into its own space.
  return skinned && BonesInPlanes(normals, distances);
}

bool cObject3D::BonesInPlanes(const ZYRVector normals[6], const float distances[6]) {
  ZYRVector localNormals[6];
  float localDistances[6];
  for (uint32_t i = 0; i < skeleton->GetBoneCount(); ++i) {
    Bone3D& bone = *skeleton->GetBone(i);
    CarryPlanes(normals, distances, bone.GetWorldRotation(), bone.GetWorldPosition(), bone.GetWorldScale(),
                localNormals, localDistances);
    if (BoxInPlanes(bone.box, localNormals, localDistances)) return true;
  }
  return false;
}

void cObject3D::FixPivot() {
  StopSharing();  // the geometry and animations change
  const ZYRVector p = GetLocalPosition(), s = GetLocalScale();
  const ZYRQuaternion q = GetLocalRotation();
  for (uint32_t i = 0; i < meshCount; ++i) {
    // Scale, rotation and translation must keep this order to match the node's transform. A vertex
    // at x = 1 with scale 2 and position 5 belongs at 7; translating first would put it at 12.
    meshes[i]->ScaleVertices(s.x, s.y, s.z, false);
    meshes[i]->RotateVertices(q.w, q.x, q.y, q.z, false);
    meshes[i]->TranslateVertices(p.x, p.y, p.z, true);
  }
  if (skeleton) {
    skeleton->ApplyPivot(p, q);
    for (uint32_t b = 0; b < skeleton->GetBoneCount(); ++b) {
      const Bone3D& bone = *skeleton->GetBone(b);
      // Child bones follow their parent, so moving the root bones and their tracks is enough;
      // changing the children too would apply the transform twice.
      if (bone.parentBone) continue;
      for (uint32_t a = 0; a < animationCount; ++a)
        if (AnimationTrack* track = animations[a]->FindTrack(bone.name.GetStr())) track->Transform(p, q);
    }
    RebuildBoneBounds();
  }
  // This comes before the resets below, while the node still holds the transform to pass on.
  ApplyTransformToChildren();
  SetNodePosition(0, 0, 0);
  SetNodeRotation(1, 0, 0, 0);
  SetNodeScale(1, 1, 1);
  CreateCollisionData();
}

void cObject3D::SetScalePermanent(float x, float y, float z) {
  // An instance draws its source's vertex data, so scaling through it would also change the source
  // and its other instances.
  if (instanceSource) {
    Error("SetObjectScalePermanent cannot be used on instance objects");
    return;
  }
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->ScaleVertices(x, y, z, true);
  for (uint32_t i = 0; i < animationCount; ++i) animations[i]->Scale(x, y, z);
  // Instances draw the scaled vertex data with the shared, scaled animations: their skeletons
  // scale too.
  for (cObject3D* o = s_pFirstObject; o; o = o->nextObject) {
    if (o->skeleton && (o == this || o->instanceSource == this)) {
      o->skeleton->Scale(x, y, z);
      o->RebuildBoneBounds();
    }
  }
  CreateCollisionData();
}

// Physics bodies drive objects through this step once they exist.
void cObject3D::Update(float seconds) {
  if (!skeleton) return;
  skeleton->Update(seconds);
  // The constants are refreshed after the skeleton has advanced, or the shaders would get the
  // previous pose.
  UpdateBoneConstants();
}

}  // namespace zyr
