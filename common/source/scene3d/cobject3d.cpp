/*
 * Builds, copies and tears down scene objects, and keeps their meshes, animations, collision trees
 * and named shader constants in step. Constructors put an object at the front of one global list
 * and the destructor takes it out; walks over that list find the objects that share another's
 * data. An instance borrows vertex data, animations and the collision tree from its source, so
 * whatever ends the sharing must first cut the link, then copy the data and build a tree. Changes
 * to the set of constants only raise stale flags, which the drawing side acts on later.
 */
#include "scene3d/cobject3d.h"

#include <algorithm>

#include "scene3d/animation3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/collisiontree.h"
#include "scene3d/face.h"
#include "scene3d/skeleton3d.h"
#include "shaderconstants.h"
#include "tweens/tweeninstance.h"
#include "zyr.h"

namespace zyr {

// Head of the list, newest object first. The head's prevObject is null, which the destructor
// relies on to know when to move the head.
cObject3D* cObject3D::s_pFirstObject = nullptr;

namespace {

ZYRShaderConstantValue* NewBuiltinConstant(uint32_t key) {
  auto* constant = new ZYRShaderConstantValue;
  constant->SetKeyIndex(key);
  return constant;
}

}  // namespace

// The identity matrices match the default transform of cNode, and the diffuse and emissive values
// match the defaults of color and emissive.
cObject3D::cObject3D()
    : worldConstant(NewBuiltinConstant(kUniformWorld)),
      normalConstant(NewBuiltinConstant(kUniformWorldNormal)),
      diffuseConstant(NewBuiltinConstant(kUniformMeshDiffuse)),
      emissiveConstant(NewBuiltinConstant(kUniformMeshEmissive)) {
  static constexpr float kIdentity4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static constexpr float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  worldConstant->SetMatrix4(kIdentity4);
  normalConstant->SetMatrix3(kIdentity3);
  diffuseConstant->SetVector4(1, 1, 1, 1);
  emissiveConstant->SetVector4(0, 0, 0, 0);
  JoinObjectList();
}

// The constants are cloned so that the copy can change and delete its own. The source's parent,
// children, ID and named constants are not carried over.
cObject3D::cObject3D(cObject3D* source, int mode)
    : worldConstant(source->worldConstant->Clone()),
      normalConstant(source->normalConstant->Clone()),
      fogColor1(CloneOrNull(source->fogColor1)),
      fogColor2(CloneOrNull(source->fogColor2)),
      diffuseConstant(source->diffuseConstant->Clone()),
      emissiveConstant(source->emissiveConstant->Clone()) {
  // Any mode but 1 becomes 0, so the tests below see just two cases.
  const int meshMode = mode == 1 ? 1 : 0;
  if (source->meshCount) {
    meshCount = source->meshCount;
    meshes = new cMesh*[meshCount];
    for (uint32_t i = 0; i < meshCount; ++i) meshes[i] = new cMesh(this, *source->meshes[i], meshMode);
  }
  std::copy_n(source->color, 4, color);
  std::copy_n(source->emissive, 3, emissive);
  transparency = source->transparency;
  blendPair = source->blendPair;
  renderState = source->renderState;
  // The copy's draw lists start empty, so both must be marked stale even when the source's are
  // current.
  flags = source->flags | kCopyStaleFlags;

  // Only the local transform is taken, and the copy has no parent. With a source at local x 1
  // under an unrotated, unscaled parent at x 10, the source stands at world x 11 and the copy at
  // 1.
  const ZYRQuaternion& q = source->GetLocalRotation();
  const ZYRVector& p = source->GetLocalPosition();
  const ZYRVector& s = source->GetLocalScale();
  SetNodeRotation(q.w, q.x, q.y, q.z);
  SetNodePosition(p.x, p.y, p.z);
  SetNodeScale(s.x, s.y, s.z);

  if (source->heightMap) {
    // Widened before multiplying, so that a large grid does not overflow 32 bits.
    const size_t samples = size_t(source->heightMapColumns) * size_t(source->heightMapRows);
    heightMap = new uint16_t[samples];
    std::copy_n(source->heightMap, samples, heightMap);
    heightMapColumns = source->heightMapColumns;
    heightMapRows = source->heightMapRows;
    heightMapSizeX = source->heightMapSizeX;
    heightMapHeight = source->heightMapHeight;
    heightMapSizeZ = source->heightMapSizeZ;
  }
  if (source->animationCount) {
    animationCount = source->animationCount;
    animations = new Animation3D*[animationCount];
    for (uint32_t i = 0; i < animationCount; ++i) {
      Animation3D* animation = source->animations[i];
      // An instance holds a counted reference, given back by Release in DeleteAnimations or
      // TakeOwnAnimations.
      if (meshMode == 1)
        animation->AddReference();
      else
        animation = new Animation3D(*animation);
      animations[i] = animation;
    }
  }
  if (source->skeleton) {
    skeleton = new Skeleton3D(*source->skeleton);
    skeleton->AttachRootBones(this);
    boneConstant1 = static_cast<ZYRShaderConstantArray*>(CloneOrNull(source->boneConstant1));
    boneConstant2 = static_cast<ZYRShaderConstantArray*>(CloneOrNull(source->boneConstant2));
  }
  JoinObjectList();
  if (meshMode == 1) {
    // An instance of an instance shares the first source's data: never a chain.
    instanceSource = source->instanceSource ? source->instanceSource : source;
    // Without this flag the source's destructor skips ReleaseInstances. The owners of the meshes
    // actually drawn from are marked as well, since they need not be instanceSource.
    instanceSource->hasInstances = true;
    for (uint32_t i = 0; i < meshCount; ++i)
      if (meshes[i]->sourceMesh) meshes[i]->sourceMesh->object->hasInstances = true;
  } else {
    CreateCollisionData();
  }
}

// The object leaves the list first, so ReleaseInstances walks only the others. That call must come
// before the meshes and animations go, because the former instances copy from them. Only the array
// of child IDs is freed here, not the objects it names.
cObject3D::~cObject3D() {
  TweenInstance::DeleteTarget(this);
  if (prevObject)
    prevObject->nextObject = nextObject;
  else
    s_pFirstObject = nextObject;
  if (nextObject) nextObject->prevObject = prevObject;
  if (hasInstances) ReleaseInstances();
  delete collisionTree;
  delete[] heightMap;
  DeleteMeshes();
  DeleteAnimations();
  delete skeleton;
  delete boneConstant1;
  delete boneConstant2;
  delete worldConstant;
  delete normalConstant;
  delete fogColor1;
  delete fogColor2;
  delete diffuseConstant;
  delete emissiveConstant;
  for (ZYRShaderConstantValue* c = namedConstants.GetFirst(); c; c = namedConstants.GetNext()) delete c;
  namedConstants.ClearAll();
  delete[] childObjectIDs;
}

void cObject3D::JoinObjectList() {
  nextObject = s_pFirstObject;
  if (s_pFirstObject) s_pFirstObject->prevObject = this;
  s_pFirstObject = this;
}

// Sharing is looked for in two ways, by instanceSource and mesh by mesh, because an object may
// draw this one's vertex data without being its instance. The link is cleared before the collision
// data is built, as CreateCollisionData builds nothing for an instance.
void cObject3D::ReleaseInstances() {
  for (cObject3D* o = s_pFirstObject; o; o = o->nextObject) {
    bool shared = o->instanceSource == this;
    if (shared) {
      o->instanceSource = nullptr;
      // Former instances would otherwise go on sharing this object's animations among themselves.
      o->TakeOwnAnimations();
    }
    for (uint32_t i = 0; i < o->meshCount; ++i) {
      cMesh* mesh = o->meshes[i];
      if (!mesh->sourceMesh || mesh->sourceMesh->object != this) continue;
      mesh->TakeSourceVertexData();
      shared = true;
    }
    // Its casts used this object's tree.
    if (shared) o->CreateCollisionData();
  }
}

// instanceSource is cleared first: while it is set, CreateCollisionData returns without a tree.
void cObject3D::StopSharing() {
  if (!instanceSource) return;
  instanceSource = nullptr;
  for (uint32_t i = 0; i < meshCount; ++i) meshes[i]->TakeSourceVertexData();
  TakeOwnAnimations();
  CreateCollisionData();
}

void cObject3D::TakeOwnAnimations() {
  for (uint32_t i = 0; i < animationCount; ++i) {
    Animation3D* own = new Animation3D(*animations[i]);
    if (skeleton) skeleton->MoveToCopy(animations[i], own);  // it goes on playing, from its own tracks
    // Released only after the skeleton has moved to the copy, since this may be the last
    // reference.
    animations[i]->Release();
    animations[i] = own;
  }
}

void cObject3D::DeleteMeshes() {
  for (uint32_t i = 0; i < meshCount; ++i) delete meshes[i];
  delete[] meshes;
  meshes = nullptr;
  meshCount = 0;
}

// The old meshes are deleted before the new ones are stored, so newMeshes must hold none of the
// current ones. Only the pointers are copied; the array itself stays the caller's.
void cObject3D::SetMeshes(int count, cMesh** newMeshes) {
  DeleteMeshes();
  if (count <= 0) return;
  meshCount = uint32_t(count);
  meshes = new cMesh*[meshCount];
  std::copy_n(newMeshes, meshCount, meshes);
  CreateCollisionData();
}

// Takes ownership of the mesh. The array grows by one slot a call; a caller adding several can
// pass rebuild as false and build the collision data once at the end.
void cObject3D::AddMesh(cMesh* mesh, bool rebuild) {
  cMesh** grown = new cMesh*[meshCount + 1];
  std::copy_n(meshes, meshCount, grown);
  grown[meshCount++] = mesh;
  delete[] meshes;
  meshes = grown;
  if (rebuild) CreateCollisionData();
}

// An ID with no object behind it is still listed, but IsOwnChild then rejects an unrelated object
// that takes the ID later.
void cObject3D::AddChildObjectID(uint32_t childID) {
  if (cObject3D* child = GetObjectPtr(childID)) child->loadedBy = this;
  // Doubling: a model's thousands of nodes are listed one by one.
  if (childObjectCount == childObjectCapacity) {
    // Capacity runs 0, 8, 16, 32, so the copying stays proportional to the number of children.
    childObjectCapacity = std::max(8u, childObjectCapacity * 2);
    uint32_t* grown = new uint32_t[childObjectCapacity];
    std::copy_n(childObjectIDs, childObjectCount, grown);
    delete[] childObjectIDs;
    childObjectIDs = grown;
  }
  childObjectIDs[childObjectCount++] = childID;
}

uint32_t* cObject3D::TakeChildObjectIDs(uint32_t& count) {
  uint32_t* ids = childObjectIDs;
  count = childObjectCount;
  childObjectIDs = nullptr;
  childObjectCount = 0;
  childObjectCapacity = 0;
  return ids;
}

void cObject3D::DeleteChildObjects() {
  uint32_t count;
  uint32_t* ids = TakeChildObjectIDs(count);
  for (uint32_t i = 0; i < count; ++i)
    if (IsOwnChild(ids[i])) DeleteObject(ids[i]);
  delete[] ids;
}

bool cObject3D::IsOwnChild(uint32_t childID) const {
  // A child deleted on its own frees its ID for any later object; that one is not ours.
  const cObject3D* child = childID ? GetObjectPtr(childID) : nullptr;
  return child && child->loadedBy == this;
}

// Released rather than deleted, because instances may hold the same animations.
void cObject3D::DeleteAnimations() {
  for (uint32_t i = 0; i < animationCount; ++i) animations[i]->Release();
  delete[] animations;
  animations = nullptr;
  animationCount = 0;
}

// Ownership is checked just before each deletion, since deleting one subtree may already have
// removed an object listed later.
void cObject3D::DeleteChildTree() {
  uint32_t count;
  uint32_t* ids = TakeChildObjectIDs(count);
  for (uint32_t i = 0; i < count; ++i)
    if (IsOwnChild(ids[i])) DeleteObjectTree(ids[i]);
  delete[] ids;
  // ClearParent leaves this array alone, so the loop meets each node once. RemoveFromParent would
  // move the last child into the freed slot, and the loop would skip it.
  for (uint32_t i = 0; i < m_children.GetCount(); ++i) m_children.GetItem(i)->ClearParent();
  m_children.Clear();
  if (skeleton)
    for (uint32_t i = 0; i < skeleton->GetBoneCount(); ++i) skeleton->GetBone(i)->DetachChildren();
}

// Joins the faces of all eligible meshes into one linked list and builds a single tree from it.
// With collision off, for an instance, or with no faces, the object ends up without a tree.
void cObject3D::CreateCollisionData() {
  delete collisionTree;
  collisionTree = nullptr;
  if (!(flags & kCollision) || instanceSource) return;
  Face* faces = nullptr;
  for (uint32_t i = 0; i < meshCount; ++i) {
    const cMesh& mesh = *meshes[i];
    if (!(mesh.flags & cMesh::kCollision) || (mesh.flags & cMesh::kSkinned)) continue;
    Face* last = nullptr;
    Face* first = mesh.CreateCollisionFaces(&last);
    if (!first) continue;
    // CreateCollisionFaces also hands back its last face, so each mesh's list goes in front of the
    // earlier ones without a walk.
    last->next = faces;
    faces = first;
  }
  if (!faces) return;
  collisionTree = new CollisionTree(int32_t(heightMap ? kHeightMapLeafFaces : kLeafFaces));
  collisionTree->MakeCollisionObject(faces);
}

// Mode 0 keeps the tree, so switching collision on again costs nothing unless it was dropped
// meanwhile. Modes other than 0 and 1 change nothing.
void cObject3D::SetCollisionMode(int mode) {
  if (mode == 0) {
    flags &= ~kCollision;
    return;
  }
  if (mode != 1) return;
  flags |= kCollision;
  if (instanceSource) {
    cObject3D& source = *instanceSource;
    if (source.collisionTree) return;
    // CreateCollisionData needs the source's flag set, so it is raised for the build and then put
    // back: a source with collision off gets a tree for its instances but stays off itself.
    const uint32_t kept = source.flags & kCollision;
    source.flags |= kCollision;
    source.CreateCollisionData();
    source.flags = (source.flags & ~kCollision) | kept;
  } else if (!collisionTree) {
    CreateCollisionData();
  }
}

// Does not mark the draw list stale; a caller must do so when a constant was added, as
// SetShaderConstantByName does by comparing counts.
ZYRShaderConstantValue* cObject3D::GetOrAddShaderConstant(const char* name) {
  ZYRShaderConstantValue* constant = namedConstants.GetItem(name);
  if (constant) return constant;
  constant = new ZYRShaderConstantValue;
  constant->SetKeyName(name);
  namedConstants.AddItem(constant, name);
  return constant;
}

void cObject3D::SetShaderConstantByName(const char* name, float x, float y, float z, float w) {
  const uint32_t count = namedConstants.GetItemCount();
  ZYRShaderConstantValue* constant = GetOrAddShaderConstant(name);
  // Only a new constant changes the list's membership; a new value is written into the same
  // object.
  if (namedConstants.GetItemCount() != count) flags |= kDrawListStale;
  if (!constant->IsArray()) constant->SetVector4(x, y, z, w);
}

void cObject3D::SetShaderConstantArrayByName(const char* name, uint32_t index, uint32_t components, float x, float y,
                                             float z, float w) {
  const uint32_t count = namedConstants.GetItemCount();
  ZYRShaderConstantValue* constant = namedConstants.GetItem(name);
  if (!constant) {
    constant = new ZYRShaderConstantArray;
    constant->SetKeyName(name);
    namedConstants.AddItem(constant, name);
  }
  if (namedConstants.GetItemCount() != count) flags |= kDrawListStale;
  // The index is checked before it is narrowed to 16 bits, where 65536 would turn into 0.
  if (!constant->IsArray() || index > kMaxConstantIndex || components < 1 || components > 4) return;
  // An element of another type would be written over its neighbours: such a call writes nothing.
  const uint8_t type = uint8_t(components);  // float, vec2, vec3 and vec4 are types 1 to 4
  // An array without a type accepts any component count; one of type 3 accepts only 3.
  if (constant->GetType() != ZYRShaderConstantValue::kTypeNone && constant->GetType() != type) return;
  const float values[4] = {x, y, z, w};
  static_cast<ZYRShaderConstantArray*>(constant)->SetElement(uint16_t(index), type, values);
}

void cObject3D::SetShaderConstantDefault(const char* name) {
  ZYRShaderConstantValue* constant = namedConstants.RemoveItem(name);
  if (!constant) return;
  delete constant;
  // The draw list may still hold the deleted constant, so it has to be rebuilt before it is used
  // again.
  flags |= kDrawListStale;
}

// Axis 0, 1 or 2 steps from the X field to Y or Z, which relies on BoundingBox keeping them
// adjacent as floats. The start value lies beyond ordinary coordinates, so the first box replaces
// it: maxima of 2 and 5 give 5.
float cObject3D::MeshBound(int axis, bool maximum) const {
  if (!meshCount) return 0;
  float bound = maximum ? -1e9f : 1e9f;
  for (uint32_t i = 0; i < meshCount; ++i) {
    const BoundingBox& b = meshes[i]->bounds;
    const float value = maximum ? (&b.maxX)[axis] : (&b.minX)[axis];
    bound = maximum ? std::max(bound, value) : std::min(bound, value);
  }
  return bound;
}

float cObject3D::GetSizeMaxX() const { return MeshBound(0, true); }
float cObject3D::GetSizeMaxY() const { return MeshBound(1, true); }
float cObject3D::GetSizeMaxZ() const { return MeshBound(2, true); }
float cObject3D::GetSizeMinX() const { return MeshBound(0, false); }
float cObject3D::GetSizeMinY() const { return MeshBound(1, false); }
float cObject3D::GetSizeMinZ() const { return MeshBound(2, false); }

// Reading clears the flag, so a change is reported once.
bool cObject3D::TakeTransparencyChanged() {
  const bool changed = (flags & kTransparencyChanged) != 0;
  flags &= ~kTransparencyChanged;
  return changed;
}

// Two passes are needed because newer objects come first in the list: in a single pass an instance
// would be rebuilt while its source still held its old buffers.
void cObject3D::ReloadAll() {
  for (cObject3D* o = s_pFirstObject; o; o = o->nextObject)
    for (uint32_t i = 0; i < o->meshCount; ++i) o->meshes[i]->DeleteVertexBuffers();
  for (cObject3D* o = s_pFirstObject; o; o = o->nextObject)
    for (uint32_t i = 0; i < o->meshCount; ++i) o->meshes[i]->ProcessVertexData();
}

}  // namespace zyr
