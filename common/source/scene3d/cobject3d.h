// The engine's 3D object: a scene-graph node that owns its meshes, its collision tree, an optional
// height map, its colours and render state, and the per-object shader constants that every draw
// of its meshes hands to the renderer. Every object sits in one global list (instances find their
// source's survivors through it); the object commands register it by ID and the object manager
// updates and draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/carray.h"
#include "core/cidregistry.h"
#include "core/zyrstring.h"
#include "renderstate.h"
#include "scene3d/cnode.h"
#include "scene3d/cobjectmgr.h"

struct aiScene;

namespace zyr {

class Bone3D;
class CollisionResults;
class CollisionTree;
class ZYRShader;
class ZYRShaderConstantArray;
class ZYRShaderConstantValue;
class cImage;
class cMesh;
class Animation3D;
class Skeleton3D;

class cObject3D : public cNode {
 public:
  enum Flags : uint32_t {
    kLighting = 0x2,
    kVisible = 0x40,
    kTransparencyChanged = 0x80,
    kManaged = 0x100,
    kQuad = 0x200,
    kNoScreenCulling = 0x400,
    kCollision = 0x800,
    kAlphaMask = 0x1000,
    kFog = 0x2000,
    kCastsShadows = 0x8000,
    kReceivesShadows = 0x10000,
    kDrawListStale = 0x20000,
    kWorldStale = 0x40000,
    kDiffuseStale = 0x80000,
    kEmissiveStale = 0x100000,
    kNormalStale = 0x200000,
    kShadowListStale = 0x400000,
    kNewObjectFlags = kLighting | kVisible | kCollision | kFog | kReceivesShadows | kDrawListStale | kShadowListStale,
    // What a copy adds to its source's flags: both lists and the transform constants stale.
    kCopyStaleFlags = kDrawListStale | kWorldStale | kNormalStale | kShadowListStale,
  };
  enum Transparency : uint8_t { kOpaque = 0, kAlphaBlend = 1, kAdditive = 2, kCustomBlend = 3 };
  // Faces per leaf of the collision tree, larger for a height map's many small triangles.
  static constexpr uint32_t kLeafFaces = 8;
  static constexpr uint32_t kHeightMapLeafFaces = 50;
  // Rows and columns of a capsule object's mesh.
  static constexpr int kCapsuleRows = 11;
  static constexpr int kCapsuleColumns = 16;
  // A float height-map sample is this many 16-bit units per unit of height.
  static constexpr double kFloatSampleScale = 17;
  // Named constants and draw-list sizes.
  static constexpr uint32_t kNamedConstantBuckets = 32;
  static constexpr uint32_t kDrawListCapacity = 8;
  static constexpr uint32_t kShadowListCapacity = 2;
  // The largest element index a named array constant may take.
  static constexpr uint32_t kMaxConstantIndex = 65534;
  // Diffuse texture names kept from a model's materials.
  static constexpr uint32_t kMaxTextureNames = 30;

  cObject3D();
  // mode 1 makes an instance that shares the source's vertex data; any other mode a full copy.
  cObject3D(cObject3D* source, int mode);
  ~cObject3D() override;

  void OnTransformChanged() override { flags |= kWorldStale | kNormalStale; }

  // Meshes (data model)
  void DeleteMeshes();
  // Takes ownership of count meshes (none for count 0 or less) and builds the collision data.
  void SetMeshes(int count, cMesh** newMeshes);
  void AddMesh(cMesh* mesh, bool rebuild);
  cMesh* GetMesh(uint32_t index) const { return index < meshCount ? meshes[index] : nullptr; }
  uint32_t GetNumMeshes() const { return meshCount; }
  // Deletes the loader-made child objects by ID; DeleteChildTree also deletes theirs and detaches
  // every node fixed to this object.
  void DeleteChildObjects();
  void DeleteChildTree();
  // Records the object under childID as this object's child: only it is deleted through the list.
  void AddChildObjectID(uint32_t childID);
  // Whether the object under childID is one this object's load made.
  bool IsOwnChild(uint32_t childID) const;

  // Model files, skeleton and animations
  // Dispatch by extension: ".obj" and ".zyo" to the engine's readers, the rest to Assimp, which
  // with withChildren builds bones, child objects and animations from the node tree.
  void LoadObject(const char* fileName, int withChildren, float height);
  void LoadObj(const char* fileName, float height);
  void LoadZyo(const char* fileName);
  void SaveObject(const char* fileName);
  void DeleteAnimations();
  // Replaces the skeleton (null: none), with the bone constants sized to its bones.
  void SetSkeleton(Skeleton3D* newSkeleton);
  // The first animation whose name equals name ignoring case, or null.
  Animation3D* FindAnimation(const char* animationName) const;

  // Collision data
  void CreateCollisionData();
  void UpdateCollisionData() { CreateCollisionData(); }
  void SetCollisionMode(int mode);

  // Casts of a straight move in world space (move = end - start, direction its unit vector)
  // against the bones' boxes (rays only) and the collision tree, an instance's through its
  // source. Hits go to results in world space with this object's ID. 1 on a hit, else 0; with
  // collision off, never a hit.
  int RayCast(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, CollisionResults& results);
  int RayCast(float x1, float y1, float z1, float x2, float y2, float z2, CollisionResults& results);
  int SphereCast(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, float radius,
                 CollisionResults& results);
  int SphereCast(float x1, float y1, float z1, float x2, float y2, float z2, float radius, CollisionResults& results);
  // Up to three contacts of a sphere that slides along this object's surfaces; 1 when the first
  // cast hit. A store of fewer than 4 slots is remade with 4.
  int SphereSlide(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, float radius,
                  CollisionResults& results);
  int SphereSlide(float x1, float y1, float z1, float x2, float y2, float z2, float radius,
                  CollisionResults& results);
  // Starts loading what a cast reads first: the node transform and the fields kept together
  // for the casts.
  void PrefetchForCast() const {
    __builtin_prefetch(&m_localPosition);
    __builtin_prefetch(&m_pParent);
    __builtin_prefetch(&instanceSource);
  }

  // Named shader constants
  ZYRShaderConstantValue* GetOrAddShaderConstant(const char* name);
  void SetShaderConstantByName(const char* name, float x, float y, float z, float w);
  void SetShaderConstantArrayByName(const char* name, uint32_t index, uint32_t components, float x, float y, float z,
                                    float w);
  void SetShaderConstantDefault(const char* name);
  ZYRShaderConstantValue* GetNamedShaderConstant(const char* name) const { return namedConstants.GetItem(name); }

  // Bounds of the meshes' local boxes; 0 without meshes.
  float GetSizeMaxX() const;
  float GetSizeMaxY() const;
  float GetSizeMaxZ() const;
  float GetSizeMinX() const;
  float GetSizeMinY() const;
  float GetSizeMinZ() const;

  bool TakeTransparencyChanged();
  // Drops every object's renderer buffers, then rebuilds them all.
  static void ReloadAll();
  static cObject3D* GetFirstObject() { return s_pFirstObject; }
  cObject3D* GetNextObject() const { return nextObject; }

  // Shapes and height maps
  void CreateBox(float width, float height, float length);
  void CreateCapsule(float diameter, float height, int axis);
  void CreateCone(float height, float diameter, int segments);
  void CreateCylinder(float height, float diameter, int segments);
  void CreatePlane(float width, float height);
  void CreateSphere(float diameter, int rows, int columns);
  void CreateQuad();
  void CreateFromHeightMap(const char* imageFile, float width, float height, float length, int smoothing, int split);
  void CreateFromHeightMapImage(cImage* image, float width, float height, float length, int smoothing, int split);
  // False, with a report, when the file cannot be read or holds fewer samples than the grid.
  bool CreateFromRawHeightMap(const char* file, float width, float height, float length, int smoothing, int split,
                              int columns, int rows);
  void BuildHeightMap(const uint16_t* samples, int columns, int rows, float width, float height, float length,
                      int smoothing, int split);
  float GetHeightMapHeight(float x, float z);

  // Appearance
  void SetColorRed(int value);
  void SetColorGreen(int value);
  void SetColorBlue(int value);
  void SetColorAlpha(int value);
  void SetColor(int red, int green, int blue, int alpha);
  void SetEmissive(int red, int green, int blue);
  void SetAlphaMask(bool on) { SetFlag(kAlphaMask, on); }
  void SetLightMode(bool on) { SetFlag(kLighting, on); }
  void SetVisible(bool on) { SetFlag(kVisible, on); }
  void SetScreenCulling(bool on) { SetFlag(kNoScreenCulling, !on); }
  void SetBlendModes(int source, int destination);
  void SetTransparency(uint32_t mode);
  void SetImage(cImage* image, uint32_t stage);
  void SetLightMap(cImage* image);
  void SetNormalMap(cImage* image);
  void SetNormalMapScale(float u, float v);
  void SetUVOffset(uint32_t stage, float u, float v);
  void SetUVScale(uint32_t stage, float u, float v);
  void SetShader(ZYRShader* shader);
  void SetPosition(float x, float y, float z) { SetNodePosition(x, y, z); }
  // Also scales the skeletons of the object's instances, which draw its vertex data.
  void SetScalePermanent(float x, float y, float z);
  // An instance becomes an object of its own, for a change that it must not share: it copies the
  // vertex data and animations it shared (a playing one goes on from its copy) and builds its own
  // collision data. Others: nothing.
  void StopSharing();

  // Drawing and the per-frame update
  // Refreshes the stale constants and answers the list every draw binds.
  const cArray<ZYRShaderConstantValue>& GetShaderConstants();
  const cArray<ZYRShaderConstantValue>& GetShadowShaderConstants();
  void Draw();
  void DrawShadow();
  // Whether some mesh box lies inside all six planes (inside: normal . p + distance > 0), given in
  // world space; IsInScreen asks it of the current camera's frustum.
  bool IsInPlanes(const ZYRVector normals[6], const float distances[6]);
  bool IsInScreen();
  // The same test of the bones' boxes, for skinned meshes.
  bool BonesInPlanes(const ZYRVector normals[6], const float distances[6]);
  void FixPivot();
  void Update(float seconds);

  cObject3D* nextObject = nullptr;  // the global object list
  cObject3D* prevObject = nullptr;
  uint32_t* childObjectIDs = nullptr;
  uint32_t childObjectCount = 0;
  uint32_t childObjectCapacity = 0;
  cObjectMgr::Node* managerNodes = nullptr;  // its nodes in the object manager's lists
  uint32_t objID = 0;
  uint32_t meshCount = 0;
  cMesh** meshes = nullptr;
  ZYRShaderConstantValue* worldConstant;
  ZYRShaderConstantValue* normalConstant;
  ZYRShaderConstantValue* fogColor1 = nullptr;  // only in additive mode
  ZYRShaderConstantValue* fogColor2 = nullptr;
  ZYRShaderConstantValue* diffuseConstant;
  ZYRShaderConstantValue* emissiveConstant;
  cIdRegistry<ZYRShaderConstantValue> namedConstants{kNamedConstantBuckets};
  cArray<ZYRShaderConstantValue> drawConstants{kDrawListCapacity};
  cArray<ZYRShaderConstantValue> shadowConstants{kShadowListCapacity};
  // The fields an object cast reads of every object, kept on one cache line.
  cObject3D* instanceSource = nullptr;
  uint32_t flags = kNewObjectFlags;
  CollisionTree* collisionTree = nullptr;
  Skeleton3D* skeleton = nullptr;
  float color[4] = {1, 1, 1, 1};
  float emissive[3] = {0, 0, 0};
  uint16_t* heightMap = nullptr;
  int32_t heightMapColumns = 0;
  int32_t heightMapRows = 0;
  float heightMapSizeX = 0;
  float heightMapHeight = 0;
  float heightMapSizeZ = 0;
  ZYRRenderState renderState;
  uint8_t transparency = kOpaque;
  uint8_t blendPair = 0x10;  // source factor in the high four bits, destination in the low four
  bool hasInstances = false;  // an instance was made from it or draws its vertex data
  ZYRShaderConstantArray* boneConstant1 = nullptr;  // exist only with a skeleton
  ZYRShaderConstantArray* boneConstant2 = nullptr;
  Animation3D** animations = nullptr;
  uint32_t animationCount = 0;
  ZYRString name;
  uint32_t textureCount = 0;
  ZYRString textureNames[kMaxTextureNames];
  // The object whose child list recorded this one: only it deletes this object through its list.
  const cObject3D* loadedBy = nullptr;

 private:
  void SetFlag(uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
  // The tree the casts test: the instance source's for an instance.
  const CollisionTree* CastTree() const { return instanceSource ? instanceSource->collisionTree : collisionTree; }
  bool RayCastBones(const ZYRVector& start, const ZYRVector& move, CollisionResults& results);
  // Start and move turned into the object's rotated (not scaled) frame, or false when the move
  // passes farther than reach from the object's world position.
  bool CastIntoObject(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, float reach,
                      ZYRVector& localStart, ZYRVector& localMove);
  void JoinObjectList();
  // The child-ID list, which the object then no longer holds: a child's deletion must not see
  // it half freed. The caller frees it.
  uint32_t* TakeChildObjectIDs(uint32_t& count);
  // Gives the meshes the one shape made by build and rebuilds the collision data.
  template <class Build>
  void SetShape(Build build);
  // Instances of this object lose their source link and take their own copies of the animations
  // they shared; instance meshes that draw this object's vertex data take their own copy of it,
  // and those objects build their own collision data.
  void ReleaseInstances();
  // Copies of the animations in place of the shared ones; a playing one goes on from its copy.
  void TakeOwnAnimations();
  float MeshBound(int axis, bool maximum) const;
  void SetFogConstants(bool present);
  void RefreshWorldConstant();
  // Model files through Assimp (flat or with the node tree) and the skinning pass.
  void LoadWithAssimp(const char* fileName, bool withChildren, float height);
  void BuildHierarchy(const aiScene* scene);
  // A registered, managed child object below bone for a node's rigid meshes; null, once
  // reported, when no ID is free.
  cObject3D* MakeChildObject(const char* nodeName, Bone3D* bone, std::vector<uint32_t>& children, bool& outOfIDs);
  void UpdateBoneConstants();
  // The bone constants created (bone count elements, zero) or deleted.
  void SetBoneConstants(bool present);
  // Rebuilds the bone boxes from every skinned mesh.
  void RebuildBoneBounds();

  static cObject3D* s_pFirstObject;
};

}  // namespace zyr
